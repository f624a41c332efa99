#pragma once

#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"

#include <cstdint>

namespace RadirEngine::UI
{
enum class MoveDirection : int32_t
{
    Left = 0,
    Up = 1,
    Right = 2,
    Down = 3,
    None = 4,
};
RADIR_MANAGED_TYPE(MoveDirection);

// The record of a move event: the raw axis values and the direction they give.
struct NavigationEventData : EventData
{
    Vector2 m_MoveVector;
    MoveDirection m_MoveDir;

    void Construct(EventSystem* eventSystem);
    static NavigationEventData* New(EventSystem* eventSystem);

    Vector2 GetMoveVector() { return m_MoveVector; }
    void SetMoveVector(Vector2 value) { m_MoveVector = value; }
    MoveDirection GetMoveDirection() { return m_MoveDir; }
    void SetMoveDirection(MoveDirection value) { m_MoveDir = value; }
};
RADIR_MANAGED_TYPE(NavigationEventData);
} // namespace RadirEngine::UI

#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

namespace Game
{
// A simpler reader of the two touch questions with fixed sides and no top margin; each answer is
// computed once a frame from the whole touch array and cleared after the frame's updates.
struct HalfScreenTouches : RadirEngine::MonoBehaviour
{
    // -1 not computed this frame, else 0 or 1.
    int32_t leftBegan;
    int32_t rightHeld;

    void Construct();
    bool LeftBegan();
    bool RightHeld();

    void Start();
    void LateUpdate();
};
RADIR_MANAGED_TYPE(HalfScreenTouches);
} // namespace Game

#pragma once

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Keeps its object at the target plus `offset`; an axis whose lock is set stays at
// `fixedPosition` instead.
struct FollowTarget : RadirEngine::MonoBehaviour
{
    RadirEngine::GameObject* target;
    RadirEngine::Vector3 offset;
    RadirEngine::Vector3 fixedPosition;
    bool lockX;
    bool lockY;
    bool lockZ;
    RadirEngine::Transform* targetTransform;
    RadirEngine::Transform* ownTransform;

    void Start();
    void Update();

private:
    void Place();
};
RADIR_MANAGED_TYPE(FollowTarget);
} // namespace Game

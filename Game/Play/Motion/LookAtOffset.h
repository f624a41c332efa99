#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Keeps a visible object turned toward a point near a target: enabled only while its renderer is
// visible.
struct LookAtOffset : RadirEngine::MonoBehaviour
{
    RadirEngine::Transform* target;
    RadirEngine::Vector3 localOffset;
    RadirEngine::Transform* pivot;

    void Start();
    void Update();
    void OnBecameVisible() { set_enabled(true); }
    void OnBecameInvisible() { set_enabled(false); }
};
RADIR_MANAGED_TYPE(LookAtOffset);
} // namespace Game

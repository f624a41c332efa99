#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Spins an object about an axis with the level time, only while one of its renderers is visible:
// it starts disabled and follows its renderers' visibility.
struct VisibleRotator : RadirEngine::MonoBehaviour
{
    RadirEngine::Vector3 axis;
    float speed;
    RadirEngine::Transform* cachedTransform;
    RadirEngine::Vector3 startAngles;

    void Construct();
    void Start();
    void Update();
    void OnBecameVisible() { set_enabled(true); }
    void OnBecameInvisible() { set_enabled(false); }
};
RADIR_MANAGED_TYPE(VisibleRotator);
} // namespace Game

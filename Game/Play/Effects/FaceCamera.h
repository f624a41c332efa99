#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Keeps an object turned to the main camera, only while one of its renderers is visible.
struct FaceCamera : RadirEngine::MonoBehaviour
{
    RadirEngine::Transform* cameraTransform;
    RadirEngine::Transform* cachedTransform;

    void Awake();
    void Update();
    void OnBecameVisible() { set_enabled(true); }
    void OnBecameInvisible() { set_enabled(false); }
};
RADIR_MANAGED_TYPE(FaceCamera);
} // namespace Game

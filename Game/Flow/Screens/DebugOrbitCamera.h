#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/Camera.h"

namespace Game
{
// A development camera circling a target at a radius and height, looking at the target plus an
// offset. Its slider panel draws with the immediate-mode GUI, which this build lacks.
struct DebugOrbitCamera : RadirEngine::MonoBehaviour
{
    RadirEngine::Camera* orbitCamera;
    RadirEngine::Transform* target;
    float radius;
    float angle;
    float height;
    RadirEngine::Vector3 lookOffset;
    float timeScale;

    void Construct();
    void Update();
};
RADIR_MANAGED_TYPE(DebugOrbitCamera);
} // namespace Game

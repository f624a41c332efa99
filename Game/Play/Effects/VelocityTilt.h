#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Physics/Physics.h"

namespace Game
{
// Rolls its transform with a rigid body's horizontal speed, smoothly: upright at rest with the
// defaults, the minimum angle when moving left at the minimum speed or faster, the maximum right.
struct VelocityTilt : RadirEngine::MonoBehaviour
{
    RadirEngine::Rigidbody* body;
    float minAngle;
    float maxAngle;
    float minSpeed;
    float maxSpeed;
    float smoothing;
    RadirEngine::Transform* cachedTransform;
    float currentAngle;

    void Construct();
    void Awake() { cachedTransform = get_transform(); }
    void Update();
};
RADIR_MANAGED_TYPE(VelocityTilt);
} // namespace Game

#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
// Pitches a 3D object smoothly toward a target, within [`minAngle`, `maxAngle`] degrees.
struct TiltTowardTarget : RadirEngine::MonoBehaviour
{
    RadirEngine::Transform* target;
    float minAngle;
    float maxAngle;
    float smoothing;
    float angleOffset;
    RadirEngine::Transform* cachedTransform;
    float currentAngle;

    void Construct();
    void Start();
    void Update();

    // The clamped, not yet smoothed angle toward the target (the pitch is its negative).
    float AimAngle(RadirEngine::Vector3 toTarget) const;
};
RADIR_MANAGED_TYPE(TiltTowardTarget);
} // namespace Game

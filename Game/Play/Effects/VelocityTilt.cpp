/*
 * Turns a rigid body's x velocity into a roll angle: the speed is clamped, mapped linearly onto
 * the angle range, and approached a little each frame.
 */
#include "Game/Play/Effects/VelocityTilt.h"

#include "Game/GameNames.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"

namespace Game
{
using RadirEngine::Mathf;

void VelocityTilt::Construct()
{
    minAngle = -6.0f;
    maxAngle = 6.0f;
    minSpeed = -1.0f;
    maxSpeed = 1.0f;
    smoothing = 4.0f;
}

void VelocityTilt::Update()
{
    if (body == nullptr)
        return;
    const float speed = Mathf::ClampFloat(body->get_velocity().x, minSpeed, maxSpeed);
    // With the defaults, a speed of 0.5 gives (0.5 + 1) / 2 = 0.75, so 3 degrees. The two speed
    // limits must differ, as their difference is the divisor.
    const float target = Mathf::Interpolate(minAngle, maxAngle, (speed - minSpeed) / (maxSpeed - minSpeed));
    // At smoothing 4 and a 0.02 second frame, the angle covers 8% of the remaining gap.
    currentAngle = Mathf::Interpolate(currentAngle, target, smoothing * RadirEngine::Time::get_deltaTime());
    RadirEngine::Vector3 angles = cachedTransform->GetWorldEulerAngles();
    angles.z = currentAngle;
    cachedTransform->SetWorldEulerAngles(angles);
}

RADIR_MANAGED_CLASS(VelocityTilt, RadirEngine::MonoBehaviour, kGameNamespace, "VelocityTilt")
{
    RADIR_FIELD(body);
    RADIR_FIELD(minAngle);
    RADIR_FIELD(maxAngle);
    RADIR_FIELD(minSpeed);
    RADIR_FIELD(maxSpeed);
    RADIR_FIELD(smoothing);
    RADIR_FIELD(cachedTransform).Private();
    RADIR_FIELD(currentAngle).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
}
} // namespace Game

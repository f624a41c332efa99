/*
 * Steers a rigid body through its velocity. Each fixed step picks a desired point and spring
 * settings, adds the result of Pull on each axis, then damps the sum; Update separately keeps the
 * transform above the floor. Start finds the body and calls Snap, so the follower begins at its
 * target instead of springing to it from afar.
 */
#include "Game/Play/Motion/CameraTargetFollower.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

#include <algorithm>
#include <cmath>

namespace Game
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;

void CameraTargetFollower::Construct()
{
    followDamping = Vector2 {0.7f, 0.7f};
    followStrength = Vector2 {100.0f, 60.0f};
    exponent = Vector2 {1.0f, 1.4f};
    distanceScale = Vector2 {1.0f, 1.0f};
    idleDamping = Vector2 {0.97f, 0.97f};
    idleStrength = Vector2 {20.0f, 20.0f};
    fallStrengthGain = 2.0f;
    fallSpeedRange = 5.0f;
    runSpeedRange = 5.0f;
}

void CameraTargetFollower::Snap()
{
    if (!SceneSetup::IsLive(target))
        return;
    const Vector3 at = target->get_transform()->get_position();
    // The depth comes from the offset alone; the target's z is not used.
    get_transform()->set_position(Vector3 {at.x + offset.x, at.y + offset.y, offset.z});
}

void CameraTargetFollower::Start()
{
    body2D = GetComponent<RadirEngine::Rigidbody2D>();
    SceneSetup::Require(body2D, this, "body2D");
    Snap();
}

float CameraTargetFollower::Pull(float from, float to, float strength, float scale, float power, float dt)
{
    const float d = to - from;
    // The sign is kept apart because std::pow returns NaN for a negative base with a fractional
    // power such as 1.4.
    const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
    // With strength 100, scale 1, power 1 and a step of 0.02, a gap of 0.5 adds 0.02 * 100 * 0.5 =
    // 1 to the velocity. A power above 1 softens the pull for scaled gaps below 1 and stiffens it
    // beyond.
    return dt * strength * std::pow(std::fabs(d * scale), power) * sign;
}

void CameraTargetFollower::FixedUpdate()
{
    if (!SceneSetup::IsLive(body2D))
        return;
    // The idle settings hold unless a live target replaces them below.
    Vector2 strength = idleStrength;
    Vector2 damping = idleDamping;
    bool spring = true;
    if (SceneSetup::IsLive(target))
    {
        const Vector2 at = target->get_position();
        const Vector2 speed = target->get_velocity();
        // Kept in a field, so the last point is still there once the target is gone.
        desired = Vector2 {at.x + offset.x, at.y + offset.y};
        const float run = std::clamp(speed.x, 0.0f, runSpeedRange) / runSpeedRange;
        // A runner that stands still or moves left puts the point 0.5 further left; at half of
        // runSpeedRange the shift is 0.25, and at full range it is gone.
        desired.x -= kSlowLag * (1.0f - run);
        strength = followStrength;
        damping = followDamping;
        if (SceneSetup::IsLive(zoneSensor) && zoneSensor->Flags() != 0)
        {
            const float fall = std::clamp(-speed.y, 0.0f, fallSpeedRange) / fallSpeedRange;
            // The gain rises with falling speed from 1 to fallStrengthGain. With the defaults,
            // falling at 2.5 gives a fall of 0.5 and a gain of 1.5, and the point moves left by
            // 0.5.
            const float gain = 1.0f + (fallStrengthGain - 1.0f) * fall;
            strength = Vector2 {strength.x * gain, strength.y * gain};
            desired.x -= fall;
        }
        desired.y = std::max(desired.y, kFloor);
    }
    else
        spring = desired.y > kIdleFloor;
    // Without a target the spring still pulls toward the last point. A followed point has a y of
    // at least 0.2, so the idle test can fail only if no target has been followed yet.
    Vector2 velocity = body2D->get_velocity();
    if (spring)
    {
        const float dt = RadirEngine::Time::get_fixedDeltaTime();
        const Vector2 own = body2D->get_position();
        velocity.x += Pull(own.x, desired.x, strength.x, distanceScale.x, exponent.x, dt);
        velocity.y += Pull(own.y, desired.y, strength.y, distanceScale.y, exponent.y, dt);
    }
    // The factor applies per step and is not scaled by time: 0.7 keeps 70 percent of the velocity,
    // this step's pull included. A different fixed step length therefore changes how the follower
    // moves.
    body2D->set_velocity(Vector2 {damping.x * velocity.x, damping.y * velocity.y});
}

void CameraTargetFollower::Update()
{
    RadirEngine::Transform* own = get_transform();
    Vector3 position = own->get_position();
    // The desired point is held above the floor, but the body can still overshoot it. Only the
    // position is corrected, not the velocity.
    if (position.y < kFloor)
    {
        position.y = kFloor;
        own->set_position(position);
    }
}

RADIR_MANAGED_CLASS(CameraTargetFollower, RadirEngine::MonoBehaviour, kGameNamespace, "CameraTargetFollower")
{
    RADIR_FIELD(target);
    RADIR_FIELD(zoneSensor);
    RADIR_FIELD(offset);
    RADIR_FIELD(followDamping);
    RADIR_FIELD(followStrength);
    RADIR_FIELD(exponent);
    RADIR_FIELD(distanceScale);
    RADIR_FIELD(idleDamping);
    RADIR_FIELD(idleStrength);
    RADIR_FIELD(fallStrengthGain);
    RADIR_FIELD(fallSpeedRange);
    RADIR_FIELD(runSpeedRange);
    RADIR_FIELD(body2D).Private();
    RADIR_FIELD(desired).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Snap);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(Pull);
}
} // namespace Game

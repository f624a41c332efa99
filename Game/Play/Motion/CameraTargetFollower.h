#pragma once

#include "Game/Play/Level/ZoneFlagSensor.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// The invisible body the level camera follows: a non-linear spring toward a point near the
// runner, so the camera lags a slow runner and leads a fast fall. Without a target it drifts to
// a stop around the last point. Neither the point nor the follower go below y 0.2.
struct CameraTargetFollower : RadirEngine::MonoBehaviour
{
    static constexpr float kFloor = 0.2f;
    static constexpr float kIdleFloor = 0.05f;
    static constexpr float kSlowLag = 0.5f;

    RadirEngine::Rigidbody2D* target;
    ZoneFlagSensor* zoneSensor;
    RadirEngine::Vector3 offset;
    RadirEngine::Vector2 followDamping;
    RadirEngine::Vector2 followStrength;
    RadirEngine::Vector2 exponent;
    RadirEngine::Vector2 distanceScale;
    RadirEngine::Vector2 idleDamping;
    RadirEngine::Vector2 idleStrength;
    float fallStrengthGain;
    float fallSpeedRange;
    float runSpeedRange;
    RadirEngine::Rigidbody2D* body2D;
    RadirEngine::Vector2 desired;

    void Construct();
    void Snap();
    void Start();
    void FixedUpdate();
    void Update();

    // One axis of the spring: the velocity change toward `to` from `from`.
    static float Pull(float from, float to, float strength, float scale, float power, float dt);
};
RADIR_MANAGED_TYPE(CameraTargetFollower);
} // namespace Game

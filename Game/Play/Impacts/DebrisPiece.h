#pragma once

#include "Game/Flow/NotificationRelay.h"
#include "Game/Play/TimeControl.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
// A pooled bit of debris on its own fixed-step ballistics (not the physics engine): a fixed
// gravity, a damped bounce on a flat floor, a rest and a sink through the floor, recycled when its
// time is up. It is drawn between its last two fixed-step positions by the time control's
// interpolation factor.
struct DebrisPiece : RadirEngine::MonoBehaviour
{
    using Vector3 = RadirEngine::Vector3;

    static constexpr float kGravity = 10.0f;
    static constexpr float kBounce = -0.3f;
    static constexpr float kFloorDamping = 0.9f;
    static constexpr float kFloorHeight = 0.02f;
    static constexpr float kSinkFloorHeight = -0.1f;

    float restTime;
    float lifeTime;
    float sinkTime;
    NotificationRelay* freezeEvents;
    Vector3 position;
    Vector3 velocity;
    Vector3 previousPosition;
    Vector3 angularVelocity;
    TimeControl* timeControl;
    float floorHeight;
    float age;
    bool landed;
    bool ageFrozen;
    float landedTime;

    void Construct();

    Vector3 get_Velocity() { return velocity; }
    void set_Velocity(Vector3 value) { velocity = value; }
    Vector3 get_AngularVelocity() { return angularVelocity; }
    void set_AngularVelocity(Vector3 value) { angularVelocity = value; }
    Vector3 get_Position() { return position; }
    // Both positions: the piece is drawn there at once, not blended from where it was.
    void set_Position(Vector3 value);
    void Freeze() { ageFrozen = true; }
    void Unfreeze() { ageFrozen = false; }

    void Awake();
    void OnEnable();
    void FixedUpdate();
    void Update();

private:
    void Recycle();
};
RADIR_MANAGED_TYPE(DebrisPiece);
} // namespace Game

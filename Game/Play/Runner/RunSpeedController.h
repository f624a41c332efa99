#pragma once

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/Physics2D.h"

namespace Game
{
// The runner's forward speed: a constant acceleration along +x, a per-step damping of the
// horizontal speed that sets the top speed, and velocity changes queued by kicks and boosts for
// the next fixed step. The vertical speed is never damped.
struct RunSpeedController : RadirEngine::MonoBehaviour
{
    float acceleration;
    float damping;
    float boostDamping;
    RadirEngine::Vector2 initialVelocity;
    RadirEngine::Rigidbody2D* body2D;
    bool freezeAcceleration;
    bool noDamping;
    RadirEngine::Vector2 pendingImpulse;
    bool boosting;

    void Construct();
    bool get_FreezeAcceleration() const { return freezeAcceleration; }
    void set_FreezeAcceleration(bool value) { freezeAcceleration = value; }
    bool get_NoDamping() const { return noDamping; }
    void set_NoDamping(bool value) { noDamping = value; }
    bool get_Boosting() const { return boosting; }
    void set_Boosting(bool value) { boosting = value; }
    void AddVelocity(RadirEngine::Vector2 change);

    void Start();
    void FixedUpdate();
};
RADIR_MANAGED_TYPE(RunSpeedController);
} // namespace Game

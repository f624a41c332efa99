/*
 * Rewrites the body's velocity once per fixed step from acceleration, queued changes and damping.
 * AddVelocity only adds to the queue, and FixedUpdate applies and empties it, so several calls
 * between two steps act as one sum. The flags set from outside choose which of these parts take
 * effect in a step.
 */
#include "Game/Play/Runner/RunSpeedController.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
using RadirEngine::Vector2;

void RunSpeedController::Construct()
{
    damping = 0.9f;
    boostDamping = 0.99f;
}

void RunSpeedController::AddVelocity(Vector2 change)
{
    pendingImpulse = Vector2::op_Addition(pendingImpulse, change);
}

void RunSpeedController::Start()
{
    body2D = GetComponent<RadirEngine::Rigidbody2D>();
    if (SceneSetup::Require(body2D, this, "body2D"))
        body2D->set_velocity(initialVelocity);
}

// Impulses queued while the acceleration is frozen are dropped, not kept for later.
void RunSpeedController::FixedUpdate()
{
    if (SceneSetup::IsLive(body2D))
    {
        Vector2 velocity = body2D->get_velocity();
        if (!freezeAcceleration)
        {
            velocity.x += acceleration * RadirEngine::Time::get_fixedDeltaTime() + pendingImpulse.x;
            velocity.y += pendingImpulse.y;
        }
        // Damping comes after the additions, so a queued x change is damped in the same step. The
        // speed settles where gain equals loss: if acceleration adds 1 per step, 0.9 holds it at
        // 9, since (9 + 1) * 0.9 = 9, while 0.99 holds it at 99.
        if (!noDamping)
            velocity.x *= boosting ? boostDamping : damping;
        body2D->set_velocity(velocity);
    }
    // Cleared even when the body is missing, so each queued change lasts one step at most.
    pendingImpulse = Vector2::ZeroVector();
}

RADIR_MANAGED_CLASS(RunSpeedController, RadirEngine::MonoBehaviour, kGameNamespace, "RunSpeedController")
{
    RADIR_FIELD(acceleration);
    RADIR_FIELD(damping);
    RADIR_FIELD(boostDamping);
    RADIR_FIELD(initialVelocity);
    RADIR_FIELD(body2D).Private();
    RADIR_FIELD(freezeAcceleration).Private();
    RADIR_FIELD(noDamping).Private();
    RADIR_FIELD(pendingImpulse).Private();
    RADIR_FIELD(boosting).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_FreezeAcceleration);
    RADIR_METHOD(set_FreezeAcceleration);
    RADIR_METHOD(get_NoDamping);
    RADIR_METHOD(set_NoDamping);
    RADIR_METHOD(get_Boosting);
    RADIR_METHOD(set_Boosting);
    RADIR_METHOD(AddVelocity);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
}
} // namespace Game

/*
 * Steers a 2D body toward a target by changing its velocity in each physics step, so the physics
 * engine still does the moving.
 */
#include "Game/Play/Motion/RigidbodyFollow.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;

void RigidbodyFollow::Construct()
{
    damping = 0.9f;
    strength = 10.0f;
}

void RigidbodyFollow::Start()
{
    body2D = GetComponent<RadirEngine::Rigidbody2D>();
    SceneSetup::Require(body2D, this, "body2D");
    // Starting at the goal leaves no initial gap for the spring to close.
    if (SceneSetup::Require(target, this, "target"))
        get_transform()->set_position(Vector3::op_Addition(target->get_position(), offset));
}

void RigidbodyFollow::FixedUpdate()
{
    if (!SceneSetup::IsLive(body2D) || !SceneSetup::IsLive(target))
        return;
    const Vector3 goal = Vector3::op_Addition(target->get_position(), offset);
    const Vector2 own = body2D->get_position();
    const Vector2 velocity = body2D->get_velocity();
    // With strength 10 and a fixed step of 0.02 the pull is 0.2, so a body at rest 1 unit from the
    // goal gains 0.2 and keeps 0.18 after damping of 0.9.
    const float pull = strength * RadirEngine::Time::get_fixedDeltaTime();
    // Damping is applied once per step and is not scaled by the step's length, so a different
    // fixed step changes how quickly the motion settles.
    body2D->set_velocity(
        Vector2 {(velocity.x + (goal.x - own.x) * pull) * damping, (velocity.y + (goal.y - own.y) * pull) * damping});
}

RADIR_MANAGED_CLASS(RigidbodyFollow, RadirEngine::MonoBehaviour, kGameNamespace, "RigidbodyFollow")
{
    RADIR_FIELD(target);
    RADIR_FIELD(offset);
    RADIR_FIELD(damping);
    RADIR_FIELD(strength);
    RADIR_FIELD(body2D).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
}
} // namespace Game

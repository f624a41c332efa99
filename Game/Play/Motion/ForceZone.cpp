/*
 * Remembers the rigid body of the collider that entered and pushes it each fixed step until an
 * exit clears it.
 */
#include "Game/Play/Motion/ForceZone.h"

#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

namespace Game
{
void ForceZone::OnTriggerEnter2D(RadirEngine::Collider2D* other)
{
    // Written on each entry, so a missing collider also drops a body already held.
    body = SceneSetup::IsLive(other) ? other->get_attachedRigidbody() : nullptr;
}

void ForceZone::OnTriggerExit2D(RadirEngine::Collider2D*)
{
    body = nullptr;
}

void ForceZone::FixedUpdate()
{
    // The body can be destroyed while held, so it is tested each step. The z of the force is not
    // used.
    if (SceneSetup::IsLive(body))
        body->AddForce(RadirEngine::Vector2 {force.x, force.y}, RadirEngine::ForceMode2D::Force);
}

RADIR_MANAGED_CLASS(ForceZone, RadirEngine::MonoBehaviour, kGameNamespace, "ForceZone")
{
    RADIR_FIELD(force);
    RADIR_FIELD(body).Private();
    RADIR_METHOD(OnTriggerEnter2D).Private();
    RADIR_METHOD(OnTriggerExit2D).Private();
    RADIR_METHOD(FixedUpdate).Private();
}
} // namespace Game

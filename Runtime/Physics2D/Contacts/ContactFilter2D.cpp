/*
 * Answers the solver's question whether two fixtures may collide through a chain of vetoes,
 * returning false at the first match and reading the settings and the manager afresh on each call
 * instead of caching them.
 */
#include "Runtime/Physics2D/Contacts/ContactFilter2D.h"

#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Body.h"
#include "Runtime/Physics2D/Solver/Dynamics/b2Fixture.h"

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Static and kinematic bodies meet each other only through a sensor.
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody
        && !fixtureA->IsSensor() && !fixtureB->IsSensor())
        return false;
    Collider2D* colliderA = static_cast<Collider2D*>(fixtureA->GetUserData());
    Collider2D* colliderB = static_cast<Collider2D*>(fixtureB->GetUserData());
    // A fixture with no collider in its user data is not vetoed for that. The other fixture's
    // collider is still checked here, while the layer test below is skipped unless both colliders
    // and both game objects exist.
    if ((colliderA != nullptr && !colliderA->GetEnabled()) || (colliderB != nullptr && !colliderB->GetEnabled()))
        return false;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    if (settings != nullptr && colliderA != nullptr && colliderB != nullptr && colliderA->GetGameObjectPtr() != nullptr
        && colliderB->GetGameObjectPtr() != nullptr
        && settings->GetIgnoreLayerCollision(
            int(colliderA->GetGameObject().GetLayer()), int(colliderB->GetGameObject().GetLayer())))
        return false;
    const Physics2DManager* manager = GetPhysics2DManager();
    return manager == nullptr || !manager->IsCollisionIgnored(colliderA, colliderB);
}

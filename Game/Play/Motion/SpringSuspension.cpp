/*
 * Configures the object's 2D spring joints once at startup and leaves the motion to the physics
 * engine.
 */
#include "Game/Play/Motion/SpringSuspension.h"

#include "Game/GameNames.h"
#include "ScriptApi/Physics/Physics.h"

namespace Game
{
using RadirEngine::Vector2;
using RadirEngine::Vector3;

void SpringSuspension::Construct()
{
    anchorOffset = Vector2 {0.0f, 0.1f};
}

void SpringSuspension::Start()
{
    managed::ArrayOf<RadirEngine::SpringJoint2D*>* joints = GetComponents<RadirEngine::SpringJoint2D>();
    if (joints == nullptr)
        return;
    RadirEngine::Transform* own = get_transform();
    for (RadirEngine::SpringJoint2D* joint : *joints)
    {
        const Vector2 anchor = joint->get_anchor();
        // The anchor goes to world space before the offset is added, so the offset is not rotated
        // or scaled with the object. An anchor at world (10, 5) connects to (10, 5.1) by default.
        // The object must already be at its rest place when Start runs.
        const Vector3 world = own->TransformPoint(Vector3 {anchor.x, anchor.y, 0.0f});
        joint->set_connectedAnchor(Vector2 {world.x + anchorOffset.x, world.y + anchorOffset.y});
        joint->set_dampingRatio(kDampingRatio);
        joint->set_frequency(kFrequency);
        joint->set_distance(kDistance);
    }
}

RADIR_MANAGED_CLASS(SpringSuspension, RadirEngine::MonoBehaviour, kGameNamespace, "SpringSuspension")
{
    RADIR_FIELD(anchorOffset);
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Start).Private();
}
} // namespace Game

/*
 * Answers whether two character controllers collide, first by their owners' layers, then by the
 * filter data of their first shapes. Both stages must agree.
 */
#include "Runtime/Physics3D/ControllerFilterCallback.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Physics3D/CollisionFilter.h"
#include "Runtime/Physics3D/PhysicsManager.h"

namespace
{
int OwnerLayer(const physx::PxController& controller)
{
    const auto* owner = static_cast<const Radir::Component*>(controller.userData);
    // A controller without an owner or game object counts as layer 0.
    return owner != nullptr && owner->GetGameObjectPtr() != nullptr ? int(owner->GetGameObject().GetLayer()) : 0;
}

physx::PxFilterData FirstShapeData(const physx::PxController& controller)
{
    physx::PxShape* shape = nullptr;
    if (controller.getActor() != nullptr && controller.getActor()->getShapes(&shape, 1) == 1)
        return shape->getQueryFilterData();
    // Without an actor or shape, default filter data stands in.
    return physx::PxFilterData();
}
} // namespace

bool ControllerFilterCallback::Filter(const physx::PxController& a, const physx::PxController& b)
{
    const PhysicsManager* manager = GetPhysicsManager();
    // With no manager there are no rules to apply, so the pair collides.
    if (manager == nullptr)
        return true;
    const int layerA = OwnerLayer(a);
    const int layerB = OwnerLayer(b);
    // A set bit means the layers collide: for layers 2 and 5, row 2 must have bit 0x20. A row
    // outside the matrix means no collision.
    if (layerA < 0 || layerA >= int(manager->m_LayerCollisionMatrix.size())
        || (manager->m_LayerCollisionMatrix[size_t(layerA)] & (1u << (uint32_t(layerB) & 31u))) == 0)
        return false;
    const physx::PxFilterData first = FirstShapeData(a);
    const physx::PxFilterData second = FirstShapeData(b);
    return !manager->GetIgnoreLayerCollision(int(first.word0 & 0xFF), int(second.word0 & 0xFF))
        && !IsCollisionPairIgnored(first, second);
}

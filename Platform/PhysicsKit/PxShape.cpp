/*
 * Stores a shape's new geometry or local pose, then marks its scene's query tree out of date;
 * without an actor or scene it only stores.
 */
#include "Platform/PhysicsKit/PxShape.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"

namespace physx
{
void PxShape::setGeometry(const PxGeometryHolder& geometry)
{
    m_Geometry = geometry;
    markSceneDirty();
}

void PxShape::setLocalPose(const PxTransform& pose)
{
    m_LocalPose = pose;
    markSceneDirty();
}

void PxShape::markSceneDirty() const
{
    if (m_Actor != nullptr && m_Actor->getScene() != nullptr)
        m_Actor->getScene()->markQueryTreeDirty();
}
} // namespace physx

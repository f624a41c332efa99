/*
 * Gives the physics kit a sphere shape for a collider and computes its world-space radius and
 * centre. Loading ends in ForceRecreate, after the base class has done its own load step.
 */
#include "Runtime/Physics3D/SphereCollider.h"

#include "Platform/PhysicsKit/PxGeometry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(SphereCollider)
RADIR_IMPLEMENT_RUN_TRANSFER(SphereCollider)

namespace
{
constexpr float kMinimumSphereRadius = 1e-5f;
} // namespace

float GetSphereWorldRadius(const SphereCollider& collider, const Vector3f& weights)
{
    const Vector3f s = collider.GetGameObject().GetTransform()->GetLossyScale();
    // With scale (1, -3, 2) and weights (1, 1, 1) the axis is 3, so radius 0.5 gives 1.5; weights
    // (1, 0, 1) leave out y and give 1.
    const float axis = std::max({std::fabs(s.x * weights.x), std::fabs(s.y * weights.y), std::fabs(s.z * weights.z)});
    return std::max(std::fabs(collider.m_Radius * axis), kMinimumSphereRadius);
}

Vector3f GetSphereWorldCenter(const SphereCollider& collider)
{
    return collider.GetGameObject().GetTransform()->TransformPoint(collider.m_Center);
}

void SphereCollider::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    ForceRecreate();
}

void SphereCollider::CreateShape(Rigidbody* /*excluded*/)
{
    const float radius = GetSphereWorldRadius(*this, Vector3f(1.0f, 1.0f, 1.0f));
    // The radius already carries the scale, while the centre is passed as the unscaled local
    // value.
    AttachShape(physx::PxGeometryHolder::sphere(radius), m_Center, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
}

/*
 * Turns a capsule's stored radius, height, axis and centre into kit geometry and into a world
 * pose. GetScaledSize folds the Transform's lossy scale into both dimensions, and CreateShape and
 * SetHeight take their numbers from it, so a rebuilt shape and an edited one agree.
 * GetDirectionRotation turns the kit's capsule onto the chosen axis, for the shape's local pose
 * and for GetGlobalPose alike.
 */
#include "Runtime/Physics3D/CapsuleCollider.h"

#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <algorithm>
#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(CapsuleCollider)
RADIR_IMPLEMENT_RUN_TRANSFER(CapsuleCollider)

namespace
{
constexpr float kMinimumCapsuleSize = 1e-5f;
} // namespace

void CapsuleCollider::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    ForceRecreate();
}

void CapsuleCollider::CreateShape(Rigidbody* /*excluded*/)
{
    const Vector2f size = GetScaledSize(Vector3f(1.0f, 1.0f, 1.0f));
    AttachShape(physx::PxGeometryHolder::capsule(size.x, size.y * 0.5f), m_Center, GetDirectionRotation());
}

Vector2f CapsuleCollider::GetScaledSize(const Vector3f& scale) const
{
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransform() : nullptr;
    const Vector3f lossy = transform != nullptr ? transform->GetLossyScale() : Vector3f(1.0f, 1.0f, 1.0f);
    const Vector3f s(lossy.x * scale.x, lossy.y * scale.y, lossy.z * scale.z);
    const int axis = m_Direction >= 0 && m_Direction <= 2 ? m_Direction : 1;
    const float height = std::max(std::fabs(m_Height * s[axis]), kMinimumCapsuleSize);
    // The axis scale stretches the height, while the larger of the two cross scales widens the
    // radius, so the section stays round.
    const float radius = m_Radius * std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
    // Radius 0.5 and height 2 on y under scale (2, 3, 1) give height 6, radius 0.5 * max(1, 2) = 1
    // and a straight part of 6 - 2 = 4. A height below the diameter leaves 1e-5, nearly a sphere.
    return Vector2f(std::max(radius, kMinimumCapsuleSize), std::max(height - 2.0f * radius, kMinimumCapsuleSize));
}

Quaternionf CapsuleCollider::GetDirectionRotation() const
{
    if (m_Direction == 2)
        return Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    if (m_Direction == 1)
        return Quaternionf(0.0f, 0.0f, -0.70710677f, 0.70710677f);
    return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

Matrix4x4f CapsuleCollider::GetGlobalPose() const
{
    const Transform& transform = *GetGameObject().GetTransform();
    Matrix4x4f pose;
    // The pose carries no scale, because GetScaledSize already returns scaled lengths.
    pose.SetTR(transform.TransformPoint(m_Center), transform.GetRotation() * GetDirectionRotation());
    return pose;
}

void CapsuleCollider::SetHeight(float height)
{
    if (m_Height != height)
        m_Height = height;
    if (m_Shape == nullptr)
        return;
    physx::PxGeometryHolder capsule = m_Shape->getGeometry();
    if (capsule.type != physx::PxGeometryType::kCapsule)
        return;
    capsule.halfHeight = GetScaledSize(Vector3f(1.0f, 1.0f, 1.0f)).y * 0.5f;
    m_Shape->setGeometry(capsule);
    physx::PxRigidActor* actor = m_Shape->getActor();
    if (actor != nullptr && actor->userData != nullptr)
        static_cast<Rigidbody*>(actor->userData)->UpdateMassDistribution();
}

/*
 * Keeps one kit shape in step with its Transform, its layer and the body that carries it. Messages
 * arrive through the callbacks registered in InitializeClass; a rebuild goes through the virtual
 * CreateShape, and AttachShape picks the actor, works out the local pose and writes the filter
 * words. A static actor is made for this one shape and released with it, while a body's dynamic
 * actor is only borrowed. The shape itself survives a change of actor and ends in ReleaseShape.
 */
#include "Runtime/Physics3D/Collider.h"

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/Rigidbody.h"

#include <algorithm>

RADIR_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider)

namespace
{
void ColliderLayersChanged(Object* receiver, int, MessageArgument&)
{
    static_cast<Collider*>(receiver)->OnLayersChanged();
}

void ColliderForceRecreate(Object* receiver, int, MessageArgument&)
{
    static_cast<Collider*>(receiver)->ForceRecreate();
}

// The dispatch table is fixed after start-up: the manager's switch is a flag read here.
void ColliderTransformChanged(Object* receiver, int, MessageArgument& argument)
{
    const PhysicsManager* manager = GetPhysicsManager();
    // With syncing switched off the move is dropped here; without a manager it still goes through.
    if (manager != nullptr && !manager->IsTransformSyncEnabled())
        return;
    static_cast<Collider*>(receiver)->TransformChanged(argument.value.intValue);
}

// A body being released has no actor any more, so it is never found; one re-creating its actor is.
Rigidbody* FindOwningBody(const Transform* transform)
{
    // The walk starts at the collider's own object, so a body there wins over one on a parent.
    for (; transform != nullptr; transform = transform->GetParent())
    {
        auto* body = static_cast<Rigidbody*>(transform->GetGameObject().GetComponentByClass(Rigidbody::kClassID));
        if (body != nullptr && body->GetActor() != nullptr)
            return body;
    }
    return nullptr;
}

void ReleaseStaticActor(physx::PxRigidActor* actor)
{
    // The type test spares a dynamic actor, which belongs to its Rigidbody and may carry other
    // shapes.
    if (actor != nullptr && actor->getType() == physx::PxActorType::kRigidStatic)
        actor->release();
}
} // namespace

Collider::Collider(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
{
}

Collider::~Collider()
{
    ReleaseShape();
}

// Trigger pairs live across steps and reports until their delivery: none may keep pointing here.
void Collider::CleanupBeforeDestroy()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->ForgetCollider(*this);
    ReleaseShape();
    Super::CleanupBeforeDestroy();
}

void Collider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kLayersChanged, &ColliderLayersChanged, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kForceRecreateCollider, &ColliderForceRecreate, kMessageParameterNone);
    RegisterMessageCallback(kClassID, kTransformChanged, &ColliderTransformChanged, kMessageParameterInt);
}

void Collider::WillLoseActor()
{
    // Only detaches: m_Shape stays allocated, and AttachShape reuses it for the next actor.
    if (m_Shape != nullptr && m_Shape->getActor() != nullptr)
        m_Shape->getActor()->detachShape(*m_Shape);
}

void Collider::AttachShape(const physx::PxGeometryHolder& geometry, const Vector3f& center, const Quaternionf& rotation)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    physx::PxScene* scene = GetPhysicsScene();
    if (sdk == nullptr || scene == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const Transform& transform = *GetGameObject().GetTransform();
    if (m_Shape == nullptr)
        m_Shape = sdk->createShape();
    // The shape leaves its old actor before that actor is released. A static one is replaced on
    // each attach, so the new one starts at the Transform's current pose.
    physx::PxRigidActor* previous = m_Shape->getActor();
    if (previous != nullptr)
        previous->detachShape(*m_Shape);
    ReleaseStaticActor(previous);

    Rigidbody* body = FindOwningBody(&transform);
    physx::PxRigidActor* actor = nullptr;
    if (body != nullptr)
        actor = body->GetActor();
    else
    {
        actor = sdk->createRigidStatic(
            physx::PxTransform(ToPxVec3(transform.GetPosition()), ToPxQuat(transform.GetRotation())));
        scene->addActor(*actor);
    }
    // Kit poses carry no scale: the centre goes through the Transform, the geometry is sized by the
    // caller.
    const physx::PxTransform frame = actor->getGlobalPose();
    // Negating the vector part inverts a rotation only for a unit quaternion, which a pose's
    // rotation must be.
    const physx::PxQuat inverse(-frame.q.x, -frame.q.y, -frame.q.z, frame.q.w);
    const physx::PxVec3 offset = ToPxVec3(transform.TransformPoint(center)) - frame.p;
    // World pose turned into the actor's frame: with an unrotated actor at (1, 0, 0) and a world
    // centre at (3, 0, 0), the local position is (2, 0, 0).
    m_Shape->setLocalPose(
        physx::PxTransform(inverse.rotate(offset), inverse * ToPxQuat(transform.GetRotation() * rotation)));
    m_Shape->setGeometry(geometry);
    m_Shape->userData = this;
    physx::PxFilterData data = m_Shape->getSimulationFilterData();
    // Replaces the layer byte and keeps the bits above it: 0x1405 with layer 9 becomes 0x1409.
    data.word0 = (data.word0 & ~0xFFu) | GetGameObject().GetLayer();
    WriteAddress(this, data.word1, data.word3);
    m_Shape->setSimulationFilterData(data);
    m_Shape->setQueryFilterData(data);
    actor->attachShape(*m_Shape);
    // Runs after attachShape, so the body already has the new shape on its actor when it updates
    // its messages and mass.
    if (body != nullptr)
    {
        body->SupportedMessagesChanged(body->GetGameObject().GetMessageInterest());
        body->UpdateMassDistribution();
    }
}

void Collider::ReleaseShape()
{
    // Clean-up and the destructor both come here; the second call finds null and returns.
    if (m_Shape == nullptr)
        return;
    // The actor is read before detaching, since the shape no longer knows it afterwards.
    physx::PxRigidActor* actor = m_Shape->getActor();
    if (actor != nullptr)
        actor->detachShape(*m_Shape);
    ReleaseStaticActor(actor);
    if (physx::PxPhysics* sdk = GetPhysicsSDK())
        sdk->releaseShape(m_Shape);
    m_Shape = nullptr;
}

void Collider::TransformChanged(int mask)
{
    physx::PxRigidActor* actor = m_Shape != nullptr ? m_Shape->getActor() : nullptr;
    // Shapes on a dynamic actor are left alone, because the body moves them.
    if (actor == nullptr || actor->getType() != physx::PxActorType::kRigidStatic || GetGameObjectPtr() == nullptr)
        return;
    if ((mask & kScaleChanged) != 0)
    {
        // Scale is tested first: a rebuild through AttachShape also takes up the new position and
        // rotation, so a mask with both needs no separate move.
        CreateShape(nullptr);
        return;
    }
    if ((mask & kPositionAndRotationChanged) == 0)
        return;
    // The shape's local pose keeps the centre and rotation in the Transform's frame.
    const Transform& transform = *GetGameObject().GetTransform();
    actor->setGlobalPose(physx::PxTransform(ToPxVec3(transform.GetPosition()), ToPxQuat(transform.GetRotation())));
}

Rigidbody* Collider::GetAttachedRigidbody() const
{
    // The actor type must be checked before the cast below, which trusts a dynamic actor's user
    // data to be its Rigidbody. A shape on a static actor gives null.
    if (m_Shape == nullptr || m_Shape->getActor() == nullptr
        || m_Shape->getActor()->getType() != physx::PxActorType::kRigidDynamic)
        return nullptr;
    return static_cast<Rigidbody*>(m_Shape->getActor()->userData);
}

void Collider::WriteAddress(const Collider* collider, uint32_t& low, uint32_t& high)
{
    // Widened to 64 bits so that the shift by 32 is valid for any pointer size. Address
    // 0x12345678900 gives low 0x45678900 and high 0x123; ReadAddress joins them again.
    const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(collider));
    low = uint32_t(address);
    high = uint32_t(address >> 32);
}

Collider* Collider::ReadAddress(uint32_t low, uint32_t high)
{
    return reinterpret_cast<Collider*>(uintptr_t((uint64_t(high) << 32) | low));
}

void Collider::OnLayersChanged()
{
    if (m_Shape == nullptr || GetGameObjectPtr() == nullptr)
        return;
    physx::PxFilterData simulation = m_Shape->getSimulationFilterData();
    physx::PxFilterData query = m_Shape->getQueryFilterData();
    // Both filter data get the simulation word's upper bits, so the query copy's own upper bits
    // are overwritten. Word 2 stays as it was in each.
    const uint32_t word0 = (simulation.word0 & ~0xFFu) | GetGameObject().GetLayer();
    for (physx::PxFilterData* data : {&simulation, &query})
    {
        data->word0 = word0;
        WriteAddress(this, data->word1, data->word3);
    }
    m_Shape->setSimulationFilterData(simulation);
    m_Shape->setQueryFilterData(query);
}

void Collider::ForceRecreate()
{
    // An inactive or disabled collider is not rebuilt.
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy() && m_Enabled != 0)
        CreateShape(nullptr);
}

void Collider::RecreateOnActor(Rigidbody& body)
{
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy() && m_Enabled != 0)
        CreateShape(&body);
}

bool Collider::IgnoresCollider(const Collider* other) const
{
    // Binary search, correct only while the list stays sorted by address.
    auto it = std::lower_bound(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), other);
    return it != m_IgnoredColliders.end() && *it == other;
}

void Collider::IgnoreCollider(const Collider* other)
{
    auto it = std::lower_bound(m_IgnoredColliders.begin(), m_IgnoredColliders.end(), other);
    // Inserting at the lower bound keeps the order; a collider already listed is not added twice.
    if (it == m_IgnoredColliders.end() || *it != other)
        m_IgnoredColliders.insert(it, other);
}

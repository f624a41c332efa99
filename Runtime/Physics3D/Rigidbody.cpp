/*
 * Keeps a component's body settings and its kit actor in step. Setters of stored settings save the
 * value and pass it on if there is an actor; Create and ApplySettingsToActor bring a new actor up
 * to date. Create also swaps the actor for another when the body enters or leaves the scene,
 * carrying its motion and colliders over. UpdateMassDistribution and EnforceConstraints derive the
 * inertia and the frozen axes from the settings. Transform changes and animator root motion arrive
 * as messages and become poses, kinematic targets or velocities.
 */
#include "Runtime/Physics3D/Rigidbody.h"

#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxRigidBodyExt.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsManager.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/RigidbodyInterpolationNode.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>
#include <new>

RADIR_IMPLEMENT_OBJECT_CLASS(Rigidbody)
RADIR_IMPLEMENT_RUN_TRANSFER(Rigidbody)

namespace
{
// Both report values leave the low byte clear, because SupportedMessagesChanged keeps that byte of
// the filter word and replaces the rest.
constexpr uint32_t kReportStay = 0x21C00;
constexpr uint32_t kReportEnterExit = 0x21400;
constexpr float kMinInertia = 1.1920929e-7f;

// The dispatch table is fixed after start-up: the manager's switch is a flag read here.
void RigidbodyTransformChanged(Object* receiver, int, MessageArgument& argument)
{
    // Without a manager there is no switch to read, and the message is handled.
    const PhysicsManager* manager = GetPhysicsManager();
    if (manager != nullptr && !manager->AreRigidbodyTransformMessagesEnabled())
        return;
    static_cast<Rigidbody*>(receiver)->TransformChanged(argument.value.intValue);
}

void RigidbodyAnimatorMove(Object* receiver, int, MessageArgument& argument)
{
    if (auto* record = static_cast<RootMotionRecord*>(argument.value.pointerValue))
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*record);
}

// Depth first, with the parent before its children. A transform without a game object gets no
// message, but its children are still visited.
void SendToHierarchy(Transform& transform, const NativeMessage& message)
{
    if (transform.GetGameObjectPtr() != nullptr)
        transform.GetGameObjectPtr()->DispatchMessage(message);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        SendToHierarchy(transform.GetChild(i), message);
}

// Every collider owning one of the actor's shapes.
template<class Visit> void ForEachShapeOwner(physx::PxRigidDynamic& actor, Visit visit)
{
    // Shapes are read in pages of eight, so 20 shapes come as 8, 8 and 4. A collider with several
    // shapes is visited once per shape, and the owner is null for a shape without user data.
    physx::PxShape* shapes[8];
    const uint32_t count = actor.getNbShapes();
    for (uint32_t start = 0; start < count; start += 8)
    {
        const uint32_t got = actor.getShapes(shapes, 8, start);
        for (uint32_t i = 0; i < got; ++i)
            visit(*shapes[i], static_cast<Collider*>(shapes[i]->userData));
    }
}
// The components whose freeze bit (x at `firstBit`, then y and z) is set become 0.
Vector3f WithoutFrozenAxes(const Vector3f& value, int32_t constraints, int32_t firstBit)
{
    // With firstBit 2 the bits are 2, 4 and 8 for x, y and z, as for velocity; with 16 they are
    // 16, 32 and 64, as for rotation.
    return Vector3f((constraints & firstBit) != 0 ? 0.0f : value.x,
        (constraints & (firstBit << 1)) != 0 ? 0.0f : value.y, (constraints & (firstBit << 2)) != 0 ? 0.0f : value.z);
}
} // namespace

// The result is the number that AddForce casts to the kit's force mode. Plain force and unknown
// modes both give 0.
int ConvertForceMode(int mode)
{
    switch (mode)
    {
    case kForceModeImpulse:
        return 1;
    case kForceModeVelocityChange:
        return 2;
    case kForceModeAcceleration:
        return 3;
    default:
        return 0;
    }
}

bool IsFiniteQuaternion(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The tolerance is on the length, not on its square: a length of 1.005 passes and 1.02 fails.
bool IsUnitQuaternion(const Quaternionf& q)
{
    return IsFiniteQuaternion(q) && std::fabs(std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w) - 1.0f) < 0.01f;
}

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_ManagerNode(this)
{
}

Rigidbody::~Rigidbody() = default;

void RegisterRigidbodyMessages()
{
    RegisterMessageCallback(Rigidbody::kClassID, kTransformChanged, &RigidbodyTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(
        Rigidbody::kClassID, kAnimatorMoveBuiltin, &RigidbodyAnimatorMove, kMessageParameterRootMotion);
}

void Rigidbody::InitializeClass()
{
    RegisterRigidbodyMessages();
}

// The colliders are told that they lose the actor but are not recreated, since the body is going
// away. This happens before the base class cleans up.
void Rigidbody::CleanupBeforeDestroy()
{
    ReleaseActor(false);
    m_ManagerNode.RemoveFromList();
    Super::CleanupBeforeDestroy();
}

void Rigidbody::CheckConsistency()
{
    Super::CheckConsistency();
    // Written as a negated comparison so that a NaN mass is replaced as well, not just one that is
    // too small.
    if (!(m_Mass > kMinMass))
        m_Mass = kMinMass;
}

void Rigidbody::Reset()
{
    Super::Reset();
    m_Interpolate = 0;
    // Without an actor the fields are written directly. The applied copies are set along with
    // them, so that the collision setters later compare against the right values.
    if (m_Actor == nullptr)
    {
        m_Mass = 1.0f;
        m_Drag = 0.0f;
        m_AngularDrag = 0.05f;
        m_Constraints = 0;
        m_IsKinematic = 0;
        m_UseGravity = 1;
        m_CollisionDetection = m_AppliedCollisionDetection = 0;
        m_DetectCollisions = m_AppliedDetectCollisions = 1;
        return;
    }
    // With an actor the setters are used, so that the kit's state follows the fields.
    SetMass(1.0f);
    SetAngularDrag(0.05f);
    SetDrag(0.0f);
    SetConstraints(0);
    SetIsKinematic(false);
    WakeUp();
    // The flag can be set directly because WakeUp, the other part of SetUseGravity(true), has just
    // run.
    m_Actor->setActorFlag(physx::PxRigidDynamic::kActorDisableGravity, false);
    m_UseGravity = 1;
    SetCollisionDetectionMode(0);
}

// Makes sure there is an actor with the wanted scene membership, and returns at once if there
// already is. An existing actor is replaced rather than moved: its state is read, its colliders
// are detached, and the state goes onto the new one. A first actor is filled from the component's
// fields.
void Rigidbody::Create(bool addToScene)
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    if (sdk == nullptr || (m_Actor != nullptr && IsInScene() == addToScene))
        return;
    const PhysicsManager* manager = GetPhysicsManager();
    dynamic_array<Collider*> reattach(kMemTempAlloc);
    physx::PxRigidDynamic* actor = sdk->createRigidDynamic(physx::PxTransform());
    // Defaults from the manager, or fixed values without one. For a replaced actor the old
    // position iterations and sleep threshold are put back further down.
    actor->setSolverIterationCounts(manager != nullptr ? uint32_t(manager->m_SolverIterationCount) : 6u, 1);
    actor->setSleepThreshold(manager != nullptr ? manager->GetSleepThreshold() : 0.005f);
    actor->userData = this;
    if (m_Actor != nullptr)
    {
        physx::PxRigidDynamic& old = *m_Actor;
        // Everything needed from the old actor is read before DetachActor, which releases it and
        // leaves `old` unusable.
        const physx::PxTransform centre = old.getCMassLocalPose();
        const physx::PxVec3 tensor = old.getMassSpaceInertiaTensor();
        const physx::PxTransform pose = old.getGlobalPose();
        const Vector3f velocity = ToVector3f(old.getLinearVelocity());
        const Vector3f angular = ToVector3f(old.getAngularVelocity());
        uint32_t positionIterations = 0, velocityIterations = 0;
        old.getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = old.getSleepThreshold();
        // The new actor is stored before the shapes come back, so that they land on it.
        DetachActor(reattach);
        m_Actor = actor;
        m_InScene = addToScene ? 1 : 0;
        // The false argument keeps the kit from waking the actor just because its pose is set.
        actor->setGlobalPose(pose, false);
        physx::PxTransform kept = actor->getCMassLocalPose();
        // The tensor is stored along the axes given by the centre pose's rotation, so a manual
        // tensor carries that rotation with it. The centre's position is kept or left to the kit
        // separately.
        if (m_AutomaticTensor == 0)
        {
            kept.q = centre.q;
            actor->setMassSpaceInertiaTensor(tensor);
        }
        if (m_AutomaticCenter == 0)
            kept.p = centre.p;
        actor->setCMassLocalPose(kept);
        // Goes through the filtering setters, so a frozen axis does not get its old speed back.
        SetVelocity(velocity);
        SetAngularVelocity(angular);
        actor->setSolverIterationCounts(positionIterations, 1);
        actor->setSleepThreshold(sleepThreshold);
        ApplySettingsToActor();
    }
    else
    {
        m_Actor = actor;
        m_InScene = addToScene ? 1 : 0;
        // A first actor has no shapes yet to compute inertia from, so it starts with a unit
        // tensor.
        actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f, 1.0f, 1.0f));
        actor->setMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        actor->setActorFlag(physx::PxRigidDynamic::kActorDisableGravity, m_UseGravity == 0);
        actor->setRigidBodyFlag(physx::PxRigidDynamic::kRigidBodyKinematic, m_IsKinematic != 0);
    }
    if (addToScene && GetPhysicsScene() != nullptr)
    {
        GetPhysicsScene()->addActor(*actor);
        if (GetGameObjectPtr() != nullptr)
            SupportedMessagesChanged(GetGameObject().GetMessageInterest());
    }
    // The colliders return last, when the actor has its settings and its place in the scene. The
    // list is empty for a first actor.
    ReattachShapes(reattach);
    UpdateInterpolationNode();
}

// Sends the stored values through the setters, which clamp the mass and bring the actor's flags
// into line. Setters that find their value already in effect return without doing anything.
void Rigidbody::ApplySettingsToActor()
{
    SetIsKinematic(m_IsKinematic != 0);
    SetMass(m_Mass);
    SetDrag(m_Drag);
    SetAngularDrag(m_AngularDrag);
    SetUseGravity(m_UseGravity != 0);
    SetCollisionDetectionMode(m_CollisionDetection);
    SetDetectCollisions(m_DetectCollisions != 0);
    SetConstraints(m_Constraints);
}

// With `reattachShapes` the colliders are asked to recreate their shapes once the actor is gone;
// otherwise they stay without one.
void Rigidbody::ReleaseActor(bool reattachShapes)
{
    dynamic_array<Collider*> owners(kMemTempAlloc);
    DetachActor(owners);
    if (reattachShapes)
        ReattachShapes(owners);
}

// Owners are collected and warned while the shapes still exist, because they are found through the
// shapes' user data. Only then does the actor leave its scene and get released. The list is
// appended to, not cleared.
void Rigidbody::DetachActor(dynamic_array<Collider*>& owners)
{
    if (m_Actor != nullptr)
    {
        ForEachShapeOwner(*m_Actor,
            [&](physx::PxShape&, Collider* owner)
            {
                if (owner != nullptr)
                {
                    owners.push_back(owner);
                    owner->WillLoseActor();
                }
            });
        if (IsInScene() && m_Actor->getScene() != nullptr)
            m_Actor->getScene()->removeActor(*m_Actor, true);
        m_Actor->release();
        m_Actor = nullptr;
        m_InScene = 0;
    }
    // From here on the steps also run when there was no actor, so nodes are unlinked in either
    // case.
    FreeInterpolationNode();
    // No shapes are left to refresh, so the stored modes count as applied and the setters compare
    // against them from now on.
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_AppliedDetectCollisions = m_DetectCollisions;
    // The body is now in no manager list; RegisterWithManager has to link it again, as OnAfterLoad
    // does at its end.
    m_ManagerNode.RemoveFromList();
}

void Rigidbody::ReattachShapes(const dynamic_array<Collider*>& owners)
{
    for (Collider* owner : owners)
        owner->RecreateOnActor(*this);
}

void Rigidbody::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // An inactive object gets an actor too, but one outside the scene, so settings and colliders
    // have something to act on.
    const bool active = GetGameObjectPtr() != nullptr && GetGameObject().IsActiveInHierarchy();
    Create(active);
    if (m_Actor == nullptr)
        return;
    if ((mode & 1) == 0)
        ApplySettingsToActor();
    // Loading may have changed the interpolation setting while Create had nothing to do, so the
    // node is checked again.
    UpdateInterpolationNode();
    if (active)
        CopyTransformToActor();
    // The bit only has meaning for a kinematic body and must not survive a load that made the body
    // dynamic.
    if (m_IsKinematic == 0)
        m_KinematicTargetFlags &= ~1;
    // Sent after the actor exists, so that colliders on this object and below it can be rebuilt
    // against it.
    if ((mode & kAwakeActivated) != 0 && GetGameObjectPtr() != nullptr)
        SendToHierarchy(*GetGameObject().GetTransform(), kForceRecreateCollider);
    RegisterWithManager();
}

// The caller must have checked both the actor and the game object, as neither is tested here.
void Rigidbody::CopyTransformToActor()
{
    const Transform& transform = *GetGameObject().GetTransform();
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    const physx::PxTransform pose(ToPxVec3(position), ToPxQuat(rotation));
    if (m_IsKinematic != 0)
    {
        m_KinematicTargetFlags |= 1;
        // A kinematic target is only legal for an actor in a scene. It is set to the same pose as
        // below, so the next step does not carry the body towards an older target.
        if (IsInScene())
            m_Actor->setKinematicTarget(pose);
    }
    m_Actor->setGlobalPose(pose, true);
}

// Unlinking first makes repeated calls harmless: the body moves to the list of its present depth
// and is never in two. A body outside the scene stays unlinked.
void Rigidbody::RegisterWithManager()
{
    m_ManagerNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManager();
    if (manager != nullptr && IsInScene() && GetGameObjectPtr() != nullptr)
        manager->AddRigidbodyAtDepth(GetGameObject().GetTransform()->GetHierarchyDepth(), m_ManagerNode);
}

void Rigidbody::OnMessageInterestChanged(uint32_t mask)
{
    SupportedMessagesChanged(mask);
}

void Rigidbody::Deactivate(Radir::DeactivateOperation operation)
{
    // The trigger pairs are dropped while the old actor is still there, before Create(false)
    // replaces it.
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->ForgetTriggerPairs(*this);
    // A deactivated body keeps an actor outside the scene, with its motion saved. When the game
    // object is being destroyed that replacement would be wasted.
    if (operation != Radir::kWillDestroyGameObjectDeactivate)
        Create(false);
    m_ManagerNode.RemoveFromList();
}

void Rigidbody::FreeInterpolationNode()
{
    if (m_InterpolationNode == nullptr)
        return;
    // The node leaves the manager's list before its memory goes. It was built by placement new in
    // labelled memory, so destructor and free are separate calls.
    m_InterpolationNode->node.RemoveFromList();
    m_InterpolationNode->~RigidbodyInterpolationNode();
    FreeLabeled(m_InterpolationNode, kMemPhysics);
    m_InterpolationNode = nullptr;
}

// Makes the node's existence follow three conditions: interpolation chosen, body in the scene,
// manager present. An existing node is left alone, so its state survives repeated calls.
void Rigidbody::UpdateInterpolationNode()
{
    PhysicsManager* manager = GetPhysicsManager();
    if (m_Interpolate != 0 && IsInScene() && manager != nullptr)
    {
        if (m_InterpolationNode == nullptr)
        {
            void* memory = MallocLabeled(sizeof(RigidbodyInterpolationNode), alignof(RigidbodyInterpolationNode),
                kMemPhysics, 0, __FILE__, __LINE__);
            m_InterpolationNode = new (memory) RigidbodyInterpolationNode(this);
            manager->GetInterpolationList().push_front(m_InterpolationNode->node);
        }
        return;
    }
    FreeInterpolationNode();
}

// Spread over the solid shapes by the kit; a centre or tensor set by a script stays.
void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    // A kinematic body is not moved by forces, so only its mass is set and its inertia stays as it
    // is.
    if (m_IsKinematic != 0)
    {
        m_Actor->setMass(m_Mass);
        return;
    }
    // With both set by hand there is nothing to compute; SetMass passes the mass on by itself in
    // that case.
    if (m_AutomaticTensor == 0 && m_AutomaticCenter == 0)
        return;
    // Trigger shapes do not count as mass, so one shape without the trigger flag is enough to let
    // the kit compute.
    bool hasSolidShape = false;
    for (uint32_t i = 0; i < m_Actor->getNbShapes() && !hasSolidShape; ++i)
    {
        physx::PxShape* shape = nullptr;
        m_Actor->getShapes(&shape, 1, i);
        hasSolidShape = (shape->getFlags() & physx::PxShape::kTriggerShape) == 0;
    }
    if (hasSolidShape)
    {
        // Saved first, because the kit call below overwrites the centre, the tensor and its
        // rotation together.
        const physx::PxTransform savedCentre = m_Actor->getCMassLocalPose();
        const physx::PxVec3 savedTensor = m_Actor->getMassSpaceInertiaTensor();
        // A null centre lets the kit compute it from the shapes; a given one is used as it stands.
        // The last argument leaves non-simulated shapes out.
        physx::PxRigidBodyExt::setMassAndUpdateInertia(
            *m_Actor, m_Mass, m_AutomaticCenter != 0 ? nullptr : &savedCentre.p, false);
        // The manual tensor returns together with its rotation, since its three values only make
        // sense along those axes. The position just set is kept.
        if (m_AutomaticTensor == 0)
        {
            physx::PxTransform centre = m_Actor->getCMassLocalPose();
            centre.q = savedCentre.q;
            m_Actor->setCMassLocalPose(centre);
            m_Actor->setMassSpaceInertiaTensor(savedTensor);
        }
    }
    else
    {
        // Triggers only: nothing to spread the mass over.
        if (m_AutomaticCenter != 0)
        {
            // The centre goes to the actor's origin; its rotation is left alone.
            physx::PxTransform centre = m_Actor->getCMassLocalPose();
            centre.p = physx::PxVec3();
            m_Actor->setCMassLocalPose(centre);
        }
        if (m_AutomaticTensor != 0)
        {
            m_Actor->setMass(m_Mass);
            m_Actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f, 1.0f, 1.0f));
        }
    }
    // A newly computed tensor has inertia on the frozen axes again, so the freeze has to be
    // applied after it.
    if (m_Constraints != 0)
        EnforceConstraints();
}

void Rigidbody::SetMass(float mass)
{
    m_Mass = mass < kMinMass ? kMinMass : (mass > kMaxMass ? kMaxMass : mass);
    if (m_Actor == nullptr)
        return;
    // Inertia grows with mass, so an automatic tensor is computed afresh, while one set by hand
    // stays and only the mass changes.
    if (m_AutomaticTensor != 0)
        UpdateMassDistribution();
    else
        m_Actor->setMass(m_Mass);
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic ? 1 : 0;
    if (m_Actor == nullptr)
        return;
    // The actor's flag, not the field, decides whether there is anything to do: the field may have
    // been loaded without the actor knowing.
    const bool current = (m_Actor->getRigidBodyFlags() & physx::PxRigidDynamic::kRigidBodyKinematic) != 0;
    if (current == kinematic)
        return;
    m_Actor->setRigidBodyFlag(physx::PxRigidDynamic::kRigidBodyKinematic, kinematic);
    UpdateInterpolationNode();
    // The field already holds the new value here, which UpdateMassDistribution needs to choose
    // between its kinematic and dynamic paths.
    UpdateMassDistribution();
    // Read back so that the field shows what the kit accepted. The target bit goes, because it
    // belonged to the earlier state.
    m_IsKinematic = (m_Actor->getRigidBodyFlags() & physx::PxRigidDynamic::kRigidBodyKinematic) != 0 ? 1 : 0;
    m_KinematicTargetFlags &= ~1;
    if (m_IsKinematic == 0)
        WakeUp();
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (m_Actor != nullptr)
    {
        // A sleeping body would otherwise stay where it is although gravity now applies. Switching
        // gravity off wakes nothing.
        if (useGravity)
            WakeUp();
        m_Actor->setActorFlag(physx::PxRigidDynamic::kActorDisableGravity, !useGravity);
    }
    m_UseGravity = useGravity ? 1 : 0;
}

void Rigidbody::SetConstraints(int constraints)
{
    if (constraints == m_Constraints)
        return;
    // True when an axis is released: going from 6 to 4 leaves 2, so the body wakes and can move
    // along x. Freezing more axes does not wake it.
    if ((m_Constraints & ~constraints) != 0 && m_Actor != nullptr)
        WakeUp();
    m_Constraints = constraints;
    // Runs after the field is stored, because it applies the new freeze; for an automatic tensor
    // it also gives a released rotation axis its inertia back.
    UpdateMassDistribution();
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the applied mode, not the stored one, because loading can change the stored
    // mode before the shapes have heard of it.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    RefreshShapes();
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    // Reduced to 0 or 1 before comparing, as the applied copy is stored in that form.
    if (uint8_t(detect ? 1 : 0) == m_AppliedDetectCollisions)
        return;
    m_DetectCollisions = m_AppliedDetectCollisions = detect ? 1 : 0;
    RefreshShapes();
}

void Rigidbody::RefreshShapes()
{
    if (m_Actor == nullptr)
        return;
    // Each collider reads the body's new modes when it refreshes; the actor itself is kept.
    ForEachShapeOwner(*m_Actor,
        [](physx::PxShape&, Collider* owner)
        {
            if (owner != nullptr)
                owner->RefreshShape();
        });
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    m_AutomaticCenter = 0;
    if (m_Actor == nullptr)
        return;
    physx::PxTransform pose = m_Actor->getCMassLocalPose();
    pose.p = ToPxVec3(center);
    m_Actor->setCMassLocalPose(pose);
    // The inertia depends on the point it is taken about, so an automatic tensor is recomputed for
    // the new centre. The flag cleared above makes that pass keep the centre.
    UpdateMassDistribution();
}

// Turns only the axes along which the tensor's values are measured; the centre's position and the
// values themselves stay.
void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticTensor = 0;
    if (m_Actor == nullptr)
        return;
    physx::PxTransform pose = m_Actor->getCMassLocalPose();
    pose.q = ToPxQuat(rotation);
    m_Actor->setCMassLocalPose(pose);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_AutomaticTensor = 0;
    // The negated test also rejects NaN. A zero is refused here because EnforceConstraints uses it
    // to mark a frozen rotation axis.
    if (!(tensor.x > kMinInertia && tensor.y > kMinInertia && tensor.z > kMinInertia))
    {
        RADIR_LOG_ERROR_OBJECT("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToPxVec3(tensor));
}

// Read from the actor, not from the transform. Without an actor the getters here return zero
// vectors, and GetRotation the identity.
Vector3f Rigidbody::GetPosition() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getGlobalPose().p) : Vector3f(0.0f, 0.0f, 0.0f);
}

Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? ToQuaternionf(m_Actor->getGlobalPose().q) : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    // Frozen axes lose their part: with y frozen (bit 4), (1, 5, 2) becomes (1, 0, 2). The last
    // argument wakes a sleeping body.
    m_Actor->setLinearVelocity(ToPxVec3(WithoutFrozenAxes(velocity, m_Constraints, 2)), true);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor == nullptr)
        return;
    m_Actor->setAngularVelocity(ToPxVec3(WithoutFrozenAxes(velocity, m_Constraints, 16)), true);
}

// Moves the actor at once. The caller must have checked that there is one.
void Rigidbody::SetPose(const Vector3f& position, const Quaternionf& rotation, bool wake)
{
    m_Actor->setGlobalPose(physx::PxTransform(ToPxVec3(position), ToPxQuat(rotation)), wake);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
        return;
    if (m_IsKinematic != 0)
    {
        // The target is changed along with the pose, so that an earlier target does not pull the
        // body back in the next step. The bit is cleared since the move is complete.
        MovePosition(position);
        m_KinematicTargetFlags &= ~1;
    }
    else if (m_InterpolationNode != nullptr)
        m_InterpolationNode->reset = 1;
    SetPose(position, GetRotation(), true);
}

bool Rigidbody::CheckUnitRotation(const Quaternionf& rotation) const
{
    if (IsUnitQuaternion(rotation))
        return true;
    RADIR_LOG_ERROR_OBJECT("Rotation quaternions must be unit length.", GetInstanceID());
    return false;
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    // A rotation of wrong length is logged and leaves the body untouched.
    if (m_Actor == nullptr || !CheckUnitRotation(rotation))
        return;
    if (m_IsKinematic != 0)
    {
        MoveRotation(rotation);
        m_KinematicTargetFlags &= ~1;
    }
    else if (m_InterpolationNode != nullptr)
        m_InterpolationNode->reset = 1;
    // The position is read back from the actor, so only the rotation changes.
    SetPose(GetPosition(), rotation, true);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr || !IsInScene())
        return;
    physx::PxTransform target;
    // Starting from a pending target lets MovePosition and MoveRotation combine within one step:
    // the second call keeps what the first one set. Without a pending target the current pose
    // fills the other half.
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    target.p = ToPxVec3(position);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !IsInScene())
        return;
    physx::PxTransform target;
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    // Only the rotation is replaced; a position set by an earlier MovePosition stays in the
    // target.
    target.q = ToPxQuat(rotation);
    m_Actor->setKinematicTarget(target);
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->isSleeping();
}

void Rigidbody::WakeUp()
{
    // The kit allows waking only for a dynamic actor inside a scene. The actor's own flag is
    // tested, which is what the kit itself goes by.
    if (m_Actor != nullptr && (m_Actor->getRigidBodyFlags() & physx::PxRigidDynamic::kRigidBodyKinematic) == 0
        && m_Actor->getScene() != nullptr)
        m_Actor->wakeUp();
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // A zero force returns early, so it does not wake a sleeping body.
    if (m_Actor == nullptr || !IsInScene() || (force.x == 0.0f && force.y == 0.0f && force.z == 0.0f)
        || (m_Actor->getRigidBodyFlags() & physx::PxRigidDynamic::kRigidBodyKinematic) != 0)
        return;
    int kitMode = ConvertForceMode(mode);
    Vector3f value = force;
    // The kit only ever sees forces and impulses.
    if (kitMode == 3 || kitMode == 2)
    {
        // Both mass-independent modes are multiplied by the mass: a velocity change of 3 on a 2 kg
        // body becomes an impulse of 6, and an acceleration of 3 becomes a force of 6.
        value = force * m_Mass;
        kitMode = kitMode == 3 ? 0 : 1;
    }
    m_Actor->addForce(ToPxVec3(value), physx::PxForceMode(kitMode), true);
}

// A dynamic body takes root motion as velocity: horizontal from the motion, vertical blended with
// what gravity gave it by the gravity weight, the rest of gravity cancelled by a force.
void Rigidbody::ApplyRootMotion(RootMotionRecord& record)
{
    // The record is shared through its `handled` field: once it is set, the motion is not applied
    // a second time.
    if (m_Actor == nullptr || record.handled != 0)
        return;
    if (m_IsKinematic != 0)
    {
        // A kinematic body has no velocity to steer, so it is placed directly at the moved
        // position and the animated rotation.
        SetPosition(GetPosition() + record.deltaPosition);
        SetRotation(record.rootRotation);
        record.handled = 1;
        return;
    }
    const Quaternionf rotation = GetRotation();
    // For a unit quaternion the conjugate is the inverse. It takes world vectors into the body's
    // frame, where y is the vertical to blend.
    const Quaternionf inverse(-rotation.x, -rotation.y, -rotation.z, rotation.w);
    // The frame's displacement times the inverse frame time is a velocity: 0.1 over 0.02 seconds
    // is 5 per second.
    const Vector3f motion = record.deltaPosition * GetTimeManager().GetInvDeltaTime();
    const Vector3f localMotion = RotateVectorByQuat(inverse, motion);
    const Vector3f localCurrent = RotateVectorByQuat(inverse, GetVelocity());
    const float weight = record.gravityWeight;
    if ((m_Actor->getActorFlags() & physx::PxRigidDynamic::kActorDisableGravity) == 0)
    {
        const PhysicsManager* manager = GetPhysicsManager();
        const Vector3f gravity = manager != nullptr ? manager->m_Gravity : Vector3f(0.0f, -9.81f, 0.0f);
        AddForce(gravity * -(1.0f - weight), kForceModeForce);
    }
    // With weight 0.25, a current vertical speed of -4 and a motion of 2, the result is -1 + 1.5 =
    // 0.5. Weight 1 leaves the fall untouched, and weight 0 follows the animation.
    const Vector3f local(localMotion.x, weight * localCurrent.y + (1.0f - weight) * localMotion.y, localMotion.z);
    SetVelocity(RotateVectorByQuat(rotation, local));
    RotateTo(record.rootRotation);
    record.handled = 1;
}

// Gentler than SetRotation: a kinematic body only gets a target to turn to, and a dynamic one
// turns without resetting its interpolation node.
void Rigidbody::RotateTo(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !CheckUnitRotation(rotation))
        return;
    if (m_IsKinematic != 0)
    {
        MoveRotation(rotation);
        m_KinematicTargetFlags &= ~1;
        return;
    }
    SetPose(GetPosition(), rotation, true);
}

// Holds frozen axes at what the game object's transform says and removes motion along them.
// Positions are compared at the centre of mass, because that is the point whose linear velocity
// the kit stores.
void Rigidbody::EnforceConstraints()
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const physx::PxTransform centre = m_Actor->getCMassLocalPose();
    Vector3f position;
    Quaternionf rotation;
    GetGameObject().GetTransform()->GetPositionAndRotation(position, rotation);
    const physx::PxTransform pose = m_Actor->getGlobalPose();
    physx::PxVec3 velocity = m_Actor->getLinearVelocity();
    // The world position of the centre of mass if the actor stood exactly where the transform
    // does; `corrected` starts as where it really is.
    const physx::PxVec3 fromTransform = ToPxVec3(position) + ToPxQuat(rotation).rotate(centre.p);
    physx::PxVec3 corrected = pose.p + pose.q.rotate(centre.p);
    float* correctedAxes[3] = {&corrected.x, &corrected.y, &corrected.z};
    const float transformAxes[3] = {fromTransform.x, fromTransform.y, fromTransform.z};
    float* velocityAxes[3] = {&velocity.x, &velocity.y, &velocity.z};
    for (int axis = 0; axis < 3; ++axis)
    {
        // 2 << axis gives 2, 4 and 8 for x, y and z; a free axis keeps the actor's own position
        // and speed.
        if ((m_Constraints & (2 << axis)) == 0)
            continue;
        *correctedAxes[axis] = transformAxes[axis];
        *velocityAxes[axis] = 0.0f;
    }
    if (m_IsKinematic == 0)
        m_Actor->setLinearVelocity(velocity, false);
    if ((m_Constraints & kFreezeRotation) != 0)
    {
        // The tensor's axes are the actor's rotation combined with the centre pose's, so the
        // angular velocity is taken into that frame before single axes are cleared.
        const physx::PxQuat frame = pose.q * centre.q;
        const physx::PxQuat inverse(-frame.x, -frame.y, -frame.z, frame.w);
        physx::PxVec3 local = inverse.rotate(m_Actor->getAngularVelocity());
        physx::PxVec3 tensor = m_Actor->getMassSpaceInertiaTensor();
        float* localAxes[3] = {&local.x, &local.y, &local.z};
        float* tensorAxes[3] = {&tensor.x, &tensor.y, &tensor.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            // The kit treats zero inertia as infinite resistance, so the body no longer turns
            // about that axis. The bits are 16, 32 and 64.
            if ((m_Constraints & (16 << axis)) != 0 && *tensorAxes[axis] > 0.0f)
            {
                *tensorAxes[axis] = 0.0f;
                *localAxes[axis] = 0.0f;
            }
        }
        m_Actor->setMassSpaceInertiaTensor(tensor);
        // Turned back into world space, in which the kit keeps angular velocity.
        if (m_IsKinematic == 0)
            m_Actor->setAngularVelocity(frame.rotate(local), true);
    }
    const physx::PxVec3 offset = pose.q.rotate(centre.p);
    // The corrected point is the centre of mass, so its offset is taken off to get the actor's
    // origin. The rotation stays, and the body is not woken.
    m_Actor->setGlobalPose(physx::PxTransform(corrected - offset, pose.q), false);
}

void Rigidbody::TransformChanged(int mask)
{
    if (m_Actor == nullptr || GetGameObjectPtr() == nullptr)
        return;
    const PhysicsManager* manager = GetPhysicsManager();
    const bool kinematic = m_IsKinematic != 0;
    // With transform sync off, an awake dynamic body ignores the change and stays under the
    // simulation's control. Kinematic and sleeping bodies still follow.
    if (!kinematic && manager != nullptr && !manager->IsTransformSyncEnabled() && !m_Actor->isSleeping())
        return;
    const Transform& transform = *GetGameObject().GetTransform();
    physx::PxTransform pose = m_Actor->getGlobalPose();
    // Bit 1 stands for position and bit 2 for rotation; both together, or bit 8, take the whole
    // pose. A mask of 2 replaces only the rotation and keeps the actor's position.
    const bool full = ((mask & 3) == 3) || (mask & 8) != 0;
    if (full)
        pose = physx::PxTransform(ToPxVec3(transform.GetPosition()), ToPxQuat(transform.GetRotation()));
    else if ((mask & 2) != 0)
        pose.q = ToPxQuat(transform.GetRotation());
    else if ((mask & 1) != 0)
        pose.p = ToPxVec3(transform.GetPosition());
    else
        return;
    if (!kinematic)
    {
        // A dynamic body is teleported and woken, and its interpolation node is told to start over
        // from the new place.
        m_Actor->setGlobalPose(pose, true);
        if (m_InterpolationNode != nullptr)
            m_InterpolationNode->reset = 1;
        return;
    }
    // With bit 16 the pose is left alone and only the target below is set, so the body travels
    // there during the step.
    if ((mask & 16) == 0)
        m_Actor->setGlobalPose(pose, true);
    // A whole pose replaces any pending target. A partial change goes through MoveRotation or
    // MovePosition, which keep the target's other half.
    if (full)
    {
        if (IsInScene())
            m_Actor->setKinematicTarget(pose);
    }
    else if ((mask & 2) != 0)
        MoveRotation(ToQuaternionf(pose.q));
    else
        MovePosition(ToVector3f(pose.p));
    m_KinematicTargetFlags |= 1;
}

void Rigidbody::SupportedMessagesChanged(uint32_t mask)
{
    if (m_Actor == nullptr)
        return;
    // A script that starts hearing "OnTriggerStay" hears it from the next step on, also when the
    // mask arrives with a new actor or a collider joining the body.
    constexpr uint32_t kMessageInterestTriggerStay = 0x200;
    PhysicsManager* manager = GetPhysicsManager();
    if ((mask & kMessageInterestTriggerStay) != 0 && manager != nullptr)
        manager->PromoteTriggerPairsForStay(*this);
    // Bit 1 wins over bit 2, so a mask of 3 asks for stay reports. With neither bit set the report
    // part becomes zero.
    const uint32_t report = (mask & 1) != 0 ? kReportStay : ((mask & 2) != 0 ? kReportEnterExit : 0u);
    ForEachShapeOwner(*m_Actor,
        [report](physx::PxShape& shape, Collider*)
        {
            physx::PxFilterData data = shape.getSimulationFilterData();
            // The low byte is kept and the rest replaced: 0x21405 becomes 0x21C05 when stay
            // reports are wanted.
            data.word0 = (data.word0 & 0xFFu) | report;
            shape.setSimulationFilterData(data);
        });
}

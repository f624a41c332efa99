/*
 * Holds the 3D physics settings and runs physics for the player loop. InitializeClass starts the
 * kit and installs hooks, which look up the loaded manager on every call. FixedUpdate records old
 * poses, steps the scene, writes the new poses to the transforms and then delivers the step's
 * reports. Between steps Interpolate moves transforms for display only, and
 * ResetInterpolatedTransforms puts the simulated poses back before the next step. Both pose
 * writers switch the transform-sync flag off, so that bodies do not take their own results for
 * outside changes. Most operations return early without an SDK.
 */
#include "Runtime/Physics3D/PhysicsManager.h"

#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics3D/Collider.h"
#include "Runtime/Physics3D/CompletionTask.h"
#include "Runtime/Physics3D/PhysXRaycast.h"
#include "Runtime/Physics3D/PhysicMaterial.h"
#include "Runtime/Physics3D/PhysicsKitStartup.h"
#include "Runtime/Physics3D/PhysicsMath3D.h"
#include "Runtime/Physics3D/Rigidbody.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cmath>
#include <cstdio>

RADIR_IMPLEMENT_OBJECT_CLASS(PhysicsManager)
// Registered by no module here; tests register it to make physic materials in code.
RADIR_IMPLEMENT_OBJECT_CLASS(PhysicMaterial)
RADIR_IMPLEMENT_RUN_TRANSFER(PhysicsManager)

namespace
{
constexpr uint32_t kMessageInterestVelocityChange = 0x20;

// The hooks are installed before a manager is loaded, so each one tests for null and does nothing
// until then.
void FixedUpdateHook()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->FixedUpdate();
}

void InterpolationHook()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->Interpolate();
}

void FirstFixedStepHook()
{
    if (PhysicsManager* manager = GetPhysicsManager())
        manager->ResetInterpolatedTransforms();
}

void LateClothHook()
{
    if (PhysicsManager* manager = GetPhysicsManager())
    {
        // The order matters: the upload needs the results of this frame's cloth pass.
        manager->UpdateCloth();
        manager->FinishClothSkinning();
    }
}

void PausedFrameHook()
{
    GetPhysicsManager();
}

// Null for a body without a game object; callers skip such bodies.
Transform* TransformOf(Rigidbody& body)
{
    return body.GetGameObjectPtr() != nullptr ? body.GetGameObject().GetTransform() : nullptr;
}
} // namespace

void PhysicMaterial::ApplyToKitMaterial(physx::PxMaterial& material) const
{
    material.setDynamicFriction(m_DynamicFriction);
    material.setStaticFriction(m_StaticFriction);
    // Only the bounciness is limited to 0..1: 1.5 becomes 1 and -0.2 becomes 0. Both frictions
    // pass through as they are.
    material.setRestitution(m_Bounciness < 0.0f ? 0.0f : (m_Bounciness > 1.0f ? 1.0f : m_Bounciness));
    material.setFrictionCombineMode(m_FrictionCombine);
    material.setRestitutionCombineMode(m_BounceCombine);
}

PhysicsManager* GetPhysicsManager()
{
    return static_cast<PhysicsManager*>(GetGameManagerPtr(kPhysicsManagerSlot));
}

PhysicsManager::PhysicsManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
    // All bits set means that every layer collides with every other. It is filled before the SDK
    // test, so the matrix has its 32 rows even without the kit.
    m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
    if (GetPhysicsSDK() == nullptr)
        return;
    ApplyDefaultMaterial();
    GetPhysicsScene()->setSimulationEventCallback(nullptr);
    GetPhysicsScene()->setSimulationEventCallback(this, 0);
    Object::ListDerivedClasses(Collider::kClassID, m_ColliderClasses, true);
    m_RigidbodyClassPresent = Object::GetClassInfo(Rigidbody::kClassID) != nullptr ? 1 : 0;
}

PhysicsManager::~PhysicsManager()
{
    // The points are released by hand, for records that were never delivered.
    for (ContactPairRecord& record : m_ContactRecords)
        record.FreePoints();
}

void PhysicsManager::InitializeClass()
{
    // Registered before the kit starts, so that data stored under the old spelling still loads
    // when the kit is missing.
    TypeTreeReadTransfer::RegisterFieldRename("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // A missing kit stops 3D physics here; every operation then takes its no-SDK path.
    if (!StartPhysicsKit())
        return;
    CreatePhysXRaycast();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsFixedUpdate = &FixedUpdateHook;
    hooks.PhysicsInterpolation = &InterpolationHook;
    hooks.PhysicsTimeStopped = &PausedFrameHook;
    hooks.PhysicsFirstFixedStep = &FirstFixedStepHook;
    hooks.PhysicsBeforeRendering = &LateClothHook;
    GetGlobalCallbacks().earlierScenesUnloadedForSingleLoad.Register(&PhysicsManager::ResetSceneAfterUnload);
}

// The callback and the hooks go before the kit, so the player loop can no longer enter physics
// code while its objects are being released.
void PhysicsManager::CleanupClass()
{
    GetGlobalCallbacks().earlierScenesUnloadedForSingleLoad.Unregister(&PhysicsManager::ResetSceneAfterUnload);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsFixedUpdate = nullptr;
    hooks.PhysicsInterpolation = nullptr;
    hooks.PhysicsTimeStopped = nullptr;
    hooks.PhysicsFirstFixedStep = nullptr;
    hooks.PhysicsBeforeRendering = nullptr;
    DestroyPhysXRaycast();
    StopPhysicsKit();
}

// Replaces the main scene after a single-scene load, but only when it is empty. If actors survived
// the load, the scene stays and only the trigger pairs are dropped.
void PhysicsManager::ResetSceneAfterUnload()
{
    physx::PxScene* scene = GetPhysicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManager();
    // Pairs met before the load end with it, also where the kept scene still holds both sides.
    if (manager != nullptr)
        manager->ClearTriggerPairs();
    // Waits for a running step to end; the scene must not be counted or released during one.
    scene->fetchResults(true);
    if (scene->getNbActors(2) != 0 || scene->getNbActors(1) != 0)
        return;
    dynamic_array<Object*> materials(kMemTempAlloc);
    // The materials are collected here because they lose their kit materials; the same objects go
    // through OnAfterLoad once the new scene stands.
    ReleasePhysicMaterials(&materials);
    scene->setSimulationEventCallback(nullptr);
    ReleasePhysicsScene();
    // Start-up makes its scene with adaptive force off, before any settings are loaded. The loaded
    // m_EnableAdaptiveForce takes effect here, when a scene is made anew.
    CreatePhysicsScene(manager != nullptr && manager->m_EnableAdaptiveForce != 0);
    if (GetPhysicsScene() == nullptr)
        return;
    GetPhysicsScene()->setSimulationEventCallback(nullptr);
    for (Object* material : materials)
        material->OnAfterLoad(kAwakeDefault);
    if (manager == nullptr)
        return;
    GetPhysicsScene()->setSimulationEventCallback(manager, 0);
    // CreatePhysicsScene has put back the start gravity and the start values of the default
    // material (friction 1, restitution 0.01). This pushes the manager's own settings over them.
    manager->OnAfterLoad(kAwakeDefault);
}

// Empties the lists that link to bodies and colliders, so that nothing reaches them through a
// dying manager.
void PhysicsManager::CleanupBeforeDestroy()
{
    m_PendingShapeErrors.clear();
    m_InterpolationList.clear();
    ClearTriggerPairs();
    for (List<Rigidbody>& bucket : m_DepthBuckets)
        bucket.clear();
    // Only removes itself: a callback that belongs to another manager stays.
    if (GetPhysicsScene() != nullptr && GetPhysicsScene()->getSimulationEventCallback() == this)
        GetPhysicsScene()->setSimulationEventCallback(nullptr);
    Super::CleanupBeforeDestroy();
}

// Asks the SDK for its first material and changes it in place, so shapes that already use it
// follow. This relies on CreatePhysicsScene making the default material before all others.
void PhysicsManager::ApplyDefaultMaterial()
{
    physx::PxPhysics* sdk = GetPhysicsSDK();
    physx::PxMaterial* material = nullptr;
    if (sdk == nullptr || sdk->getMaterials(&material, 1, 0) == 0)
        return;
    if (const PhysicMaterial* asset = m_DefaultMaterial)
    {
        asset->ApplyToKitMaterial(*material);
        return;
    }
    // Used when the project names no default material.
    material->setDynamicFriction(0.6f);
    material->setStaticFriction(0.6f);
    material->setRestitution(0.0f);
}

// Carries the loaded settings into the live scene. Without an SDK or a scene the values just stay
// in the members, to be applied by a later call.
void PhysicsManager::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    physx::PxScene* scene = GetPhysicsScene();
    if (GetPhysicsSDK() == nullptr || scene == nullptr)
        return;
    scene->setGravity(physx::PxVec3(m_Gravity.x, m_Gravity.y, m_Gravity.z));
    scene->setBounceThresholdVelocity(m_BounceThreshold);
    // Skipped while the manager's slot is still empty.
    if (GetPhysicsManager() != nullptr)
        ApplyDefaultMaterial();
}

void PhysicsManager::Reset()
{
    Super::Reset();
    ClearTriggerPairs();
    if (GetPhysicsSDK() == nullptr)
        return;
    m_Gravity = Vector3f(0.0f, -9.81f, 0.0f);
    m_BounceThreshold = 2.0f;
    CompleteLayerMatrix();
    m_SolverIterationCount = 6;
}

// Adds missing rows and keeps those present: with 10 rows loaded, rows 10 to 31 are set to collide
// with everything. GetIgnoreLayerCollision depends on this, since it checks the layer numbers but
// not the size of the matrix.
void PhysicsManager::CompleteLayerMatrix()
{
    if (m_LayerCollisionMatrix.size() < size_t(kLayerCount))
        m_LayerCollisionMatrix.resize_initialized(kLayerCount, 0xFFFFFFFFu);
}

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (GetPhysicsSDK() == nullptr)
        return;
    // Zero, negative values and NaN all fail this test; the old offset then stays and the error is
    // logged.
    if (offset > 0.0f)
    {
        m_DefaultContactOffset = offset;
        return;
    }
    RADIR_LOG_ERROR("The default contact offset must be greater than zero");
}

void PhysicsManager::SetIterationCountFromLoad(int32_t iterations)
{
    if (GetPhysicsSDK() == nullptr)
        return;
    // Keeps the count within 1..100: 0 becomes 1 and 250 becomes 100.
    m_SolverIterationCount = iterations <= 0 ? 1 : (iterations > 100 ? 100 : iterations);
}

// Last step of a reading Transfer. The three values arrive as locals, not written straight to the
// members, so that stored data passes the same checks as values set in code.
template<class TransferFunction>
void PhysicsManager::ApplyLoadedSettings(
    TransferFunction& /*transfer*/, float sleepThreshold, float contactOffset, int32_t iterations)
{
    if (GetPhysicsSDK() != nullptr)
        m_SleepThreshold = sleepThreshold;
    // An unchanged offset skips the setter. A stored 0 goes through it, logs the error and leaves
    // the present offset.
    if (contactOffset != m_DefaultContactOffset)
        SetDefaultContactOffset(contactOffset);
    SetIterationCountFromLoad(iterations);
    CompleteLayerMatrix();
}

// Out-of-range layers are reported and count as not ignored, so they collide.
bool PhysicsManager::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "layer numbers must be between 0 and %d", kLayerCount - 1);
        RADIR_LOG_ERROR(message);
        return false;
    }
    // One row per layer, one bit per partner, where a set bit means that they collide. With row 8
    // at 0xFFFFFDFF bit 9 is clear, so layers 8 and 9 ignore each other. Only layerA's row is
    // read; the answer is the same both ways only if the matrix is symmetric.
    return (m_LayerCollisionMatrix[size_t(layerA)] & (1u << layerB)) == 0;
}

void PhysicsManager::AddRigidbodyAtDepth(int depth, ListNode<Rigidbody>& node)
{
    int bucket = depth;
    // Depth 62 still has a bucket to itself; 63 and 70 both log the error and land in bucket 63,
    // where parents are no longer sure to come before children.
    if (depth >= kDepthBucketCount - 1)
    {
        RADIR_LOG_ERROR("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        bucket = kDepthBucketCount - 1;
    }
    // A node sits in one list at a time, so a body whose depth changed leaves its old bucket
    // first.
    node.RemoveFromList();
    m_DepthBuckets[bucket].push_back(node);
}

// A plain switch, not a counter: nested off/on pairs would turn it back on at the inner end. Each
// writer must switch it on again when done.
void PhysicsManager::SetTransformMessageEnabled(bool enabled)
{
    // The collider classes' handlers read this flag (the dispatch table is fixed after start-up).
    m_TransformSync = enabled ? 1 : 0;
}

// The collider is kept as a bare pointer until the next report, which reads its path and instance
// ID; it must live that long.
void PhysicsManager::AddPendingShapeError(const char* message, Collider& collider)
{
    m_PendingShapeErrors.push_back(PendingShapeError {CoreString(message), &collider});
}

// "<message> Scene hierarchy path \"A/B\"", the path left out when it is empty. The mesh detail
// of mesh colliders never applies: no mesh collider class is registered.
void PhysicsManager::ReportPendingShapeErrors()
{
    for (const PendingShapeError& error : m_PendingShapeErrors)
    {
        const CoreString path = GetHierarchyPath(error.collider);
        CoreString text = error.message;
        text += " ";
        if (!path.empty())
        {
            text += "Scene hierarchy path \"";
            text += path;
            text += "\"";
        }
        RADIR_LOG_ERROR_OBJECT(text.c_str(), error.collider->GetInstanceID());
    }
    m_PendingShapeErrors.clear();
}

// The order is fixed: old poses are saved before the step, new ones written after it, and the
// reports come last, when scripts can see the final transforms.
void PhysicsManager::FixedUpdate()
{
    const float dt = GetTimeManager().GetFixedDeltaTime();
    // Stands before the SDK test, so queued errors are reported even without a kit.
    ReportPendingShapeErrors();
    if (GetPhysicsSDK() == nullptr || GetPhysicsScene() == nullptr)
        return;
    for (ListNode<RigidbodyInterpolationNode>* n = m_InterpolationList.First(); n != m_InterpolationList.End();
         n = n->GetNext())
    {
        RigidbodyInterpolationNode& record = *n->GetOwner();
        // From now on the record holds a pose taken before a step. Interpolate skips records whose
        // reset flag is still set, so a body without a saved pose is not blended from a
        // meaningless one.
        record.reset = 0;
        // Mode 1 blends between two steps and is the one that needs the old pose; mode 2 works
        // from the velocity alone.
        if (record.body->m_Interpolate == 1)
        {
            record.previousPosition = record.body->GetPosition();
            record.previousRotation = record.body->GetRotation();
        }
    }
    VehicleWheelUpdate(dt);
    StepMainScene(dt);
    SetTransformMessageEnabled(false);
    WriteBackPoses();
    // On again before the reports go out, so that transforms moved by scripts in their callbacks
    // do reach the bodies.
    SetTransformMessageEnabled(true);
    DeliverStepReports();
}

void PhysicsManager::StepMainScene(float dt)
{
    physx::PxScene& scene = *GetPhysicsScene();
    RunSceneStep(scene, GetMainSceneCompletionTask(), dt);
    // Blocks until the results are in. The kit also calls its contact and trigger callbacks from
    // here, so the reports are complete before FixedUpdate goes on.
    scene.fetchResults(true);
}

// The completion task must be prepared before simulate receives it. Dropping the reference held
// here lets the task run once the kit has finished; without that, the wait below would not end.
void PhysicsManager::RunSceneStep(physx::PxScene& scene, CompletionTask& completion, float dt)
{
    completion.Prepare(scene);
    scene.simulate(dt, &completion, nullptr, 0, true);
    completion.removeReference();
    completion.WaitHelping();
}

void PhysicsManager::WriteBackPoses()
{
    // Buckets run from shallow to deep. A parent's write carries its children along, so each
    // child's own world pose has to be written after it.
    for (List<Rigidbody>& bucket : m_DepthBuckets)
    {
        for (ListNode<Rigidbody>* node = bucket.First(); node != bucket.End(); node = node->GetNext())
        {
            Rigidbody& body = *node->GetOwner();
            physx::PxRigidDynamic* actor = body.GetActor();
            // A sleeping body has not moved, so its transform is already right.
            if (actor == nullptr || actor->isSleeping())
                continue;
            // Done before the pose is read below, so that the transform receives the corrected
            // one.
            if (body.m_Constraints != 0)
                body.EnforceConstraints();
            // These bodies keep their transform and send no velocity message, but their
            // constraints have been enforced.
            if ((body.m_KinematicTargetFlags & 1) != 0)
                continue;
            Transform* transform = TransformOf(body);
            if (transform == nullptr)
                continue;
            const physx::PxTransform pose = actor->getGlobalPose();
            transform->SetPositionAndRotation(ToVector3f(pose.p), ToQuaternionf(pose.q));
            Radir::GameObject& gameObject = body.GetGameObject();
            // The velocity is fetched and sent only if something on the object listens. Receivers
            // get a pointer to a local, valid during the dispatch only.
            if ((gameObject.GetMessageInterest() & kMessageInterestVelocityChange) != 0)
            {
                Vector3f velocity = ToVector3f(actor->getLinearVelocity());
                MessageArgument argument = MessageArgument::Pointer(kMessageParameterVelocityChange, &velocity);
                gameObject.DispatchMessage(kDidVelocityChange, argument);
            }
        }
    }
}

// Moves transforms for display and leaves the kit's actors alone. Besides the sync flag it clears
// a second one, which the rigid-body class reads, and sets both again at the end.
void PhysicsManager::Interpolate()
{
    if (m_RigidbodyClassPresent == 0)
        return;
    SetTransformMessageEnabled(false);
    m_RigidbodyTransformMessages = 0;
    const TimeManager& time = GetTimeManager();
    // Time since the last fixed step: with fixed time 1.00, current time 1.015 and a step of 0.02,
    // t is 0.015 and the factor 0.75.
    const float t = float(time.GetCurTime()) - float(time.GetFixedTime());
    float factor = t / time.GetFixedDeltaTime();
    // The limit applies to blending, which thus never leaves the span between two poses.
    // Extrapolation uses t as it is.
    factor = factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
    for (ListNode<RigidbodyInterpolationNode>* n = m_InterpolationList.First(); n != m_InterpolationList.End();
         n = n->GetNext())
    {
        RigidbodyInterpolationNode& record = *n->GetOwner();
        Rigidbody& body = *record.body;
        physx::PxRigidDynamic* actor = body.GetActor();
        Transform* transform = TransformOf(body);
        // Sleeping bodies and those not yet stepped keep the transform they have.
        if (record.reset != 0 || actor == nullptr || actor->isSleeping() || transform == nullptr)
            continue;
        const physx::PxTransform pose = actor->getGlobalPose();
        Vector3f position;
        Quaternionf rotation;
        if (body.m_Interpolate == 1)
        {
            // Shows the body up to one step late: from 2.0 to 4.0 with factor 0.75 gives 3.5.
            position = ToVector3f(pose.p) * factor + record.previousPosition * (1.0f - factor);
            rotation = Slerp(record.previousRotation, ToQuaternionf(pose.q), factor);
        }
        else if (body.m_Interpolate == 2)
        {
            // Runs ahead of the last step instead: position 4.0 with velocity 10 and t 0.015 gives
            // 4.15. A body that hits something in the next step will have been drawn too far.
            position = ToVector3f(pose.p) + ToVector3f(actor->getLinearVelocity()) * t;
            rotation = ExtrapolationRotation(ToVector3f(actor->getAngularVelocity()), t) * ToQuaternionf(pose.q);
        }
        else
            continue;
        transform->SetPositionAndRotation(position, rotation);
    }
    SetTransformMessageEnabled(true);
    m_RigidbodyTransformMessages = 1;
}

// Undoes the display poses before a frame's first fixed step, so that the step and the scripts
// around it start from the simulated ones.
void PhysicsManager::ResetInterpolatedTransforms()
{
    for (ListNode<RigidbodyInterpolationNode>* n = m_InterpolationList.First(); n != m_InterpolationList.End();
         n = n->GetNext())
    {
        Rigidbody& body = *n->GetOwner()->body;
        physx::PxRigidDynamic* actor = body.GetActor();
        Transform* transform = TransformOf(body);
        if (actor == nullptr || actor->isSleeping() || transform == nullptr)
            continue;
        const physx::PxTransform pose = actor->getGlobalPose();
        // The silent setter is used because the sync flag is on here; an announced change would be
        // taken for a move made from outside.
        transform->SetPositionAndRotationSilently(ToVector3f(pose.p), ToQuaternionf(pose.q));
    }
}

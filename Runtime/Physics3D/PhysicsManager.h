#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/ListNode.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Physics3D/ContactReports.h"
#include "Runtime/Physics3D/PhysicMaterial.h"
#include "Runtime/Physics3D/PhysicsQueryBuffers.h"
#include "Runtime/Physics3D/RigidbodyInterpolationNode.h"
#include "Runtime/Player/QualitySetting.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

namespace physx
{
class PxScene;
}
class Collider;
class CompletionTask;
class Rigidbody;
class SkinnedMeshRenderer;

// The project's 3D physics settings (global manager slot 9) and the physics work of the player
// loop: the fixed step with its write-back of poses (parents first: 64 buckets by hierarchy
// depth, the last taking every deeper body), the per-frame interpolation and the restoring of
// simulated poses before a frame's first fixed step. Its class initializer starts the kit.
//
// While it writes poses the transform-sync flag is off: bodies and colliders read it and ignore
// their "OnTransformChanged" (the dispatch table is fixed after start-up).
//
// Threads: main thread; the kit's filter reads the layer matrix from its workers during a step.
class PhysicsManager : public GlobalGameManager, public physx::PxSimulationEventCallback
{
    RADIR_OBJECT_CLASS(PhysicsManager, GlobalGameManager, 55)

public:
    static constexpr int kClassVersion = 2;
    static constexpr int kLayerCount = 32;
    static constexpr int kDepthBucketCount = 64;

    PhysicsManager(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicsManager() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    RADIR_DECLARE_RUN_TRANSFER

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();
    static void ResetSceneAfterUnload();

    float GetSleepThreshold() const { return m_SleepThreshold; }
    void SetDefaultContactOffset(float offset);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void AddRigidbodyAtDepth(int depth, ListNode<Rigidbody>& node);
    void SetTransformMessageEnabled(bool enabled);
    bool IsTransformSyncEnabled() const { return m_TransformSync != 0; }
    // Off while interpolation writes poses: the rigid-body class then ignores "OnTransformChanged".
    bool AreRigidbodyTransformMessagesEnabled() const { return m_RigidbodyTransformMessages != 0; }
    void ApplyDefaultMaterial();

    // A kit error about a collider's shape, reported at the start of the next fixed step. The kit
    // stand-in never raises one.
    void AddPendingShapeError(const char* message, Collider& collider);

    // The kit's step reports, copied for delivery after the write-back.
    void onConstraintBreak(physx::PxConstraintInfo* constraints, uint32_t count) override
    {
        OnConstraintBreak(constraints, count);
    }
    void onContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, uint32_t count) override
    {
        OnContact(header, pairs, count);
    }
    void onTrigger(physx::PxTriggerPair* pairs, uint32_t count) override { OnTrigger(pairs, count); }
    void OnConstraintBreak(const physx::PxConstraintInfo* constraints, uint32_t count);
    void OnContact(const physx::PxContactPairHeader& header, const physx::PxContactPair* pairs, uint32_t count);
    void OnTrigger(const physx::PxTriggerPair* pairs, uint32_t count);

    // Delivery, in this order, while immediate destruction is forbidden; then the purge.
    void ProcessTriggerEvents();
    void SendTriggerStay();
    void SendCollisionMessages();
    void ProcessJointBreaks();
    void PurgeTriggerPairs();

    void PromoteTriggerPairsForStay(const Rigidbody& body);
    void ForgetTriggerPairs(const Rigidbody& body);
    // A collider about to be freed: its trigger pairs and undelivered reports go with it.
    void ForgetCollider(const Collider& collider);

    using TriggerPairSet = std::map<TriggerPairKey, TriggerPairEntry>;
    const TriggerPairSet& GetStayPairs() const { return m_StayPairs; }
    const TriggerPairSet& GetQuietPairs() const { return m_QuietPairs; }

    bool Raycast(
        const Ray& ray, RaycastHit& hit, int32_t layerMask, QueryTriggerInteraction interaction, float maxDistance)
    {
        return m_QueryBuffers.RaycastClosest(ray, hit, layerMask, interaction, maxDistance);
    }
    const dynamic_array<RaycastHit>& RaycastAll(
        const Ray& ray, int32_t layerMask, QueryTriggerInteraction interaction, float maxDistance)
    {
        return m_QueryBuffers.RaycastAll(ray, layerMask, interaction, maxDistance);
    }

    void FixedUpdate();
    void Interpolate();
    void ResetInterpolatedTransforms();
    // The late cloth hook: the cloth pass of the skinned meshes and the cloth scene's step (or,
    // once the cloth scene holds no cloth, its release), then the upload of the skinned results.
    void UpdateCloth();
    void FinishClothSkinning();
    void SimulateClothScene();
    const dynamic_array<SkinnedMeshRenderer*>& GetClothSkinningList() const { return m_ClothSkinningList; }

    List<RigidbodyInterpolationNode>& GetInterpolationList() { return m_InterpolationList; }
    const List<Rigidbody>& GetDepthBucket(int index) const { return m_DepthBuckets[index]; }
    const dynamic_array<int>& GetColliderClasses() const { return m_ColliderClasses; }

    Vector3f m_Gravity {0.0f, -9.81f, 0.0f};
    float m_SleepThreshold = 0.005f;
    float m_DefaultContactOffset = 0.01f;
    float m_BounceThreshold = 2.0f;
    uint8_t m_QueriesHitTriggers = 1;
    uint8_t m_EnableAdaptiveForce = 0;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    int32_t m_SolverIterationCount = 6;
    dynamic_array<uint32_t> m_LayerCollisionMatrix = dynamic_array<uint32_t>(kMemPhysics);

private:
    template<class TransferFunction>
    void ApplyLoadedSettings(TransferFunction& transfer, float sleepThreshold, float contactOffset, int32_t iterations);
    void ReportPendingShapeErrors();
    void DeliverStepReports();
    void ClearTriggerPairs();
    static void MarkRemoved(TriggerPairSet& set, dynamic_array<TriggerPairKey>& eraseList, const TriggerPairKey& key,
        TriggerPairEntry* found);
    static void ForgetPairsWhere(TriggerPairSet& set, dynamic_array<TriggerPairKey>& eraseList,
        const std::function<bool(const TriggerPairEntry&)>& matches);
    void StepMainScene(float dt);
    // Simulate with the completion task, the main thread helping until it has run.
    static void RunSceneStep(physx::PxScene& scene, CompletionTask& completion, float dt);
    void WriteBackPoses();
    void SetIterationCountFromLoad(int32_t iterations);
    // A short matrix from old or damaged data collides everywhere it does not say otherwise.
    void CompleteLayerMatrix();

    uint8_t m_TransformSync = 1;
    uint8_t m_RigidbodyTransformMessages = 1;
    uint8_t m_RigidbodyClassPresent = 0;
    dynamic_array<int> m_ColliderClasses = dynamic_array<int>(kMemPhysics);
    List<RigidbodyInterpolationNode> m_InterpolationList;
    struct PendingShapeError
    {
        CoreString message;
        Collider* collider;
    };
    dynamic_array<PendingShapeError> m_PendingShapeErrors = dynamic_array<PendingShapeError>(kMemPhysics);
    List<Rigidbody> m_DepthBuckets[kDepthBucketCount];

    PhysicsQueryBuffers m_QueryBuffers;
    std::vector<TriggerEventRecord> m_TriggerEvents;
    std::vector<ContactPairRecord> m_ContactRecords;
    dynamic_array<int32_t> m_BrokenJoints = dynamic_array<int32_t>(kMemPhysics);
    TriggerPairSet m_StayPairs;
    dynamic_array<TriggerPairKey> m_StayEraseList = dynamic_array<TriggerPairKey>(kMemPhysics);
    TriggerPairSet m_QuietPairs;
    dynamic_array<TriggerPairKey> m_QuietEraseList = dynamic_array<TriggerPairKey>(kMemPhysics);
    // Nothing sets the fence yet; the upload waits for it when one is set.
    JobWaitHandle m_ClothSkinningFence;
    dynamic_array<SkinnedMeshRenderer*> m_ClothSkinningList = dynamic_array<SkinnedMeshRenderer*>(kMemDynamicArray);
};

// Null before the manager is loaded.
PhysicsManager* GetPhysicsManager();

template<class TransferFunction> void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    Vector3fTransferProxy gravity {m_Gravity};
    transfer.Transfer(gravity, "m_Gravity", 2048 | 0x200000);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", 2048);
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold", 2048);
    float sleepThreshold = m_SleepThreshold;
    float contactOffset = m_DefaultContactOffset;
    int32_t iterations = m_SolverIterationCount;
    transfer.Transfer(sleepThreshold, "m_SleepThreshold");
    transfer.Transfer(contactOffset, "m_DefaultContactOffset");
    transfer.Transfer(iterations, "m_SolverIterationCount");
    bool hitTriggers = m_QueriesHitTriggers != 0;
    bool adaptiveForce = m_EnableAdaptiveForce != 0;
    transfer.Transfer(hitTriggers, "m_QueriesHitTriggers");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Version 1 named the query flag after ray casts.
        if (transfer.IsStoredVersionAtMost(1))
            ReadStoredFieldIfPresent(transfer, hitTriggers, "m_RaycastsHitTriggers");
    }
    transfer.Transfer(adaptiveForce, "m_EnableAdaptiveForce");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
    if constexpr (TransferFunction::kIsReading)
    {
        m_QueriesHitTriggers = hitTriggers ? 1 : 0;
        m_EnableAdaptiveForce = adaptiveForce ? 1 : 0;
        ApplyLoadedSettings(transfer, sleepThreshold, contactOffset, iterations);
    }
}

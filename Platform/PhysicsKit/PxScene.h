#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"
#include "Platform/PhysicsKit/PxMath.h"
#include "Platform/PhysicsKit/PxQueryTree.h"
#include "Platform/PhysicsKit/PxSceneQuery.h"
#include "Platform/PhysicsKit/PxSimulationEvents.h"
#include "Platform/PhysicsKit/PxTask.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace physx
{
class PxBatchQuery;
class PxCloth;
class PxPhysics;
struct PxBatchQueryDesc;
class PxRigidActor;
class PxRigidDynamic;

constexpr uint32_t kPxSceneEnableCcd = 4;
constexpr uint32_t kPxSceneAdaptiveForce = 16;

struct PxSceneDesc
{
    PxVec3 gravity;
    PxSimulationEventCallback* simulationEventCallback = nullptr;
    const void* filterShaderData = nullptr;
    uint32_t filterShaderDataSize = 0;
    PxSimulationFilterShader filterShader = nullptr;
    int broadPhaseType = 0;
    float meshContactMargin = 0.0f;
    int frictionType = 0;
    float contactCorrelationDistance = 0.0f;
    float bounceThresholdVelocity = 0.0f;
    float frictionOffsetThreshold = 0.0f;
    uint32_t flags = 0;
    PxCpuDispatcher* cpuDispatcher = nullptr;
    int staticStructure = 0;
    int dynamicStructure = 0;
    uint32_t dynamicTreeRebuildRateHint = 0;
    void* userData = nullptr;
    uint32_t solverBatchSize = 0;
    uint32_t nbContactDataBlocks = 0;
    uint32_t maxNbContactDataBlocks = 0;
    uint32_t contactReportStreamBufferSize = 0;
    uint32_t ccdMaxPasses = 0;
    float wakeCounterResetValue = 0.4f;
};

// A scene: its actors and the step. simulate() splits the awake dynamic actors into chunks, one
// light task each, handed to the dispatcher; each chunk holds a reference on the caller's
// completion task, so that task runs once every chunk is done. fetchResults() ends the step.
class PxScene
{
public:
    PxScene(PxPhysics& physics, const PxSceneDesc& desc);
    ~PxScene();

    const PxSceneDesc& getDesc() const { return m_Desc; }
    uint32_t getFlags() const { return m_Desc.flags; }
    void setGravity(const PxVec3& gravity) { m_Desc.gravity = gravity; }
    PxVec3 getGravity() const { return m_Desc.gravity; }
    void setBounceThresholdVelocity(float value) { m_Desc.bounceThresholdVelocity = value; }
    float getBounceThresholdVelocity() const { return m_Desc.bounceThresholdVelocity; }
    float getWakeCounterResetValue() const { return m_Desc.wakeCounterResetValue; }
    PxSimulationFilterShader getFilterShader() const { return m_Desc.filterShader; }
    void setSimulationEventCallback(PxSimulationEventCallback* callback, int client = 0);
    PxSimulationEventCallback* getSimulationEventCallback() const { return m_Desc.simulationEventCallback; }
    PxTaskManager* getTaskManager() { return &m_TaskManager; }

    void addActor(PxRigidActor& actor);
    void removeActor(PxRigidActor& actor, bool wakeOnLostTouch = true);
    // Cloths step on their own task each, after the bodies' chunks are handed out.
    void addActor(PxCloth& cloth);
    void removeActor(PxCloth& cloth);
    // selection: bit 0 statics, bit 1 dynamics, bit 5 (kPxActorTypeCloth) cloths.
    uint32_t getNbActors(uint32_t selection) const;
    // The cloths in the order they joined, at most `size` from `start`.
    uint32_t getCloths(PxCloth** buffer, uint32_t size, uint32_t start = 0) const;

    void simulate(float dt, PxBaseTask* completion = nullptr, void* scratch = nullptr, uint32_t scratchSize = 0,
        bool controlSimulation = true);
    // Casts the ray (unit direction) against the query shapes of the selected actors whose bounds
    // it meets, in the order they joined the scene. Touches beyond the buffer go to processTouches
    // in full batches and the rest when the cast ends; a blocking hit shortens the ray.
    bool raycast(const PxVec3& origin, const PxVec3& direction, float distance, PxRaycastCallback& hits,
        uint32_t hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter) const;
    // The query shapes of the selected actors whose world bounds overlap those of the geometry at
    // the pose (the stand-in tests bounds only), in the order they joined, through the pre-filter.
    // A block ends the query; touches go out as the ray cast's do.
    bool overlap(const PxGeometryHolder& geometry, const PxTransform& pose, PxOverlapCallback& hits,
        const PxQueryFilterData& filterData, PxQueryFilterCallback* filter) const;
    // Hands the reports queued since the last fetch to the simulation-event callback: broken
    // constraints, then contacts, then triggers.
    bool fetchResults(bool block = false);
    // A batch of ray casts over this scene; it casts only while the scene lives.
    PxBatchQuery* createBatchQuery(const PxBatchQueryDesc& desc);
    PxPhysics& getPhysics() const { return m_Physics; }
    // The stand-in finds no touches itself: whoever plays the narrow phase queues what the next
    // fetch reports. The contact points are copied.
    void queueTriggerPair(const PxTriggerPair& pair) { m_QueuedTriggers.push_back(pair); }
    void queueContactPair(const PxContactPairHeader& header, const PxContactPair& pair);
    void queueConstraintBreak(const PxConstraintInfo& info) { m_QueuedBreaks.push_back(info); }
    bool isSimulating() const { return m_Simulating; }
    // Steps since creation.
    uint32_t getStepCount() const { return m_StepCount; }
    void release();
    // Anything that moves, adds or drops a shape calls this; the next query rebuilds the tree.
    void markQueryTreeDirty() { m_QueryTreeDirty.store(true, std::memory_order_release); }

    static constexpr uint32_t kActorsPerTask = 256;

private:
    class IntegrateTask;
    class ClothTask;
    // Rebuilds the query tree over the actors' current shapes when something changed since.
    void refreshQueryTree() const;

    PxPhysics& m_Physics;
    PxSceneDesc m_Desc;
    PxTaskManager m_TaskManager;
    std::vector<PxRigidActor*> m_Actors;
    std::vector<PxRigidDynamic*> m_Awake;
    std::vector<std::unique_ptr<IntegrateTask>> m_Tasks;
    std::vector<PxCloth*> m_Cloths;
    std::vector<std::unique_ptr<ClothTask>> m_ClothTasks;
    struct QueuedContact
    {
        PxContactPairHeader header;
        PxContactPair pair;
        std::vector<PxContactPairPoint> points;
    };
    std::vector<PxTriggerPair> m_QueuedTriggers;
    std::vector<QueuedContact> m_QueuedContacts;
    std::vector<PxConstraintInfo> m_QueuedBreaks;
    // Queries may run on several threads at once; the first one after a change rebuilds the tree
    // under the lock, the others wait for it.
    mutable std::mutex m_QueryTreeLock;
    mutable std::atomic<bool> m_QueryTreeDirty {true};
    mutable PxQueryTree m_QueryTree;
    uint32_t m_StepCount = 0;
    bool m_Simulating = false;
};
} // namespace physx

/*
 * Steps a scene's bodies and cloths on the dispatcher, answers ray casts and overlaps, and
 * delivers queued events. simulate() gathers the dynamic actors, sets up every task and only then
 * releases them; fetchResults() closes the step and calls the event callback. Queries read a tree
 * of shape bounds that is rebuilt on demand: whatever changes a shape sets a dirty flag, and the
 * next query pays for the rebuild. Actors and cloths are held by plain pointer, each with a back
 * pointer to its scene that adding and removing keep in step.
 */
#include "Platform/PhysicsKit/PxScene.h"

#include "Platform/PhysicsKit/PxCloth.h"
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"

#include <algorithm>

namespace physx
{
// Integrates the bodies in the half-open range [begin, end). The ranges set by simulate() do not
// overlap, so no two tasks of a step integrate the same body.
class PxScene::IntegrateTask final : public PxLightCpuTask
{
public:
    void run() override
    {
        for (size_t i = begin; i < end; ++i)
            (*bodies)[i]->integrate(dt, gravity, wakeCounterReset);
    }
    const char* getName() const override { return "Integrate Bodies"; }

    // Points at the scene's m_Awake, which must keep its contents until the last chunk has run.
    const std::vector<PxRigidDynamic*>* bodies = nullptr;
    size_t begin = 0;
    size_t end = 0;
    float dt = 0.0f;
    float wakeCounterReset = 0.4f;
    PxVec3 gravity;
};

// Steps one cloth. Tasks are pooled and matched to cloths by index, so the pointer is set again
// for each step.
class PxScene::ClothTask final : public PxLightCpuTask
{
public:
    void run() override { cloth->simulate(dt, gravity); }
    const char* getName() const override { return "Simulate Cloth"; }

    PxCloth* cloth = nullptr;
    float dt = 0.0f;
    PxVec3 gravity;
};

// The descriptor is copied, so the setters change only this scene. The dispatcher is fixed here,
// and a step with bodies or cloths needs one, because submitTask() calls through it unchecked.
PxScene::PxScene(PxPhysics& physics, const PxSceneDesc& desc)
    : m_Physics(physics)
    , m_Desc(desc)
    , m_TaskManager(desc.cpuDispatcher)
{
}

// Actors and cloths outlive the scene; clearing their back pointers keeps a later shape change
// from reaching a scene that is gone.
PxScene::~PxScene()
{
    for (PxRigidActor* actor : m_Actors)
        actor->m_Scene = nullptr;
    for (PxCloth* cloth : m_Cloths)
        cloth->m_Scene = nullptr;
}

void PxScene::setSimulationEventCallback(PxSimulationEventCallback* callback, int /*client*/)
{
    m_Desc.simulationEventCallback = callback;
}

// An actor is in one scene at a time: joining takes it out of its former scene, and adding it
// twice changes nothing, so m_Actors holds no duplicates.
void PxScene::addActor(PxRigidActor& actor)
{
    if (actor.m_Scene == this)
        return;
    if (actor.m_Scene != nullptr)
        actor.m_Scene->removeActor(actor, false);
    actor.m_Scene = this;
    m_Actors.push_back(&actor);
    markQueryTreeDirty();
}

void PxScene::removeActor(PxRigidActor& actor, bool /*wakeOnLostTouch*/)
{
    auto it = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    // An actor of another scene is not in this list, and returning here leaves its back pointer
    // alone.
    if (it == m_Actors.end())
        return;
    // erase() keeps the order of the rest, the order in which queries are to report their hits.
    m_Actors.erase(it);
    actor.m_Scene = nullptr;
    markQueryTreeDirty();
}

// Follows the rigid actors' rules but leaves the query tree alone, since the tree holds only
// shapes of rigid actors.
void PxScene::addActor(PxCloth& cloth)
{
    if (cloth.m_Scene == this)
        return;
    if (cloth.m_Scene != nullptr)
        cloth.m_Scene->removeActor(cloth);
    cloth.m_Scene = this;
    m_Cloths.push_back(&cloth);
}

void PxScene::removeActor(PxCloth& cloth)
{
    auto it = std::find(m_Cloths.begin(), m_Cloths.end(), &cloth);
    if (it == m_Cloths.end())
        return;
    m_Cloths.erase(it);
    cloth.m_Scene = nullptr;
}

uint32_t PxScene::getNbActors(uint32_t selection) const
{
    uint32_t count = 0;
    // Actor types are single bits, so the mask picks them directly. With 3 statics, 2 dynamics and
    // 1 cloth, selection 3 gives 5, and adding the cloth bit gives 6.
    for (const PxRigidActor* actor : m_Actors)
        count += (uint32_t(actor->getType()) & selection) != 0 ? 1u : 0u;
    if ((selection & kPxActorTypeCloth) != 0)
        count += uint32_t(m_Cloths.size());
    return count;
}

// Supports reading in pages: with 5 cloths, size 2 and start 4 it writes one pointer and returns
// 1. A start past the end returns 0.
uint32_t PxScene::getCloths(PxCloth** buffer, uint32_t size, uint32_t start) const
{
    uint32_t written = 0;
    for (size_t i = start; i < m_Cloths.size() && written < size; ++i)
        buffer[written++] = m_Cloths[i];
    return written;
}

void PxScene::simulate(
    float dt, PxBaseTask* completion, void* /*scratch*/, uint32_t /*scratchSize*/, bool /*controlSimulation*/)
{
    // A refused call leaves the running step's lists and tasks untouched and does not count as a
    // step.
    if (m_Simulating)
    {
        PxGetFoundation()->reportError(8, "simulate called while a step is running", __FILE__, __LINE__);
        return;
    }
    m_Simulating = true;
    markQueryTreeDirty();
    m_Awake.clear();
    for (PxRigidActor* actor : m_Actors)
    {
        if (actor->getType() == PxActorType::kRigidDynamic)
            m_Awake.push_back(static_cast<PxRigidDynamic*>(actor));
    }
    // Rounds up, so 600 bodies give (600 + 255) / 256 = 3 chunks: 0 to 256, 256 to 512 and 512 to
    // 600. No bodies give no chunk.
    const size_t taskCount = (m_Awake.size() + kActorsPerTask - 1) / kActorsPerTask;
    // The pool only grows, and tasks left over from a larger step stay idle. Holding them by
    // pointer keeps their addresses when the vector reallocates.
    while (m_Tasks.size() < taskCount)
        m_Tasks.push_back(std::make_unique<IntegrateTask>());
    // Every chunk is set up (and holds its reference on the completion task) before any runs.
    for (size_t i = 0; i < taskCount; ++i)
    {
        IntegrateTask& task = *m_Tasks[i];
        task.bodies = &m_Awake;
        task.begin = i * kActorsPerTask;
        task.end = std::min(m_Awake.size(), task.begin + kActorsPerTask);
        task.dt = dt;
        task.gravity = m_Desc.gravity;
        task.wakeCounterReset = m_Desc.wakeCounterResetValue;
        // Sets the task's own count to 1 and adds a reference to the completion task, which may be
        // null.
        task.setContinuation(m_TaskManager, completion);
    }
    while (m_ClothTasks.size() < m_Cloths.size())
        m_ClothTasks.push_back(std::make_unique<ClothTask>());
    // Cloth tasks must also take their references before the first chunk is released; otherwise
    // the completion task could run with cloths still pending.
    for (size_t i = 0; i < m_Cloths.size(); ++i)
    {
        ClothTask& task = *m_ClothTasks[i];
        task.cloth = m_Cloths[i];
        task.dt = dt;
        task.gravity = m_Desc.gravity;
        task.setContinuation(m_TaskManager, completion);
    }
    // Drops the single reference from setContinuation(), which submits the task. It may run at
    // once, even inside this call.
    for (size_t i = 0; i < taskCount; ++i)
        m_Tasks[i]->removeReference();
    for (size_t i = 0; i < m_Cloths.size(); ++i)
        m_ClothTasks[i]->removeReference();
    ++m_StepCount;
}

namespace
{
// The candidates of a cast, in a buffer kept per thread so that a cast allocates nothing once it
// has grown; a cast started from inside another's touch callback takes a buffer of its own.
class CandidateBuffer
{
public:
    CandidateBuffer()
        : m_Depth(s_Depth++)
    {
        // clear() keeps the capacity, which is what spares later casts the allocation.
        if (m_Depth < kKept)
            s_Kept[m_Depth].clear();
    }
    ~CandidateBuffer() { --s_Depth; }
    // Depths 0 to 3 use the kept buffers; a fifth nested cast falls back to its own vector.
    std::vector<uint32_t>& get() { return m_Depth < kKept ? s_Kept[m_Depth] : m_Own; }

private:
    static constexpr uint32_t kKept = 4;
    static thread_local std::vector<uint32_t> s_Kept[kKept];
    static thread_local uint32_t s_Depth;
    uint32_t m_Depth;
    std::vector<uint32_t> m_Own;
};
thread_local std::vector<uint32_t> CandidateBuffer::s_Kept[CandidateBuffer::kKept];
thread_local uint32_t CandidateBuffer::s_Depth = 0;
} // namespace

void PxScene::refreshQueryTree() const
{
    // Pairs with the release store at the end: a thread that reads false here also sees the
    // finished tree.
    if (!m_QueryTreeDirty.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(m_QueryTreeLock);
    // Another thread may have rebuilt the tree while this one waited. The lock already orders the
    // memory, so a relaxed load is enough.
    if (!m_QueryTreeDirty.load(std::memory_order_relaxed))
        return;
    m_QueryTree.clear();
    for (PxRigidActor* actor : m_Actors)
    {
        const PxTransform actorPose = actor->getGlobalPose();
        for (PxShape* shape : actor->m_Shapes)
        {
            const PxTransform local = shape->getLocalPose();
            // Shape to actor to world: an unrotated actor at (10, 0, 0) with a shape at local (0,
            // 2, 0) puts the shape at (10, 2, 0).
            const PxTransform pose(actorPose.p + actorPose.q.rotate(local.p), actorPose.q * local.q);
            PxVec3 centre;
            PxVec3 half;
            PxGeometryQuery::getWorldBounds(shape->getGeometry(), pose, centre, half);
            m_QueryTree.addLeaf(*actor, *shape, centre - half, centre + half);
        }
    }
    m_QueryTree.build();
    // Must come after build(), or another query would skip the lock and read a half-built tree.
    m_QueryTreeDirty.store(false, std::memory_order_release);
}

bool PxScene::raycast(const PxVec3& origin, const PxVec3& direction, float distance, PxRaycastCallback& hits,
    uint32_t hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    refreshQueryTree();
    CandidateBuffer buffer;
    std::vector<uint32_t>& candidates = buffer.get();
    m_QueryTree.raycast(origin, direction, distance, candidates);
    // Candidates come from the full distance, but each block shortens reach, so a later shape
    // replaces the block only by being hit within it.
    float reach = distance;
    // Remembers that a full batch went out, since addTouch() empties the buffer and hasAnyHits()
    // no longer shows it.
    bool delivered = false;
    for (uint32_t index : candidates)
    {
        const PxQueryTree::Leaf& leaf = m_QueryTree.getLeaf(index);
        PxRigidActor* actor = leaf.actor;
        PxShape* shape = leaf.shape;
        const bool isStatic = actor->getType() == PxActorType::kRigidStatic;
        if ((filterData.flags & (isStatic ? kPxQueryStatic : kPxQueryDynamic)) == 0)
            continue;
        if ((shape->getFlags() & PxShape::kSceneQueryShape) == 0)
            continue;
        const PxTransform actorPose = actor->getGlobalPose();
        PxQueryHitType type = kPxQueryHitBlock;
        uint32_t flags = hitFlags;
        if ((filterData.flags & kPxQueryPreFilter) != 0 && filter != nullptr)
            type = filter->preFilter(filterData.data, shape, actor, flags);
        if (type == kPxQueryHitNone)
            continue;
        const PxTransform local = shape->getLocalPose();
        const PxTransform pose(actorPose.p + actorPose.q.rotate(local.p), actorPose.q * local.q);
        PxRaycastHit hit;
        if (!PxGeometryQuery::raycast(origin, direction, shape->getGeometry(), pose, reach, hit))
            continue;
        hit.actor = actor;
        hit.shape = shape;
        // The post-filter's answer replaces the pre-filter's; kPxQueryHitNone matches neither
        // branch below and drops the hit.
        if ((filterData.flags & kPxQueryPostFilter) != 0 && filter != nullptr)
            type = filter->postFilter(filterData.data, hit);
        // Without a touch buffer a touch counts as a block, because addTouch() would have nowhere
        // to store it.
        if (type == kPxQueryHitBlock || (type == kPxQueryHitTouch && hits.maxNbTouches == 0))
        {
            hits.block = hit;
            hits.hasBlock = true;
            reach = hit.distance;
        }
        else if (type == kPxQueryHitTouch && !hits.addTouch(hit, delivered))
            return true;
    }
    // Touches beyond the nearest block do not count.
    uint32_t kept = 0;
    // Compacts in place and in order. With a block at 40, touches at 10, 60 and 40 become 10 and
    // 40.
    for (uint32_t i = 0; i < hits.nbTouches; ++i)
    {
        if (!hits.hasBlock || hits.touches[i].distance <= hits.block.distance)
            hits.touches[kept++] = hits.touches[i];
    }
    hits.nbTouches = kept;
    if (kept != 0)
        hits.processTouches(hits.touches, kept);
    return delivered || hits.hasAnyHits();
}

bool PxScene::overlap(const PxGeometryHolder& geometry, const PxTransform& pose, PxOverlapCallback& hits,
    const PxQueryFilterData& filterData, PxQueryFilterCallback* filter) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    refreshQueryTree();
    PxVec3 centre;
    PxVec3 half;
    PxGeometryQuery::getWorldBounds(geometry, pose, centre, half);
    CandidateBuffer buffer;
    std::vector<uint32_t>& candidates = buffer.get();
    m_QueryTree.overlap(centre - half, centre + half, candidates);
    bool delivered = false;
    for (uint32_t index : candidates)
    {
        const PxQueryTree::Leaf& leaf = m_QueryTree.getLeaf(index);
        const bool isStatic = leaf.actor->getType() == PxActorType::kRigidStatic;
        if ((filterData.flags & (isStatic ? kPxQueryStatic : kPxQueryDynamic)) == 0
            || (leaf.shape->getFlags() & PxShape::kSceneQueryShape) == 0)
            continue;
        PxQueryHitType type = kPxQueryHitBlock;
        uint32_t flags = 0;
        if ((filterData.flags & kPxQueryPreFilter) != 0 && filter != nullptr)
            type = filter->preFilter(filterData.data, leaf.shape, leaf.actor, flags);
        if (type == kPxQueryHitNone)
            continue;
        PxOverlapHit hit;
        hit.actor = leaf.actor;
        hit.shape = leaf.shape;
        // One block settles an overlap, as there is no distance to compare. Touches gathered
        // before it are still delivered.
        if (type == kPxQueryHitBlock || hits.maxNbTouches == 0)
        {
            hits.block = hit;
            hits.hasBlock = true;
            break;
        }
        if (!hits.addTouch(hit, delivered))
            return true;
    }
    if (hits.nbTouches != 0)
        hits.processTouches(hits.touches, hits.nbTouches);
    return delivered || hits.hasAnyHits();
}

// The caller's contact stream need only last for this call.
void PxScene::queueContactPair(const PxContactPairHeader& header, const PxContactPair& pair)
{
    QueuedContact& queued = m_QueuedContacts.emplace_back();
    queued.header = header;
    queued.pair = pair;
    queued.points.assign(pair.contactStream, pair.contactStream + pair.contactCount);
    // Redirects the pair to the copied points. The pointer survives growth of the queue because
    // moving a vector hands over its storage; copying a QueuedContact would leave it aimed at the
    // source's points.
    queued.pair.contactStream = queued.points.data();
}

bool PxScene::fetchResults(bool /*block*/)
{
    // Cleared before the callbacks, so one of them may start the next step.
    m_Simulating = false;
    // The step's tasks moved the bodies after simulate() marked the tree.
    markQueryTreeDirty();
    // Taken first: a callback may queue the next step's reports.
    std::vector<PxConstraintInfo> breaks;
    std::vector<QueuedContact> contacts;
    std::vector<PxTriggerPair> triggers;
    breaks.swap(m_QueuedBreaks);
    contacts.swap(m_QueuedContacts);
    triggers.swap(m_QueuedTriggers);
    PxSimulationEventCallback* callback = m_Desc.simulationEventCallback;
    // Without a callback the reports just taken are dropped, so they do not pile up.
    if (callback == nullptr)
        return true;
    if (!breaks.empty())
        callback->onConstraintBreak(breaks.data(), uint32_t(breaks.size()));
    // The points live in the local list, so a receiver must copy what it wants to keep.
    for (QueuedContact& contact : contacts)
        callback->onContact(contact.header, &contact.pair, 1);
    if (!triggers.empty())
        callback->onTrigger(triggers.data(), uint32_t(triggers.size()));
    return true;
}

void PxScene::release()
{
    m_Physics.getFoundation().destroy(this);
}
} // namespace physx

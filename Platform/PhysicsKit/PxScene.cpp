#include "Platform/PhysicsKit/PxScene.h"

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"

#include <algorithm>

namespace physx
{
class PxScene::IntegrateTask final : public PxLightCpuTask
{
public:
    void run() override
    {
        for (size_t i = begin; i < end; ++i)
            (*bodies)[i]->integrate(dt, gravity, wakeCounterReset);
    }
    const char* getName() const override { return "Integrate Bodies"; }

    const std::vector<PxRigidDynamic*>* bodies = nullptr;
    size_t begin = 0;
    size_t end = 0;
    float dt = 0.0f;
    float wakeCounterReset = 0.4f;
    PxVec3 gravity;
};

PxScene::PxScene(PxPhysics& physics, const PxSceneDesc& desc)
    : m_Physics(physics)
    , m_Desc(desc)
    , m_TaskManager(desc.cpuDispatcher)
{
}

PxScene::~PxScene()
{
    for (PxRigidActor* actor : m_Actors)
        actor->m_Scene = nullptr;
}

void PxScene::setSimulationEventCallback(PxSimulationEventCallback* callback, int /*client*/)
{
    m_Desc.simulationEventCallback = callback;
}

void PxScene::addActor(PxRigidActor& actor)
{
    if (actor.m_Scene == this)
        return;
    if (actor.m_Scene != nullptr)
        actor.m_Scene->removeActor(actor, false);
    actor.m_Scene = this;
    m_Actors.push_back(&actor);
}

void PxScene::removeActor(PxRigidActor& actor, bool /*wakeOnLostTouch*/)
{
    auto it = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    if (it == m_Actors.end())
        return;
    m_Actors.erase(it);
    actor.m_Scene = nullptr;
}

uint32_t PxScene::getNbActors(uint32_t selection) const
{
    uint32_t count = 0;
    for (const PxRigidActor* actor : m_Actors)
        count += (uint32_t(actor->getType()) & selection) != 0 ? 1u : 0u;
    return count;
}

void PxScene::simulate(
    float dt, PxBaseTask* completion, void* /*scratch*/, uint32_t /*scratchSize*/, bool /*controlSimulation*/)
{
    if (m_Simulating)
    {
        PxGetFoundation()->reportError(8, "simulate called while a step is running", __FILE__, __LINE__);
        return;
    }
    m_Simulating = true;
    m_Awake.clear();
    for (PxRigidActor* actor : m_Actors)
    {
        if (actor->getType() == PxActorType::kRigidDynamic)
            m_Awake.push_back(static_cast<PxRigidDynamic*>(actor));
    }
    const size_t taskCount = (m_Awake.size() + kActorsPerTask - 1) / kActorsPerTask;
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
        task.setContinuation(m_TaskManager, completion);
    }
    for (size_t i = 0; i < taskCount; ++i)
        m_Tasks[i]->removeReference();
    ++m_StepCount;
}

bool PxScene::raycast(const PxVec3& origin, const PxVec3& direction, float distance, PxRaycastCallback& hits,
    uint32_t hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    float reach = distance;
    bool delivered = false;
    for (PxRigidActor* actor : m_Actors)
    {
        const bool isStatic = actor->getType() == PxActorType::kRigidStatic;
        if ((filterData.flags & (isStatic ? kPxQueryStatic : kPxQueryDynamic)) == 0)
            continue;
        const PxTransform actorPose = actor->getGlobalPose();
        for (PxShape* shape : actor->m_Shapes)
        {
            if ((shape->getFlags() & PxShape::kSceneQueryShape) == 0)
                continue;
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
            if ((filterData.flags & kPxQueryPostFilter) != 0 && filter != nullptr)
                type = filter->postFilter(filterData.data, hit);
            if (type == kPxQueryHitBlock || (type == kPxQueryHitTouch && hits.maxNbTouches == 0))
            {
                hits.block = hit;
                hits.hasBlock = true;
                reach = hit.distance;
            }
            else if (type == kPxQueryHitTouch)
            {
                if (hits.nbTouches == hits.maxNbTouches)
                {
                    delivered = true;
                    const bool goOn = hits.processTouches(hits.touches, hits.nbTouches);
                    hits.nbTouches = 0;
                    if (!goOn)
                        return true;
                }
                hits.touches[hits.nbTouches++] = hit;
            }
        }
    }
    // Touches beyond the nearest block do not count.
    uint32_t kept = 0;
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

void PxScene::queueContactPair(const PxContactPairHeader& header, const PxContactPair& pair)
{
    QueuedContact& queued = m_QueuedContacts.emplace_back();
    queued.header = header;
    queued.pair = pair;
    queued.points.assign(pair.contactStream, pair.contactStream + pair.contactCount);
    queued.pair.contactStream = queued.points.data();
}

bool PxScene::fetchResults(bool /*block*/)
{
    m_Simulating = false;
    // Taken first: a callback may queue the next step's reports.
    std::vector<PxConstraintInfo> breaks;
    std::vector<QueuedContact> contacts;
    std::vector<PxTriggerPair> triggers;
    breaks.swap(m_QueuedBreaks);
    contacts.swap(m_QueuedContacts);
    triggers.swap(m_QueuedTriggers);
    PxSimulationEventCallback* callback = m_Desc.simulationEventCallback;
    if (callback == nullptr)
        return true;
    if (!breaks.empty())
        callback->onConstraintBreak(breaks.data(), uint32_t(breaks.size()));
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

/*
 * Adapts a queue of rays to the scene's ordinary single raycast, with the descriptor's filter
 * functions wrapped as a query filter callback. Queuing only stores a ray; the casts run one after
 * another inside execute, so the results are in the caller's buffer when it returns.
 */
#include "Platform/PhysicsKit/PxBatchQuery.h"

#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"

namespace physx
{
namespace
{
// The batch's filter shaders as a scene query's filter callback.
class ShaderFilter final : public PxQueryFilterCallback
{
public:
    explicit ShaderFilter(const PxBatchQueryDesc& desc)
        : m_Desc(desc)
    {
    }
    PxQueryHitType preFilter(const PxFilterData& query, const PxShape* shape, const PxRigidActor*, uint32_t&) override
    {
        return m_Desc.preFilterShader != nullptr ? m_Desc.preFilterShader(query, shape->getQueryFilterData())
                                                 : kPxQueryHitBlock;
    }
    PxQueryHitType postFilter(const PxFilterData& query, const PxRaycastHit& hit) override
    {
        return m_Desc.postFilterShader != nullptr ? m_Desc.postFilterShader(query, hit) : kPxQueryHitBlock;
    }

private:
    const PxBatchQueryDesc& m_Desc;
};
} // namespace

PxBatchQuery* PxScene::createBatchQuery(const PxBatchQueryDesc& desc)
{
    // The batch copies the descriptor but not the result buffer it points to, which must stay
    // valid for every execute.
    return m_Physics.getFoundation().create<PxBatchQuery>(*this, desc);
}

void PxBatchQuery::raycast(
    const PxVec3& origin, const PxVec3& direction, float distance, const PxQueryFilterData& filterData)
{
    m_Rays.push_back({origin, direction, distance, filterData});
}

void PxBatchQuery::execute()
{
    ShaderFilter filter(m_Desc);
    // Without a result buffer nothing is cast. With room for 3 and 5 rays queued, rays 0 to 2 are
    // cast and the last two are discarded by the clear below.
    const uint32_t room = m_Desc.userRaycastResultBuffer != nullptr ? m_Desc.maxRaycastsPerExecute : 0;
    for (uint32_t i = 0; i < m_Rays.size() && i < room; ++i)
    {
        const QueuedRay& ray = m_Rays[i];
        PxQueryFilterData data = ray.filterData;
        if (m_Desc.preFilterShader != nullptr)
            data.flags |= kPxQueryPreFilter;
        if (m_Desc.postFilterShader != nullptr)
            data.flags |= kPxQueryPostFilter;
        PxRaycastCallback single(nullptr, 0);
        m_Scene.raycast(ray.origin, ray.direction, ray.distance, single, kPxHitPosition | kPxHitNormal | kPxHitDistance,
            data, &filter);
        PxRaycastQueryResult& result = m_Desc.userRaycastResultBuffer[i];
        // Resets the whole entry, userData included, so a miss doesn't keep a hit from an earlier
        // execute.
        result = PxRaycastQueryResult();
        result.hasBlock = single.hasBlock;
        if (single.hasBlock)
            result.block = single.block;
    }
    // The next ray queued gets index 0 again, so the next execute overwrites these results.
    m_Rays.clear();
}

// Through the foundation: the batch may outlive a scene that was replaced under it.
void PxBatchQuery::release()
{
    PxGetFoundation()->destroy(this);
}
} // namespace physx

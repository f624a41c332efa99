#pragma once

#include "Platform/PhysicsKit/PxSceneQuery.h"

#include <cstdint>
#include <vector>

namespace physx
{
class PxScene;

// A batch query's filter: the query's filter data against each candidate shape's query filter data.
using PxBatchQueryPreFilterShader = PxQueryHitType (*)(const PxFilterData& query, const PxFilterData& shape);
using PxBatchQueryPostFilterShader = PxQueryHitType (*)(const PxFilterData& query, const PxRaycastHit& hit);

// One ray's outcome: its nearest blocking hit, if any.
struct PxRaycastQueryResult
{
    PxRaycastHit block;
    bool hasBlock = false;
    const PxRaycastHit* touches = nullptr;
    uint32_t nbTouches = 0;
    void* userData = nullptr;
};

struct PxBatchQueryDesc
{
    PxRaycastQueryResult* userRaycastResultBuffer = nullptr;
    PxRaycastHit* userRaycastTouchBuffer = nullptr;
    uint32_t raycastTouchBufferSize = 0;
    uint32_t maxRaycastsPerExecute = 0;
    PxBatchQueryPreFilterShader preFilterShader = nullptr;
    PxBatchQueryPostFilterShader postFilterShader = nullptr;
    const void* filterShaderData = nullptr;
    uint32_t filterShaderDataSize = 0;
};

// Rays queued against a scene and cast together by execute, each result into the caller's buffer
// at the ray's place in the queue; rays past the buffer's room are dropped. It may be released
// after its scene.
class PxBatchQuery
{
public:
    PxBatchQuery(PxScene& scene, const PxBatchQueryDesc& desc)
        : m_Scene(scene)
        , m_Desc(desc)
    {
    }

    const PxBatchQueryDesc& getDesc() const { return m_Desc; }
    PxScene& getScene() const { return m_Scene; }
    void raycast(const PxVec3& origin, const PxVec3& direction, float distance, const PxQueryFilterData& filterData);
    uint32_t getNbQueued() const { return uint32_t(m_Rays.size()); }
    void execute();
    void release();

private:
    struct QueuedRay
    {
        PxVec3 origin, direction;
        float distance;
        PxQueryFilterData filterData;
    };
    PxScene& m_Scene;
    PxBatchQueryDesc m_Desc;
    std::vector<QueuedRay> m_Rays;
};
} // namespace physx

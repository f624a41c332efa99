/*
 * Tests the nodes of a scene's node lists against one set of culling parameters and writes the
 * indices of those that pass into one output list per node list. Scheduling either runs the tests
 * before it returns or cuts each non-empty list into ranges for worker jobs, whose results a
 * packing job then closes up. Both ways go through the same range function, so a node meets the
 * same tests in the same order. The calling thread can also reuse a retained result when
 * parameters and nodes repeat bit for bit. The box test relies on planes stored in groups of four,
 * which SetCullingPlanes fills.
 */
#include "Runtime/Cameras/Culling/CullingJobs.h"

#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/CoreServices/Jobs/JobFenceList.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Math/Float4.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
// One job group: the ranges of one node list writing into one output list. Allocated at
// scheduling, freed by the group's packing job.
struct CullNodeListJobData
{
    // Borrowed from the caller, while the node list below is copied by value into this block.
    const SceneCullingParameters* parameters;
    CullingNodeList list;
    IndexList* output;
    int32_t* firstInvalidOutput;
    int listIndex;
    int rangeCount;
    JobRange ranges[kMaxJobRanges];
    // One slot per range here and in firstInvalid, so jobs running side by side share no counter
    // and need no lock.
    int32_t keptCounts[kMaxJobRanges];
    int32_t firstInvalid[kMaxJobRanges];
};

// The per-node tests are inlined here: called node by node they cost more than they compute.
__attribute__((flatten)) int CullNodeRange(const CullingNodeList& list, const SceneCullingParameters& parameters,
    uint64_t start, uint64_t count, int32_t* output, int32_t& firstInvalid)
{
    // Also the write position in `output`. It grows by at most one per node, so a range of `count`
    // nodes needs no more than `count` entries.
    int kept = 0;
    firstInvalid = -1;
    for (uint64_t i = start; i < start + count; ++i)
    {
        const SceneNode& node = list.nodes[i];
        if (!PassesCullingCandidateFilter(node, parameters, parameters.cullingMask))
            continue;
        const AABB& box = list.bounds[i];
        // Must come before the plane test: comparisons with NaN are false, so a NaN box would not
        // be rejected by any plane and would count as visible.
        if (!IsAABBFinite(box))
        {
            // Only the first bad index of the range is noted; the node is skipped and the rest of
            // the range is still culled.
            if (firstInvalid < 0)
                firstInvalid = static_cast<int32_t>(i);
            continue;
        }
        if (IsAABBOutsidePlaneGroups(box, parameters.planeGroups, parameters.planeCount))
            continue;
        if (!PassesLayerCullDistance(box, node.layer & 31, parameters))
            continue;
        if (parameters.casterTest != nullptr && !PassesShadowCasterTest(*parameters.casterTest, node, box))
            continue;
        output[kept++] = static_cast<int32_t>(i);
    }
    if (parameters.rangeFilter != nullptr)
    {
        // The filter sees this range's survivors only, not the whole list, and shrinks them
        // through the list's size. The indices it reads still count from the start of the node
        // list.
        IndexList rangeList {output, kept, kept};
        parameters.rangeFilter(list.nodes, list.bounds, rangeList, parameters.rangeFilterUserData);
        kept = rangeList.size;
    }
    return kept;
}

// The output list doubles as scratch space: a range starting at node 512 writes from entry 512.
// Ranges do not overlap, so neither do their writes, but the array needs room for the whole node
// count even if few nodes pass.
void CullNodeRangeJob(void* userData, unsigned index)
{
    auto& data = *static_cast<CullNodeListJobData*>(userData);
    const JobRange& range = data.ranges[index];
    // Each range writes its survivors in place from its own start.
    data.keptCounts[index] = CullNodeRange(data.list, *data.parameters, range.start, range.count,
        data.output->indices + range.start, data.firstInvalid[index]);
}

// Moves each range's survivors down behind the previous ones, so the list stays ascending.
void CombineCullRangesJob(void* userData)
{
    auto* data = static_cast<CullNodeListJobData*>(userData);
    int32_t* indices = data->output->indices;
    // The first range already sits at the front, so packing starts behind it. With ranges starting
    // at 0, 256 and 512 that kept 10, 3 and 5 nodes, the 3 move to entries 10 to 12, the 5 to
    // entries 13 to 17, and the size becomes 18.
    int32_t packed = data->rangeCount > 0 ? data->keptCounts[0] : 0;
    for (int r = 1; r < data->rangeCount; ++r)
    {
        const int32_t* from = indices + data->ranges[r].start;
        std::copy(from, from + data->keptCounts[r], indices + packed);
        packed += data->keptCounts[r];
    }
    data->output->size = packed;
    int32_t firstInvalid = -1;
    // Ranges are searched in ascending order, so the first hit is the lowest invalid index of the
    // whole list.
    for (int r = 0; r < data->rangeCount && firstInvalid < 0; ++r)
        firstInvalid = data->firstInvalid[r];
    *data->firstInvalidOutput = firstInvalid;
    // Undoes the placement new made at scheduling. It has to be the last step, since everything
    // above reads through `data`.
    data->~CullNodeListJobData();
    RADIR_FREE(kMemTempJobAlloc, data);
}
} // namespace

int SplitCullingRanges(int workerCount, uint64_t count, int minimum, JobRange (&ranges)[kMaxJobRanges])
{
    return SplitIndicesIntoJobRangesWithCount(ranges, count, CalculateJobCount(workerCount, count, uint64_t(minimum)));
}

bool PassesCullingCandidateFilter(const SceneNode& node, const SceneCullingParameters& parameters, uint32_t mask)
{
    // Masking with 31 keeps the shift inside the 32 bits of the mask.
    if ((mask & (1u << (node.layer & 31))) == 0 || node.renderer == nullptr || node.pendingRemoval != 0)
        return false;
    // A zero mask means that the node is under no LOD group, so no level can hide it.
    if (node.lodMask == 0)
        return true;
    // LOD data the parameters do not carry cannot cull the node.
    if (node.lodSet < 0 || node.lodSet >= parameters.lodDataSetCount)
        return true;
    const LODDataSet& set = parameters.lodDataSets[node.lodSet];
    if (node.lodGroup < 0 || node.lodGroup >= set.groupCount || set.activeLODMasks == nullptr)
        return true;
    // One shared level is enough: a node in levels 1 and 2 (mask 6) passes while level 1 is active
    // (mask 2), and fails while only level 0 is (mask 1).
    return (uint32_t(set.activeLODMasks[node.lodGroup]) & uint32_t(node.lodMask)) != 0;
}

// The box is projected onto each plane normal: `distance` is that of its centre, `radius` its
// half-size along the normal. For the plane x >= 0, a centre at x = -5 with extent 2 gives -3 and
// is rejected, with extent 5 gives 0 and is kept. A box that crosses no plane completely is kept,
// even if it misses the volume near a corner.
bool IsAABBOutsidePlaneGroups(const AABB& box, const CullingPlaneGroup* groups, int planeCount)
{
    // Rounds up, so 6 planes take 2 groups. The two spare lanes of the second group are tested too
    // and must hold valid planes.
    const int groupCount = (planeCount + 3) / 4;
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    for (int g = 0; g < groupCount; ++g)
    {
        const CullingPlaneGroup& p = groups[g];
        // Four planes side by side in one register each; the group exits at the first reject.
        const float4 x = Load4(p.x);
        const float4 y = Load4(p.y);
        const float4 z = Load4(p.z);
        const float4 distance = Load4(p.d) + x * c.x + y * c.y + z * c.z;
        const float4 radius = Abs4(x) * e.x + Abs4(y) * e.y + Abs4(z) * e.z;
        if (AnyLess4(distance + radius, Splat4(0.0f)))
            return true;
    }
    return false;
}

bool PassesLayerCullDistance(const AABB& box, int layer, const SceneCullingParameters& parameters)
{
    const float distance = parameters.layerCullDistances[layer];
    // A distance of 0 means no limit. Only the box's centre counts here, not its extent, and
    // squares are compared to spare the root: with a limit of 100, an offset of (60, 0, 80) gives
    // 10000 and still passes.
    if (parameters.layerCullMode == kLayerCullSpherical)
        return distance == 0.0f || SqrMagnitude(box.m_Center - parameters.position) <= distance * distance;
    if (parameters.layerCullMode == kLayerCullPlanar)
    {
        const Vector3f& n = parameters.layerCullPlaneNormal;
        // The layer's value is used as the plane's offset, so 0 has no special meaning in this
        // mode. With normal (0, 0, -1) and value 50, a box centred at z = 55 with z extent 4 gives
        // -55 + 50 + 4 = -1 and is culled; with extent 5 it is kept.
        const float centre = Dot(n, box.m_Center) + distance;
        const float radius
            = std::fabs(n.x) * box.m_Extent.x + std::fabs(n.y) * box.m_Extent.y + std::fabs(n.z) * box.m_Extent.z;
        return centre + radius >= 0.0f;
    }
    return true;
}

bool IsAABBFinite(const AABB& box)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(box.m_Center[i]) || !std::isfinite(box.m_Extent[i]))
            return false;
    return true;
}

int CullNodeListImmediate(
    const CullingNodeList& list, const SceneCullingParameters& parameters, int32_t* output, int32_t& firstInvalid)
{
    // Set here as well because an empty list never reaches the range function.
    firstInvalid = -1;
    return list.count != 0 ? CullNodeRange(list, parameters, 0, list.count, output, firstInvalid) : 0;
}

void SetCullingPlanes(SceneCullingParameters& parameters, const Plane* planes, int count)
{
    count = std::clamp(count, 0, kMaxCullingPlanes);
    parameters.planeCount = count;
    for (int i = 0; i < count; ++i)
        parameters.planes[i] = planes[i];
    for (int g = 0; g < (count + 3) / 4; ++g)
    {
        CullingPlaneGroup& group = parameters.planeGroups[g];
        for (int k = 0; k < 4; ++k)
        {
            // Spare lanes repeat the last plane, which cannot change the result of the box test: 6
            // planes fill the second group with planes 4, 5, 5 and 5. A count of 0 fills no group,
            // so the index never becomes -1.
            const Plane& plane = planes[std::min(g * 4 + k, count - 1)];
            group.x[k] = plane.normal.x;
            group.y[k] = plane.normal.y;
            group.z[k] = plane.normal.z;
            group.d[k] = plane.d;
        }
    }
}

namespace
{
// Whether the parameters read by the node tests equal the retained ones; stores them when not.
bool TakeRetainedParameters(RetainedSceneCull& retained, const SceneCullingParameters& parameters)
{
    // Compares only the groups in use; those behind them may hold leftovers that would cause
    // needless differences.
    const size_t groupBytes = size_t((parameters.planeCount + 3) / 4) * sizeof(CullingPlaneGroup);
    // The comparison is by bits, so 0.0 and -0.0 differ, which costs one extra cull but keeps no
    // wrong node. The retained plane count starts at -1, which no clamped count equals, so the
    // first cull does not match.
    const bool same = retained.cullingMask == parameters.cullingMask && retained.planeCount == parameters.planeCount
        && std::memcmp(retained.planeGroups, parameters.planeGroups, groupBytes) == 0
        && std::memcmp(retained.layerCullDistances, parameters.layerCullDistances, sizeof(retained.layerCullDistances))
            == 0
        && retained.layerCullMode == parameters.layerCullMode
        && std::memcmp(&retained.layerCullPlaneNormal, &parameters.layerCullPlaneNormal, sizeof(Vector3f)) == 0
        && std::memcmp(&retained.position, &parameters.position, sizeof(Vector3f)) == 0;
    if (same)
        return true;
    retained.cullingMask = parameters.cullingMask;
    retained.planeCount = parameters.planeCount;
    std::memcpy(retained.planeGroups, parameters.planeGroups, sizeof(retained.planeGroups));
    std::memcpy(retained.layerCullDistances, parameters.layerCullDistances, sizeof(retained.layerCullDistances));
    retained.layerCullMode = parameters.layerCullMode;
    retained.layerCullPlaneNormal = parameters.layerCullPlaneNormal;
    retained.position = parameters.position;
    return false;
}

bool SameRetainedNodes(const CullingNodeList& list, const RetainedNodeCull& retained)
{
    // The count is checked before the bounds are compared, since the retained array holds only
    // that many boxes.
    if (!retained.valid || retained.nodes.size() != list.count
        || std::memcmp(retained.bounds.data(), list.bounds, list.count * sizeof(AABB)) != 0)
        return false;
    for (size_t i = 0; i < list.count; ++i)
    {
        const SceneNode& node = list.nodes[i];
        const RetainedNodeCull::NodeInputs& kept = retained.nodes[i];
        // The node's LOD set and group need no comparison: a list with any LOD mask is never
        // marked valid.
        if (node.renderer != kept.renderer || node.layer != kept.layer || node.lodMask != kept.lodMask
            || node.pendingRemoval != kept.pendingRemoval)
            return false;
    }
    return true;
}

int CullNodeListRetained(const CullingNodeList& list, const SceneCullingParameters& parameters,
    bool sameParameters, RetainedNodeCull& retained, int32_t* output, int32_t& firstInvalid)
{
    if (list.count == 0)
    {
        firstInvalid = -1;
        return 0;
    }
    if (sameParameters && SameRetainedNodes(list, retained))
    {
        std::copy(retained.kept.begin(), retained.kept.end(), output);
        firstInvalid = retained.firstInvalid;
        return int(retained.kept.size());
    }
    const int kept = CullNodeListImmediate(list, parameters, output, firstInvalid);
    // Growing without initialising is enough, as the loop below assigns every entry.
    retained.nodes.resize_uninitialized(list.count);
    bool anyLOD = false;
    for (size_t i = 0; i < list.count; ++i)
    {
        const SceneNode& node = list.nodes[i];
        retained.nodes[i] = {node.renderer, node.layer, node.lodMask, node.pendingRemoval};
        anyLOD |= node.lodMask != 0;
    }
    retained.bounds.assign(list.bounds, list.bounds + list.count);
    retained.kept.assign(output, output + kept);
    retained.firstInvalid = firstInvalid;
    // Active levels can change while every compared input stays equal, so a list with LOD nodes
    // must not be reused.
    retained.valid = !anyLOD;
    return kept;
}
} // namespace

void ScheduleSceneCullingJobs(JobWaitHandle& cullFence, const JobWaitHandle& dependency,
    const SceneCullingParameters& parameters, CullResults& results, RetainedSceneCull* retained)
{
    int nonEmpty = 0;
    for (const CullingNodeList& list : parameters.nodeLists)
        nonEmpty += list.count != 0 ? 1 : 0;
    for (int i = 0; i < kCullingNodeListCount; ++i)
    {
        // Reset before any return, so that empty lists also report no nodes and no invalid bounds.
        results.lists[i].size = 0;
        results.firstInvalidNode[i] = -1;
    }
    if (nonEmpty == 0)
        return;
    uint64_t total = 0;
    for (const CullingNodeList& list : parameters.nodeLists)
        total += list.count;
    // No job system (tools, some tests), or a set so small that scheduling, waking and waiting for
    // the workers costs more than its tests: the same tests on this thread.
    if (GetJobQueue() == nullptr || (total < uint64_t(kMaximumNodesCulledInline) && dependency.IsEmpty()))
    {
        // Neither the caster test nor the range filter is part of the retained comparison, so a
        // cull using one could be given indices that the other inputs alone decided.
        if (retained != nullptr && parameters.casterTest == nullptr && parameters.rangeFilter == nullptr)
        {
            // Taken once, ahead of the loop: the call stores new parameters, so asking again for
            // the second list would report them as unchanged.
            const bool sameParameters = TakeRetainedParameters(*retained, parameters);
            for (int i = 0; i < kCullingNodeListCount; ++i)
                results.lists[i].size = CullNodeListRetained(parameters.nodeLists[i], parameters, sameParameters,
                    retained->lists[i], results.lists[i].indices, results.firstInvalidNode[i]);
            return;
        }
        for (int i = 0; i < kCullingNodeListCount; ++i)
            results.lists[i].size = CullNodeListImmediate(
                parameters.nodeLists[i], parameters, results.lists[i].indices, results.firstInvalidNode[i]);
        return;
    }

    const int workers = GetJobQueueWorkerThreadCount();
    // Sized by the non-empty lists, matching the one job group that the loop below adds for each
    // of them.
    AllocateJobFenceList(cullFence, uint32_t(nonEmpty));
    for (int i = 0; i < kCullingNodeListCount; ++i)
    {
        const CullingNodeList& list = parameters.nodeLists[i];
        if (list.count == 0)
            continue;
        void* memory = RADIR_MALLOC(kMemTempJobAlloc, sizeof(CullNodeListJobData));
        auto* data = new (memory) CullNodeListJobData();
        data->parameters = &parameters;
        data->list = list;
        data->output = &results.lists[i];
        data->firstInvalidOutput = &results.firstInvalidNode[i];
        data->listIndex = i;
        // The occlusion-ordered list is one range when occlusion decides it; no occlusion module
        // exists here, so every list is cut the same way.
        const int minimum
            = parameters.casterTest != nullptr ? kMinimumNodesPerCasterCullingJob : kMinimumNodesPerCullingJob;
        data->rangeCount = SplitCullingRanges(workers, list.count, minimum, data->ranges);
        ScheduleJobIntoFenceList(
            cullFence, &CullNodeRangeJob, data, uint32_t(data->rangeCount), dependency, &CombineCullRangesJob);
    }
    ScheduleFenceListCompletion(cullFence);
}

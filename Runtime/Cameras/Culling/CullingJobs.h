#pragma once

#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstdint>

class BaseRenderer;

constexpr int kMinimumNodesPerCullingJob = 256;
constexpr int kMinimumNodesPerCasterCullingJob = 4096;
// Fewer nodes than this in all lists together are culled on the scheduling thread when nothing
// must run first, and fewer visible nodes are prepared there: below it the hand-off to workers
// idle since the last frame costs more than the tests and copies it shares out.
constexpr int kMaximumNodesCulledInline = 4096;

// A camera's last cull on the calling thread: what the tests read of the parameters, of every
// node and of its bounds, and what they kept. A scene that stood still since, seen by a camera
// that did not move, keeps the same nodes: a cull whose inputs equal these bit for bit takes its
// indices from here, and any difference culls again and keeps the new inputs. Lists with a node
// under a LOD group (its levels change with the camera's distance) are always culled.
struct RetainedNodeCull
{
    struct NodeInputs
    {
        const BaseRenderer* renderer;
        int32_t layer;
        int32_t lodMask;
        uint8_t pendingRemoval;
    };
    RetainedNodeCull() : nodes(kMemCulling), bounds(kMemCulling), kept(kMemCulling) { }

    dynamic_array<NodeInputs> nodes;
    dynamic_array<AABB> bounds;
    dynamic_array<int32_t> kept;
    int32_t firstInvalid = -1;
    bool valid = false;
};

struct RetainedSceneCull
{
    uint32_t cullingMask = 0;
    int32_t planeCount = -1;
    CullingPlaneGroup planeGroups[kMaxCullingPlaneGroups] = {};
    float layerCullDistances[32] = {};
    int32_t layerCullMode = kLayerCullNone;
    Vector3f layerCullPlaneNormal {0.0f, 0.0f, 0.0f};
    Vector3f position {0.0f, 0.0f, 0.0f};
    RetainedNodeCull lists[kCullingNodeListCount];
};

// Schedules, after `dependency`, the range jobs and the packing job of every non-empty node list
// and joins their handles into `cullFence` (left empty when every list is empty, and when the
// lists were culled before the return: fewer than kMaximumNodesCulledInline nodes and no
// dependency). The output
// lists must have room for their node list's whole count; the parameters and the scene stay
// untouched until the fence is waited for. With `retained`, a cull made before the return reuses
// and updates it; a light's caster cull and a filtered one never do.
void ScheduleSceneCullingJobs(JobWaitHandle& cullFence, const JobWaitHandle& dependency,
    const SceneCullingParameters& parameters, CullResults& results, RetainedSceneCull* retained = nullptr);

// How a list of `count` nodes is cut for `workerCount` workers: ranges of at least `minimum`,
// at most 2 x workers + 2 and 16 of them, one range without workers. Returns the range count.
int SplitCullingRanges(int workerCount, uint64_t count, int minimum, JobRange (&ranges)[kMaxJobRanges]);

// The tests one node passes before any plane test: its layer is in the mask, it has a renderer,
// it is not pending removal and, under a LOD group, its level is active.
bool PassesCullingCandidateFilter(const SceneNode& node, const SceneCullingParameters& parameters, uint32_t mask);
// True when the box lies wholly on the outer side of any of the planes (tested four at a time).
bool IsAABBOutsidePlaneGroups(const AABB& box, const CullingPlaneGroup* groups, int planeCount);
// The layer distance test of the parameters' layer cull mode.
bool PassesLayerCullDistance(const AABB& box, int layer, const SceneCullingParameters& parameters);
// Bounds with a NaN or infinite component are never visible.
bool IsAABBFinite(const AABB& box);

// The single-threaded form of one list's cull, for callers without jobs; returns the kept count.
// `firstInvalid` is the first node with NaN or infinite bounds, -1 none.
int CullNodeListImmediate(
    const CullingNodeList& list, const SceneCullingParameters& parameters, int32_t* output, int32_t& firstInvalid);

/*
 * Decides the draw order of render objects and their passes by comparing keys one after another,
 * where the first pair that differs gives the answer. The forward comparators take small pass
 * entries and look the keys up through objectIndex, while the deferred and pre-pass ones compare
 * the objects themselves. The schedule functions at the end hand a raw range and a comparator to
 * the parallel sort and return its fence. Where a key's arguments are swapped, the larger value
 * goes first.
 */
#include "Runtime/RenderLoops/RenderObjectSorting.h"

#include "Runtime/RenderLoops/ParallelIntroSort.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <cstddef>
#include <cstring>

// Each key answers from the first difference; KEY_LESS(x, y) goes before when x < y.
#define RADIR_SORT_KEY_LESS(x, y)                                                                                      \
    do                                                                                                                 \
    {                                                                                                                  \
        if ((x) != (y))                                                                                                \
            return (x) < (y);                                                                                          \
    } while (false)

// The top byte is the sign and the upper seven exponent bits, so one bucket spans a factor of
// four. The comparators treat a larger sortDistance as nearer; among negative values the bucket
// grows with the magnitude, so -1 gives 191, -3 gives 192 and -10 gives 193, and ascending buckets
// run front to back.
uint32_t DistanceBucket(float sortDistance)
{
    uint32_t bits;
    std::memcpy(&bits, &sortDistance, sizeof(bits));
    return bits >> 24;
}

bool UseDistanceBuckets(int opaqueSortMode)
{
    // A non-zero mode settles the answer without reading the device caps.
    if (opaqueSortMode != 0)
        return opaqueSortMode == 1;
    return !GetGraphicsCaps().renderLoopFlag;
}

bool CompareOpaquePassEntries::operator()(const RenderPassEntry& a, const RenderPassEntry& b) const
{
    const RenderObject& oa = objects[a.objectIndex];
    const RenderObject& ob = objects[b.objectIndex];
    RADIR_SORT_KEY_LESS(oa.sortKey, ob.sortKey);
    RADIR_SORT_KEY_LESS(oa.queue, ob.queue);
    // Negated because false sorts before true: the entries with the first-pass bit go ahead of the
    // rest.
    RADIR_SORT_KEY_LESS(!a.IsFirstPass(), !b.IsFirstPass());
    if (distanceBuckets)
        RADIR_SORT_KEY_LESS(DistanceBucket(oa.sortDistance), DistanceBucket(ob.sortDistance));
    RADIR_SORT_KEY_LESS(oa.lightmapIndices, ob.lightmapIndices);
    RADIR_SORT_KEY_LESS(ob.staticBatchIndex, oa.staticBatchIndex);
    // Pointers only tell whether the shaders differ; the ids give the order, so it does not depend
    // on where objects lie in memory.
    if (oa.shader != ob.shader)
        RADIR_SORT_KEY_LESS(oa.shaderInstanceID, ob.shaderInstanceID);
    if (oa.material != ob.material)
        RADIR_SORT_KEY_LESS(oa.materialInstanceID, ob.materialInstanceID);
    RADIR_SORT_KEY_LESS(a.GetPassIndex(), b.GetPassIndex());
    RADIR_SORT_KEY_LESS(oa.customPropertiesHash, ob.customPropertiesHash);
    // Only objects that agree on all state keys get here, so the exact distance never splits a run
    // of equal state.
    RADIR_SORT_KEY_LESS(ob.sortDistance, oa.sortDistance);
    RADIR_SORT_KEY_LESS(ob.sortingFudge, oa.sortingFudge);
    return a.objectIndex < b.objectIndex;
}

namespace
{
// The keys of a transparent comparison but the object, bit for bit: material and shader
// pointers, then the ids, lightmaps, layer and order, values hash, static batch and distance in
// one run, then queue, slot and fudge. Equal bits are equal keys, so objects that match here
// compare by index alone; any other pair (a -0 distance beside a 0 included) takes the chain.
constexpr size_t kTransparentRunBegin = offsetof(RenderObject, materialInstanceID);
constexpr size_t kTransparentRunEnd = offsetof(RenderObject, depth);
// No padding may lie between shader and node, so the first memcmp covers the two pointers and
// nothing else.
static_assert(offsetof(RenderObject, shader) + sizeof(Shader*) == offsetof(RenderObject, node));
static_assert(offsetof(RenderObject, sortDistance) + sizeof(float) == kTransparentRunEnd);
// A key moved out of this run would drop out of the memcmp, and objects differing in it would
// wrongly pass as equal.
static_assert(offsetof(RenderObject, materialInstanceID) < offsetof(RenderObject, lightmapIndices)
    && offsetof(RenderObject, lightmapIndices) < offsetof(RenderObject, sortKey)
    && offsetof(RenderObject, sortKey) < offsetof(RenderObject, customPropertiesHash)
    && offsetof(RenderObject, customPropertiesHash) < offsetof(RenderObject, staticBatchIndex)
    && offsetof(RenderObject, staticBatchIndex) < offsetof(RenderObject, sortDistance));

// Leaves out node, depth, subsetIndex and subshader, which the transparent chain does not read
// either.
bool SameTransparentKeys(const RenderObject& a, const RenderObject& b)
{
    return std::memcmp(&a, &b, offsetof(RenderObject, node)) == 0
        && std::memcmp(reinterpret_cast<const char*>(&a) + kTransparentRunBegin,
               reinterpret_cast<const char*>(&b) + kTransparentRunBegin, kTransparentRunEnd - kTransparentRunBegin)
        == 0
        && a.queue == b.queue && a.materialIndex == b.materialIndex && a.sortingFudge == b.sortingFudge;
}
} // namespace

bool CompareTransparentPassEntries::operator()(const RenderPassEntry& a, const RenderPassEntry& b) const
{
    const RenderObject& oa = objects[a.objectIndex];
    const RenderObject& ob = objects[b.objectIndex];
    // Neighbours of one field of sprites differ in their index alone: n - 1 such comparisons
    // tell a sorted list, each otherwise walking every key.
    constexpr uint32_t kPassKeyBits = RenderPassEntry::kFirstPassBit | RenderPassEntry::kPassIndexMask;
    // Only the first-pass bit and the pass index count here: words 0x01000000 and 0x03000000
    // differ in the multiple-passes bit alone and still match.
    if (((a.passWord ^ b.passWord) & kPassKeyBits) == 0 && SameTransparentKeys(oa, ob))
        return a.objectIndex < b.objectIndex;
    RADIR_SORT_KEY_LESS(oa.sortKey, ob.sortKey);
    RADIR_SORT_KEY_LESS(oa.queue, ob.queue);
    // Blending needs back to front, so the exact distance comes before all state keys: -10 is
    // drawn before -3.
    RADIR_SORT_KEY_LESS(oa.sortDistance, ob.sortDistance);
    RADIR_SORT_KEY_LESS(oa.sortingFudge, ob.sortingFudge);
    // As unsigned, a slot of -1 becomes 65535 and goes last.
    RADIR_SORT_KEY_LESS(uint16_t(oa.materialIndex), uint16_t(ob.materialIndex));
    RADIR_SORT_KEY_LESS(!a.IsFirstPass(), !b.IsFirstPass());
    // The distances are equal by now, so the buckets can differ only for 0 against -0, which give
    // 0 and 128.
    if (distanceBuckets)
        RADIR_SORT_KEY_LESS(DistanceBucket(oa.sortDistance), DistanceBucket(ob.sortDistance));
    RADIR_SORT_KEY_LESS(oa.lightmapIndices, ob.lightmapIndices);
    RADIR_SORT_KEY_LESS(ob.staticBatchIndex, oa.staticBatchIndex);
    if (oa.shader != ob.shader)
        RADIR_SORT_KEY_LESS(oa.shaderInstanceID, ob.shaderInstanceID);
    if (oa.material != ob.material)
        RADIR_SORT_KEY_LESS(oa.materialInstanceID, ob.materialInstanceID);
    RADIR_SORT_KEY_LESS(a.GetPassIndex(), b.GetPassIndex());
    RADIR_SORT_KEY_LESS(oa.customPropertiesHash, ob.customPropertiesHash);
    return a.objectIndex < b.objectIndex;
}

bool CompareDeferredRenderObjects::operator()(const RenderObject& a, const RenderObject& b) const
{
    RADIR_SORT_KEY_LESS(a.sortKey, b.sortKey);
    RADIR_SORT_KEY_LESS(a.queue, b.queue);
    if (distanceBuckets)
        RADIR_SORT_KEY_LESS(DistanceBucket(a.sortDistance), DistanceBucket(b.sortDistance));
    RADIR_SORT_KEY_LESS(a.lightmapIndices, b.lightmapIndices);
    RADIR_SORT_KEY_LESS(b.staticBatchIndex, a.staticBatchIndex);
    // Different materials end the comparison here, even with equal ids; distance orders only
    // objects that share a material.
    if (a.material != b.material)
        return a.materialInstanceID < b.materialInstanceID;
    return b.sortDistance < a.sortDistance;
}

// Asks the deferred order both ways and lets the fudge decide only when neither object goes first.
// Without the second question, an object that belongs later could win on its fudge and the order
// would contradict itself.
bool ComparePrePassRenderObjects::operator()(const RenderObject& a, const RenderObject& b) const
{
    const CompareDeferredRenderObjects deferred {distanceBuckets};
    if (deferred(a, b))
        return true;
    if (deferred(b, a))
        return false;
    return b.sortingFudge < a.sortingFudge;
}

// The sort works on raw pointers into the array, so the array must not be resized or destroyed
// before the fence completes.
JobWaitHandle ParallelSortRenderObjects(dynamic_array<RenderObject>& objects, bool distanceBuckets)
{
    return ScheduleParallelIntroSort(
        objects.data(), objects.data() + objects.size(), CompareDeferredRenderObjects {distanceBuckets});
}

JobWaitHandle ParallelSortPrePassObjects(dynamic_array<RenderObject>& objects, bool distanceBuckets)
{
    return ScheduleParallelIntroSort(
        objects.data(), objects.data() + objects.size(), ComparePrePassRenderObjects {distanceBuckets});
}

// Only the entries move. The objects must keep their places meanwhile, as each entry finds its
// keys through objectIndex.
JobWaitHandle ScheduleOpaquePassSort(
    dynamic_array<RenderPassEntry>& entries, const RenderObject* objects, bool distanceBuckets)
{
    return ScheduleParallelIntroSort(
        entries.data(), entries.data() + entries.size(), CompareOpaquePassEntries {objects, distanceBuckets});
}

JobWaitHandle ScheduleTransparentPassSort(
    dynamic_array<RenderPassEntry>& entries, const RenderObject* objects, bool distanceBuckets)
{
    return ScheduleParallelIntroSort(
        entries.data(), entries.data() + entries.size(), CompareTransparentPassEntries {objects, distanceBuckets});
}

#undef RADIR_SORT_KEY_LESS

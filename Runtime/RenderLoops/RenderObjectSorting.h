#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/RenderLoops/RenderObject.h"

#include <cstdint>

// The orders the render loops draw in. Each answers whether a goes before b; every key is read
// from the render objects, and ties end on a unique index, so each order is total.

// Forward opaque passes: layer/order, queue, first pass, [distance bucket], lightmaps, static
// batch, shader, material, pass, custom values (so renderers with equal values end up adjacent
// and share a batch), nearer first, fudge, object.
struct CompareOpaquePassEntries
{
    const RenderObject* objects;
    bool distanceBuckets;
    bool operator()(const RenderPassEntry& a, const RenderPassEntry& b) const;
};

// Forward transparent passes: layer/order, queue, farther first, fudge, material slot, first
// pass, [distance bucket], lightmaps, static batch, shader, material, pass, custom values,
// object.
struct CompareTransparentPassEntries
{
    const RenderObject* objects;
    bool distanceBuckets;
    bool operator()(const RenderPassEntry& a, const RenderPassEntry& b) const;
};

// The light pre-pass base pass, on render objects directly.
struct ComparePrePassRenderObjects
{
    bool distanceBuckets;
    bool operator()(const RenderObject& a, const RenderObject& b) const;
};

// The deferred G-buffer pass: as the pre-pass order without the fudge.
struct CompareDeferredRenderObjects
{
    bool distanceBuckets;
    bool operator()(const RenderObject& a, const RenderObject& b) const;
};

// The coarse front-to-back key: the top 8 bits of the float's bit pattern.
uint32_t DistanceBucket(float sortDistance);
// Whether the orders above sort by distance bucket, from a camera's opaque sort mode: 1 on, any
// other non-zero mode off, and 0 (the default) only on a device that does not make front-to-back
// order unnecessary (both back ends do).
bool UseDistanceBuckets(int opaqueSortMode);

// Sort the entries in place, spreading large lists over jobs; wait on the answered fence before
// reading them. `objects` must outlive the fence.
JobWaitHandle ScheduleOpaquePassSort(
    dynamic_array<RenderPassEntry>& entries, const RenderObject* objects, bool distanceBuckets);
// Render objects in place by the deferred (or the light pre-pass) loop's order; wait on the fence
// before reading them.
JobWaitHandle ParallelSortRenderObjects(dynamic_array<RenderObject>& objects, bool distanceBuckets);
JobWaitHandle ParallelSortPrePassObjects(dynamic_array<RenderObject>& objects, bool distanceBuckets);
JobWaitHandle ScheduleTransparentPassSort(
    dynamic_array<RenderPassEntry>& entries, const RenderObject* objects, bool distanceBuckets);

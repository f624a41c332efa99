#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

// A job's share of an index range, and how many ranges the range was cut into.
struct JobRange
{
    uint64_t start;
    uint64_t count;
    uint64_t jobCount;
};
static_assert(sizeof(JobRange) == 24, "a job range is three 64-bit numbers");

// The most jobs CalculateJobCount ever asks for: an array of this many ranges always suffices for
// SplitIndicesIntoJobRanges.
constexpr int kMaxJobRanges = 16;

// How many jobs to cut `total` indices into, at least `minimumPerJob` each: 1 without workers,
// else min(2 * workers + 2, ceiling(total / minimumPerJob)), at most kMaxJobRanges. A minimum of 0
// gives 0. The first form asks the global queue for its worker count.
int CalculateJobCount(uint64_t total, uint64_t minimumPerJob);
int CalculateJobCount(int workerCount, uint64_t total, uint64_t minimumPerJob);

// Cuts [0, total) into at most `jobCount` ranges of ceiling(total / jobCount) indices, the last
// one taking what is left; returns the number of ranges written (0 for no jobs or no indices).
int SplitIndicesIntoJobRangesWithCount(JobRange* ranges, uint64_t total, int jobCount);
// The same with CalculateJobCount's job count; `ranges` holds kMaxJobRanges entries.
int SplitIndicesIntoJobRanges(JobRange* ranges, uint64_t total, uint64_t minimumPerJob);

// Sub-items of many items cut into batches of at most `capacity` sub-items each.
struct SubItemRange
{
    uint32_t start; // within its item
    uint32_t count;
};

struct SubItemBatch
{
    uint32_t firstRange;
    uint32_t rangeCount;
};

struct SubItemBatches
{
    explicit SubItemBatches(uint32_t capacityPerBatch)
        : capacity(capacityPerBatch)
    {
    }

    uint32_t currentBatch = 0;
    uint32_t countInCurrentBatch = 0;
    // Sub-items per batch; 0 means no limit.
    uint32_t capacity;
    uint32_t itemCount = 0;
    dynamic_array<SubItemBatch> batches;
};

struct AddedSubItemRanges
{
    uint32_t firstRange;
    uint32_t rangeCount;
};

// Appends the next item's `subItemCount` sub-items: they fill the current batch up to its
// capacity and then open new batches; each range goes into `ranges` with the item's index in
// `itemIndices`. The item counter grows by one, also for an item without sub-items.
AddedSubItemRanges AddSubItemsToBatches(SubItemBatches& batches, uint32_t subItemCount,
    dynamic_array<SubItemRange>& ranges, dynamic_array<uint32_t>& itemIndices);

/*
 * Splits work for jobs: an index total into contiguous ranges, and items' sub-items into batches
 * of limited capacity. The job count follows from the workers and the minimum per job, and the
 * split may use fewer. Batching keeps its position in the caller's SubItemBatches, so each call
 * continues the batch the last one left open.
 */
#include "Runtime/CoreServices/Jobs/JobRanges.h"

#include "Runtime/CoreServices/Jobs/JobSystem.h"

#include <algorithm>

namespace
{
uint64_t DivideRoundingUp(uint64_t value, uint64_t divisor)
{
    // Adding divisor - 1 first could overflow for large values.
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}
} // namespace

int CalculateJobCount(uint64_t total, uint64_t minimumPerJob)
{
    return CalculateJobCount(GetJobQueueWorkerThreadCount(), total, minimumPerJob);
}

int CalculateJobCount(int workerCount, uint64_t total, uint64_t minimumPerJob)
{
    // No workers first: the caller's thread then does it all, whatever the minimum.
    if (workerCount <= 0)
        return 1;
    if (minimumPerJob == 0)
        return 0;
    // With 4 workers the cap is 10; total 100 and minimum 30 give 4. A total of 0 gives 0.
    uint64_t wanted = std::min<uint64_t>(2 * uint64_t(workerCount) + 2, DivideRoundingUp(total, minimumPerJob));
    return static_cast<int>(std::min<uint64_t>(wanted, kMaxJobRanges));
}

int SplitIndicesIntoJobRangesWithCount(JobRange* ranges, uint64_t total, int jobCount)
{
    if (jobCount <= 0 || total == 0)
        return 0;
    const uint64_t perJob = DivideRoundingUp(total, uint64_t(jobCount));
    // Rounding perJob up can leave fewer ranges than jobs, never more: 10 indices for 6 jobs make
    // 5 ranges of 2.
    const uint64_t rangeCount = DivideRoundingUp(total, perJob);
    for (uint64_t i = 0; i < rangeCount; ++i)
    {
        const uint64_t start = i * perJob;
        ranges[i] = {start, std::min(perJob, total - start), rangeCount};
    }
    return static_cast<int>(rangeCount);
}

int SplitIndicesIntoJobRanges(JobRange* ranges, uint64_t total, uint64_t minimumPerJob)
{
    return SplitIndicesIntoJobRangesWithCount(ranges, total, CalculateJobCount(total, minimumPerJob));
}

AddedSubItemRanges AddSubItemsToBatches(SubItemBatches& batches, uint32_t subItemCount,
    dynamic_array<SubItemRange>& ranges, dynamic_array<uint32_t>& itemIndices)
{
    const AddedSubItemRanges added {static_cast<uint32_t>(ranges.size()), 0};
    const uint32_t capacity = batches.capacity != 0 ? batches.capacity : UINT32_MAX;
    if (batches.batches.empty())
        batches.batches.push_back({static_cast<uint32_t>(ranges.size()), 0});

    uint32_t start = 0;
    while (start < subItemCount)
    {
        // Checked only while sub-items remain, so a batch filled exactly gets no empty successor.
        if (batches.countInCurrentBatch == capacity)
        {
            batches.batches.push_back({static_cast<uint32_t>(ranges.size()), 0});
            ++batches.currentBatch;
            batches.countInCurrentBatch = 0;
        }
        // With capacity 10 and 7 already used, 5 sub-items become {0, 3} here and {3, 2} in the
        // next batch.
        const uint32_t count = std::min(capacity - batches.countInCurrentBatch, subItemCount - start);
        ranges.push_back({start, count});
        itemIndices.push_back(batches.itemCount);
        ++batches.batches[batches.currentBatch].rangeCount;
        batches.countInCurrentBatch += count;
        start += count;
    }
    // An item without sub-items adds no range but still uses up an index.
    ++batches.itemCount;
    return {added.firstRange, static_cast<uint32_t>(ranges.size()) - added.firstRange};
}

/*
 * Checks the arithmetic that cuts work into jobs. Index ranges are split by first choosing a job
 * count from the workers and a minimum per job, then cutting even ranges. Sub-items are instead
 * appended item by item to batches of limited capacity, where the batch state carries over from
 * one call to the next.
 */
#include "Runtime/CoreServices/Jobs/JobRanges.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Found by argument lookup in the records' own (global) namespace.
static bool operator==(const JobRange& a, const JobRange& b)
{
    return a.start == b.start && a.count == b.count && a.jobCount == b.jobCount;
}

// Lets a failed comparison print the ranges as readable triples.
static std::ostream& operator<<(std::ostream& out, const JobRange& range)
{
    return out << "{" << range.start << "," << range.count << "," << range.jobCount << "}";
}

namespace
{
struct JobCountCase
{
    int workers;
    uint64_t total;
    uint64_t minimumPerJob;
    int expected;
};

std::vector<JobRange> Split(uint64_t total, int jobCount)
{
    // The split writes into a buffer of full size first; the count it returns then trims the
    // vector, so comparing vectors also checks the number of ranges.
    std::vector<JobRange> ranges(kMaxJobRanges + 1);
    ranges.resize(SplitIndicesIntoJobRangesWithCount(ranges.data(), total, jobCount));
    return ranges;
}
} // namespace

TEST(JobRanges, CalculateJobCount)
{
    // The last two rows guard the 64-bit limits. The count has to be capped at 16 before it is
    // narrowed to int, and a ceiling taken as (total + minimum - 1) / minimum would wrap in the
    // last row and give 0 instead of 1.
    const JobCountCase cases[] = {
        {3, 1000, 100, 8}, // 2 * 3 + 2
        {20, 1000, 100, 10}, // ceiling(1000 / 100)
        {20, 100000, 1, 16}, // at most 16
        {0, 100000, 1, 1}, // no workers: the caller's thread does it all
        {3, 1001, 1000, 2},
        {3, 0, 10, 0},
        {3, 1000, 0, 0}, // no minimum: no jobs, and no division by zero
        {0, 1000, 0, 1}, // no workers comes before the minimum
        {128, UINT64_MAX, 1, 16},
        {3, UINT64_MAX, UINT64_MAX, 1},
    };
    for (const JobCountCase& c : cases)
        EXPECT_EQ(CalculateJobCount(c.workers, c.total, c.minimumPerJob), c.expected)
            << c.workers << " workers, " << c.total << " / " << c.minimumPerJob;
}

TEST(JobRanges, SplitCutsEvenRangesAndTheLastTakesTheRest)
{
    // Each range takes ceiling(10 / 3) = 4 indices, which leaves 2 for the last.
    EXPECT_EQ(Split(10, 3), (std::vector<JobRange> {{0, 4, 3}, {4, 4, 3}, {8, 2, 3}}));
    EXPECT_EQ(Split(12, 3), (std::vector<JobRange> {{0, 4, 3}, {4, 4, 3}, {8, 4, 3}}));
    // Four jobs of ceiling(9 / 4) = 3 cover 9 in three ranges.
    EXPECT_EQ(Split(9, 4), (std::vector<JobRange> {{0, 3, 3}, {3, 3, 3}, {6, 3, 3}}));
    // The third number is the count of ranges really cut, 2 here, not the 5 jobs asked for.
    EXPECT_EQ(Split(2, 5), (std::vector<JobRange> {{0, 1, 2}, {1, 1, 2}}));
    EXPECT_EQ(Split(7, 1), (std::vector<JobRange> {{0, 7, 1}}));
    EXPECT_TRUE(Split(0, 3).empty());
    EXPECT_TRUE(Split(10, 0).empty());
}

TEST(JobRanges, SplitIndicesCoversTheRangeWithoutAGlobalQueue)
{
    // Without a job system there are no workers: one range.
    JobRange ranges[kMaxJobRanges];
    ASSERT_EQ(SplitIndicesIntoJobRanges(ranges, 1000, 10), 1);
    EXPECT_TRUE(ranges[0] == (JobRange {0, 1000, 1}));
    // No workers comes before the minimum: a minimum of 0 still gives the one range.
    EXPECT_EQ(SplitIndicesIntoJobRanges(ranges, 1000, 0), 1);
}

TEST(JobRanges, SubItemsFillBatchesUpToTheirCapacity)
{
    SubItemBatches batches(10);
    dynamic_array<SubItemRange> ranges;
    dynamic_array<uint32_t> items;

    AddedSubItemRanges added = AddSubItemsToBatches(batches, 4, ranges, items);
    EXPECT_EQ(added.firstRange, 0u);
    EXPECT_EQ(added.rangeCount, 1u);
    // 6 fill the first batch, 10 the second, 9 open a third.
    added = AddSubItemsToBatches(batches, 25, ranges, items);
    EXPECT_EQ(added.firstRange, 1u);
    EXPECT_EQ(added.rangeCount, 3u);
    added = AddSubItemsToBatches(batches, 0, ranges, items);
    EXPECT_EQ(added.rangeCount, 0u);
    added = AddSubItemsToBatches(batches, 1, ranges, items);
    // The empty item added no range, so this one follows directly on ranges 0 to 3.
    EXPECT_EQ(added.firstRange, 4u);

    // Starts count from the beginning of each item, not of the batch: the 25 sub-items are cut at
    // 6 and 16.
    const SubItemRange expectedRanges[] = {{0, 4}, {0, 6}, {6, 10}, {16, 9}, {0, 1}};
    // Item 2 had no sub-items and is missing here, but it still used up its index, so the next
    // item is 3.
    const uint32_t expectedItems[] = {0, 1, 1, 1, 3};
    ASSERT_EQ(ranges.size(), 5u);
    for (size_t i = 0; i < ranges.size(); ++i)
    {
        EXPECT_EQ(ranges[i].start, expectedRanges[i].start) << i;
        EXPECT_EQ(ranges[i].count, expectedRanges[i].count) << i;
        EXPECT_EQ(items[i], expectedItems[i]) << i;
    }
    ASSERT_EQ(batches.batches.size(), 3u);
    EXPECT_EQ(batches.batches[0].firstRange, 0u);
    EXPECT_EQ(batches.batches[0].rangeCount, 2u);
    EXPECT_EQ(batches.batches[1].firstRange, 2u);
    EXPECT_EQ(batches.batches[1].rangeCount, 1u);
    EXPECT_EQ(batches.batches[2].firstRange, 3u);
    EXPECT_EQ(batches.batches[2].rangeCount, 2u);
    EXPECT_EQ(batches.currentBatch, 2u);
    // 9 left over from the second item plus 1 from the last fill the batch exactly, and no further
    // batch is opened ahead of need.
    EXPECT_EQ(batches.countInCurrentBatch, 10u);
    EXPECT_EQ(batches.itemCount, 4u);
}

TEST(JobRanges, SubItemBatchesWithoutCapacityNeverCut)
{
    // A capacity of 0 means no limit, so both items share one batch with one range each.
    SubItemBatches batches(0);
    dynamic_array<SubItemRange> ranges;
    dynamic_array<uint32_t> items;
    AddSubItemsToBatches(batches, 100000, ranges, items);
    AddSubItemsToBatches(batches, 3, ranges, items);
    EXPECT_EQ(ranges.size(), 2u);
    EXPECT_EQ(batches.batches.size(), 1u);
}

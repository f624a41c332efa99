/*
 * Checks the parallel sort of render pass entries against std::sort, and the comparators that give
 * it its order. Entries hold an index into an object array, and the comparators read keys through
 * a pointer to that array, so the objects must stay in place until the sort's fence has been
 * waited for. Equal keys end in a comparison of the object index, which makes the order total for
 * distinct indices and lets results be compared entry by entry. The sort runs on the job system
 * that a global environment creates before the tests.
 */
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/RenderLoops/ParallelIntroSort.h"
#include "Runtime/RenderLoops/RenderObjectSorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// Teardown mirrors setup: the job system is created after the startup callbacks and destroyed
// before the shutdown callbacks, so it does not outlast what they set up.
class SortingJobsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        CreateJobSystem();
    }
    void TearDown() override
    {
        DestroyJobSystem();
        RunShutdownCallbacks();
    }
};
// Registration happens during static initialization, ahead of RUN_ALL_TESTS. googletest takes
// ownership of the environment and deletes it, so nothing here may.
testing::Environment* const gSortingJobsEnvironment = testing::AddGlobalTestEnvironment(new SortingJobsEnvironment);

// A distinct non-null address with no object behind it: n 0 gives 0x1000, n 3 gives 0x4000. It may
// be compared but not dereferenced, which is why the ids are stored in the RenderObject as well.
Radir::Material* FakeMaterial(int n)
{
    return reinterpret_cast<Radir::Material*>(uintptr_t(0x1000 * (n + 1)));
}

Shader* FakeShader(int n)
{
    return reinterpret_cast<Shader*>(uintptr_t(0x100000 * (n + 1)));
}

// Objects whose keys collide often, so that every key of an order decides some pairs.
std::vector<RenderObject> MakeObjects(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<RenderObject> objects(count);
    for (RenderObject& object : objects)
    {
        const int material = int(random() % 4);
        const int shader = int(random() % 3);
        object.material = FakeMaterial(material);
        // The id follows from the material, so equal pointers carry equal ids. It falls as the
        // address rises, from 100 for material 0 to 79 for material 3, so ordering by address
        // would not match ordering by id.
        object.materialInstanceID = 100 - material * 7;
        object.shader = FakeShader(shader);
        object.shaderInstanceID = 50 + shader * 3;
        object.sortKey = 0x80008000u + (random() % 3);
        object.queue = int16_t(random() % 2 == 0 ? 2000 : 3000);
        object.lightmapIndices = random() % 2 == 0 ? 0xFFFFFFFFu : 0xFFFF0001u;
        object.staticBatchIndex = int32_t(random() % 3);
        // Half steps from -5.0 to 4.5, which floats hold exactly. The cast to int has to come
        // before the subtraction, which would otherwise wrap in unsigned arithmetic.
        object.sortDistance = float(int(random() % 20) - 10) * 0.5f;
        object.sortingFudge = uint16_t(random() % 3);
        object.materialIndex = int16_t(random() % 3);
    }
    return objects;
}

// Each entry gets its own index from 0 to count - 1, which settles ties between equal keys. The
// object array compared through these entries must therefore hold at least count objects.
std::vector<RenderPassEntry> MakeEntries(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<RenderPassEntry> entries(count);
    for (size_t i = 0; i < count; ++i)
    {
        entries[i].objectIndex = int32_t(i);
        entries[i].passWord = (random() % 3) | (random() % 2 == 0 ? RenderPassEntry::kFirstPassBit : 0u);
    }
    std::shuffle(entries.begin(), entries.end(), random);
    return entries;
}

// Sorts one copy with std::sort and one with the parallel sort, then compares object indices. The
// job count may vary between the two bounds, passed maximum first. A failed ASSERT leaves this
// helper but not the calling test, which goes on to its next case.
template<class Less> void ExpectSameOrderAsStdSort(size_t count, Less less, int expectedMaxJobs, int expectedMinJobs)
{
    std::vector<RenderPassEntry> entries = MakeEntries(count, uint32_t(count));
    std::vector<RenderPassEntry> expected = entries;
    std::sort(expected.begin(), expected.end(), less);

    dynamic_array<RenderPassEntry> sorted(kMemTempAlloc);
    sorted.assign(entries.begin(), entries.end());
    // Starts at -1 so that a count the sort did not write fails even a minimum of 0.
    int spawned = -1;
    JobWaitHandle fence = ScheduleParallelIntroSort(sorted.data(), sorted.data() + sorted.size(), less, &spawned);
    // The jobs sort the array in place, so nothing may read it before this wait.
    WaitForJobHandle(fence);
    ASSERT_EQ(sorted.size(), expected.size());
    for (size_t i = 0; i < count; ++i)
        ASSERT_EQ(sorted[i].objectIndex, expected[i].objectIndex) << "at " << i << " of " << count;
    EXPECT_LE(spawned, expectedMaxJobs) << count;
    EXPECT_GE(spawned, expectedMinJobs) << count;
}
} // namespace

// For the nonzero counts here the limit is the whole part of log2(count) minus 5, held between 0
// and 4: 64 gives 6 - 5 = 1, 512 gives 9 - 5 = 4, and 1000000 gives 19 - 5 = 14, cut to 4.
TEST(RenderObjectSortingTests, SpawnLimitGrowsWithTheLogOfTheCount)
{
    const struct
    {
        size_t count;
        int limit;
    } cases[] = {{0, 0}, {40, 0}, {63, 0}, {64, 1}, {127, 1}, {128, 2}, {256, 3}, {511, 3}, {512, 4}, {600, 4},
        {1000000, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(parallel_sort::SpawnLimit(c.count), c.limit) << c.count;
}

TEST(RenderObjectSortingTests, ParallelSortEqualsStdSortAndSpawnsAtMostItsLimit)
{
    for (const bool buckets : {false, true})
    {
        std::vector<RenderObject> objects = MakeObjects(5000, 7);
        // 40 entries stay on the calling thread; 600 and more spread over at most four jobs.
        const struct
        {
            size_t count;
            // A count of 100 may spawn one job but need not; from 600 on at least one is required,
            // so a sort that ran serially would fail.
            int maxJobs, minJobs;
        } cases[] = {{0, 0, 0}, {1, 0, 0}, {31, 0, 0}, {40, 0, 0}, {100, 1, 0}, {600, 4, 1}, {5000, 4, 1}};
        for (const auto& c : cases)
        {
            ExpectSameOrderAsStdSort(c.count, CompareOpaquePassEntries {objects.data(), buckets}, c.maxJobs, c.minJobs);
            ExpectSameOrderAsStdSort(
                c.count, CompareTransparentPassEntries {objects.data(), buckets}, c.maxJobs, c.minJobs);
        }
    }
}

TEST(RenderObjectSortingTests, ASortedListIsKeptWithoutJobsAndOneOutOfPlaceEntryIsStillSorted)
{
    std::vector<RenderObject> objects = MakeObjects(5000, 11);
    const CompareTransparentPassEntries less {objects.data(), false};
    std::vector<RenderPassEntry> expected = MakeEntries(objects.size(), 11);
    std::sort(expected.begin(), expected.end(), less);
    // -1: the sorted list as it is; otherwise that entry swapped with the last one.
    for (const ptrdiff_t swapped : {ptrdiff_t(-1), ptrdiff_t(0), ptrdiff_t(2500), ptrdiff_t(4998)})
    {
        dynamic_array<RenderPassEntry> entries(kMemTempAlloc);
        entries.assign(expected.begin(), expected.end());
        // Index 0 misplaces both ends, 2500 the middle, and 4998 just the last pair, which a
        // sortedness check that stops one entry short would miss.
        if (swapped >= 0)
            std::swap(entries[size_t(swapped)], entries.back());
        int spawned = -1;
        JobWaitHandle fence
            = ScheduleParallelIntroSort(entries.data(), entries.data() + entries.size(), less, &spawned);
        WaitForJobHandle(fence);
        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(entries[i].objectIndex, expected[i].objectIndex) << "swapped " << swapped << ", at " << i;
        if (swapped < 0)
        {
            EXPECT_EQ(spawned, 0);
        }
    }
}

TEST(RenderObjectSortingTests, AdversarialInputsFallBackToHeapSortAndStaySorted)
{
    // Sorted, reversed and all-equal-key inputs: the budget keeps the work bounded and the order
    // is still the total one.
    std::vector<RenderObject> objects(3000);
    // The comparator keeps the address of the objects, so the sort sees the keys written in the
    // loop below as long as the vector is not resized.
    CompareOpaquePassEntries less {objects.data(), false};
    for (int pattern = 0; pattern < 3; ++pattern)
    {
        dynamic_array<RenderPassEntry> entries(kMemTempAlloc);
        entries.resize_initialized(objects.size());
        for (size_t i = 0; i < entries.size(); ++i)
        {
            // Pattern 1 runs the indices from 2999 down to 0, the others upwards. The key set next
            // belongs to object i, not entry i; it cycles through 0 to 4, except in pattern 2,
            // where all keys are 7 and the index decides.
            entries[i].objectIndex = int32_t(pattern == 1 ? entries.size() - 1 - i : i);
            objects[i].sortKey = pattern == 2 ? 7 : uint32_t(i % 5);
        }
        JobWaitHandle fence = ScheduleParallelIntroSort(entries.data(), entries.data() + entries.size(), less);
        WaitForJobHandle(fence);
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), less)) << pattern;
    }
}

// One pair of objects is changed step by step, and later checks rely on values left by earlier
// ones. A deciding key is made equal before a lower one is tested, so the blocks cannot be
// reordered freely.
TEST(RenderObjectSortingTests, OrdersFollowTheirKeysInPriority)
{
    std::vector<RenderObject> objects(2);
    auto opaqueFirst = [&](const RenderPassEntry& a, const RenderPassEntry& b) {
        return CompareOpaquePassEntries {objects.data(), false}(a, b);
    };
    auto transparentFirst = [&](const RenderPassEntry& a, const RenderPassEntry& b) {
        return CompareTransparentPassEntries {objects.data(), false}(a, b);
    };
    RenderPassEntry a {nullptr, 0, 0};
    RenderPassEntry b {nullptr, 1, 0};

    // Sorting order beats distance and queue; a transparent far object draws first.
    objects[0].sortKey = 0x80008001u;
    objects[0].sortDistance = -100.0f;
    objects[1].sortKey = 0x80008000u;
    objects[1].sortDistance = -1.0f;
    objects[1].queue = 4000;
    EXPECT_TRUE(transparentFirst(b, a));
    objects[0].sortKey = objects[1].sortKey;
    objects[0].queue = objects[1].queue;
    EXPECT_TRUE(transparentFirst(a, b)) << "farther (more negative) first";
    EXPECT_TRUE(opaqueFirst(b, a)) << "opaque: nearer first";

    // Opaque: first pass before the rest, then the static batch index descending.
    objects[0].sortDistance = objects[1].sortDistance;
    a.passWord = 0;
    b.passWord = RenderPassEntry::kFirstPassBit;
    EXPECT_TRUE(opaqueFirst(b, a));
    b.passWord = 0;
    objects[0].staticBatchIndex = 2;
    EXPECT_TRUE(opaqueFirst(a, b));

    // Different shaders compare by instance id, equal pointers skip it whatever the id says.
    objects[0].staticBatchIndex = 0;
    objects[0].shader = FakeShader(0);
    objects[1].shader = FakeShader(1);
    objects[0].shaderInstanceID = 9;
    objects[1].shaderInstanceID = 3;
    EXPECT_TRUE(opaqueFirst(b, a));
    objects[1].shader = objects[0].shader;
    // The ids are still 9 and 3; if they were read despite the shared pointer, b would go first.
    EXPECT_TRUE(opaqueFirst(a, b)) << "falls through to the object index";
}

TEST(RenderObjectSortingTests, DistanceBucketsGroupFrontToBackOnlyWhenAsked)
{
    std::vector<RenderObject> objects(2);
    objects[0].sortDistance = 1000.0f;
    objects[1].sortDistance = 1.0f;
    objects[0].lightmapIndices = 0;
    objects[1].lightmapIndices = 1;
    const RenderPassEntry a {nullptr, 0, 0};
    const RenderPassEntry b {nullptr, 1, 0};
    // The outer parentheses are needed because braces do not group for the preprocessor, and the
    // comma inside them would split the macro argument.
    EXPECT_TRUE((CompareOpaquePassEntries {objects.data(), false}(a, b))) << "lightmaps decide";
    EXPECT_TRUE((CompareOpaquePassEntries {objects.data(), true}(b, a))) << "the bucket decides first";
    // 0x3F is the top byte of the float bits of 1.0, 0x3F800000. For 1000.0 the bits are
    // 0x447A0000 with top byte 0x44, which agrees with object 1 going first above.
    EXPECT_EQ(DistanceBucket(1.0f), 0x3Fu);
    EXPECT_TRUE((ComparePrePassRenderObjects {true}(objects[1], objects[0])));
}

TEST(RenderObjectSortingTests, TransparentNeighboursEqualButForOneKeyOrderByThatKeyNotByIndex)
{
    // Object 1 takes rank 0 of the key named, object 0 rank 1, which goes after; everything else
    // the two share. Equal keys are answered by the index, so an equality shortcut that missed a
    // key would put object 0 first.
    struct Case
    {
        const char* key;
        // A plain function pointer, so the lambdas cannot capture. Each receives the object and
        // its entry because some keys live in one and some in the other.
        void (*setRank)(RenderObject& object, RenderPassEntry& entry, int rank);
    };
    // Rank 0 must be the value that goes first. The static batch index sorts downwards, so there
    // rank 0 gets 2 and rank 1 gets 1; for the distance, rank 0 gets -2, the farther one.
    const Case cases[] = {
        {"sort key", [](RenderObject& o, RenderPassEntry&, int rank) { o.sortKey = 0x80008000u + uint32_t(rank); }},
        {"queue", [](RenderObject& o, RenderPassEntry&, int rank) { o.queue = int16_t(3000 + rank); }},
        {"distance", [](RenderObject& o, RenderPassEntry&, int rank) { o.sortDistance = float(rank) - 2.0f; }},
        {"fudge", [](RenderObject& o, RenderPassEntry&, int rank) { o.sortingFudge = uint16_t(1 + rank); }},
        {"material slot", [](RenderObject& o, RenderPassEntry&, int rank) { o.materialIndex = int16_t(rank); }},
        {"first pass",
            [](RenderObject&, RenderPassEntry& e, int rank) { e.passWord = rank == 0 ? RenderPassEntry::kFirstPassBit : 0; }},
        {"lightmaps", [](RenderObject& o, RenderPassEntry&, int rank) { o.lightmapIndices = 0xFFFF0001u + uint32_t(rank); }},
        {"static batch", [](RenderObject& o, RenderPassEntry&, int rank) { o.staticBatchIndex = 2 - rank; }},
        {"shader",
            [](RenderObject& o, RenderPassEntry&, int rank)
            {
                // The addresses run against the ids: rank 0 has the higher address but the lower
                // id, 8, so a comparison by pointer would fail here.
                o.shader = FakeShader(1 - rank);
                o.shaderInstanceID = 8 + rank;
            }},
        {"material",
            [](RenderObject& o, RenderPassEntry&, int rank)
            {
                o.material = FakeMaterial(1 - rank);
                o.materialInstanceID = 8 + rank;
            }},
        {"pass",
            [](RenderObject&, RenderPassEntry& e, int rank)
            { e.passWord = RenderPassEntry::kFirstPassBit | uint32_t(1 + rank); }},
        {"values hash", [](RenderObject& o, RenderPassEntry&, int rank) { o.customPropertiesHash = 4 + rank; }},
    };
    for (const Case& c : cases)
    {
        std::vector<RenderObject> objects(2);
        for (RenderObject& object : objects)
        {
            object.material = FakeMaterial(2);
            object.shader = FakeShader(2);
            object.queue = 3000;
            object.lightmapIndices = 0xFFFF0000u;
        }
        RenderPassEntry a {nullptr, 0, RenderPassEntry::kFirstPassBit};
        RenderPassEntry b {nullptr, 1, RenderPassEntry::kFirstPassBit};
        const CompareTransparentPassEntries less {objects.data(), false};
        ASSERT_TRUE(less(a, b)) << c.key << ": equal keys go by index";
        c.setRank(objects[0], a, 1);
        c.setRank(objects[1], b, 0);
        EXPECT_TRUE(less(b, a)) << c.key;
        // Both directions are asked, since a comparator that answers true both ways is no strict
        // order, and std::sort has undefined behaviour with it.
        EXPECT_FALSE(less(a, b)) << c.key;
    }

    // What a transparent order never reads, and a distance of -0 beside 0: still by index.
    std::vector<RenderObject> objects(2);
    objects[0].depth = 5.0f;
    objects[0].subsetIndex = 3;
    objects[0].subshader = 1;
    // -0 equals 0 as a float but differs in the sign bit, so a shortcut that compared raw bits
    // would see two different keys.
    objects[1].sortDistance = -0.0f;
    const CompareTransparentPassEntries less {objects.data(), false};
    const RenderPassEntry a {nullptr, 0, 0};
    const RenderPassEntry b {nullptr, 1, 0};
    EXPECT_TRUE(less(a, b));
    EXPECT_FALSE(less(b, a));
}

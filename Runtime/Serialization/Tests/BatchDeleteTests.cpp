/*
 * Checks that objects are destroyed in batches on a separate deletion thread, or on the spot when
 * that thread is not running. Probes record the thread their destructor ran on, and a callback
 * records a batch's slots and deleted objects. StopBatchDeleteThread finishes the pending batches
 * before it returns, so the tests read the records after it without a lock.
 */
#include "Runtime/Serialization/BatchDelete.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Destructors and the callback can run on the deletion thread, so the count is atomic and the two
// lists are filled under gRecordMutex.
std::atomic<int> gDestroyed {0};
std::mutex gRecordMutex;
std::vector<std::string> gDestructorThreads;
std::vector<std::pair<int32_t, int32_t>> gBatches;

// Records where its destructor runs.
class DeletionProbe : public Object
{
    RADIR_OBJECT_CLASS(DeletionProbe, Object, 321)

public:
    DeletionProbe(MemoryLabel label, ObjectCreationMode mode)
        : Object(label, mode)
    {
    }
    ~DeletionProbe() override
    {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        {
            std::lock_guard<std::mutex> lock(gRecordMutex);
            gDestructorThreads.push_back(name);
        }
        // Counts after the name is stored, so a test that sees the full count also finds the names
        // in the list.
        gDestroyed.fetch_add(1);
    }
};

void RecordBatch(int32_t slots, int32_t deleted)
{
    std::lock_guard<std::mutex> lock(gRecordMutex);
    gBatches.emplace_back(slots, deleted);
}

class BatchDeleteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RunStartupCallbacks();
        // Clears what earlier setup left behind. The probe class is then registered after
        // StaticInitialize and before the registry is built.
        Object::StaticDestroy();
        Object::StaticInitialize();
        DeletionProbe::RegisterClass();
        Object::BuildClassRegistry();
        gDestroyed = 0;
        gDestructorThreads.clear();
        gBatches.clear();
        SetDeleteBatchDoneCallback(&RecordBatch);
    }
    void TearDown() override
    {
        // Also reached when the test has already stopped the thread or never started it. Stopping
        // comes before the callback is cleared, so pending batches are still reported.
        StopBatchDeleteThread();
        SetDeleteBatchDoneCallback(nullptr);
        EXPECT_EQ(Object::GetInstanceIDMap()->size(), 0u);
    }

    static std::vector<InstanceID> CreateProbes(int count)
    {
        std::vector<InstanceID> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back(Object::CreateByClassID(DeletionProbe::kClassID, 0, kMemBaseObject, kCreateObjectDefault)
                              ->GetInstanceID());
        return ids;
    }

    static bool WaitForDestroyed(int count)
    {
        // The wait has a deadline, so a stuck destructor makes the test fail instead of hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (gDestroyed.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return gDestroyed.load() >= count;
    }
};
} // namespace

RADIR_IMPLEMENT_OBJECT_CLASS(DeletionProbe)

TEST_F(BatchDeleteTest, IdsGoToTheThreadInBatchesOfAtMost256)
{
    StartBatchDeleteThread();
    const std::vector<InstanceID> ids = CreateProbes(600);
    DeleteObjectsByInstanceID(ids.data(), int32_t(ids.size()));
    // The ids stop resolving once the call returns, whether or not the destructors have run yet.
    for (InstanceID id : ids)
        EXPECT_EQ(Object::IDToPointer(id), nullptr);
    StopBatchDeleteThread();

    EXPECT_EQ(gDestroyed.load(), 600);
    EXPECT_EQ(gBatches, (std::vector<std::pair<int32_t, int32_t>> {{256, 256}, {256, 256}, {88, 88}}));

    DeleteObjectsByInstanceID(ids.data(), 0);
    EXPECT_TRUE(gBatches.size() == 3u);
}

// The main thread holds the map's lock the whole time: a destructor that took it would never
// finish.
TEST_F(BatchDeleteTest, DestructorsRunOnTheDeletionThreadWithoutTheIdMap)
{
    StartBatchDeleteThread();
    const std::vector<InstanceID> ids = CreateProbes(20);
    Object::LockInstanceIDMap();
    DeleteObjectsByInstanceID(ids.data(), int32_t(ids.size()));
    const bool finished = WaitForDestroyed(20);
    // Unlocked before the assertion, which on failure would leave the test with the map still
    // locked.
    Object::UnlockInstanceIDMap();
    ASSERT_TRUE(finished);
    for (const std::string& name : gDestructorThreads)
        EXPECT_EQ(name, "BatchDeleteObje"); // the system keeps 15 characters
}

TEST_F(BatchDeleteTest, GoneIdsAndUnfilledSlotsAreEmptySlots)
{
    StartBatchDeleteThread();
    std::vector<InstanceID> ids = CreateProbes(3);
    // No probe has this id, so its slot stays empty and the batch counts 4 slots but 3 objects.
    ids.insert(ids.begin() + 1, -999998);
    DeleteObjectsByInstanceID(ids.data(), int32_t(ids.size()));

    DeleteBatch batch;
    BeginDeleteBatch(batch, 10);
    EXPECT_EQ(batch.capacity, 10);
    for (InstanceID id : CreateProbes(7))
        batch.objects[batch.length++] = Object::IDToPointer(id);
    // Commits with 7 of 10 slots filled; the report gives the capacity, not the length, as its
    // slot count.
    CommitDeleteBatch(batch);
    StopBatchDeleteThread();

    EXPECT_EQ(gDestroyed.load(), 10);
    EXPECT_EQ(gBatches, (std::vector<std::pair<int32_t, int32_t>> {{4, 3}, {10, 7}}));
}

TEST_F(BatchDeleteTest, AppendingPastTheCapacityCommitsAndBeginsAnother)
{
    StartBatchDeleteThread();
    DeleteBatch batch;
    // Three objects fill the first batch and appending then begins batches of 256, so 300 - 3 -
    // 256 = 41 remain for the last one, which the caller has to commit itself.
    BeginDeleteBatch(batch, 3);
    for (InstanceID id : CreateProbes(300))
        AppendToDeleteBatch(batch, Object::IDToPointer(id));
    CommitDeleteBatch(batch);
    StopBatchDeleteThread();
    EXPECT_EQ(gDestroyed.load(), 300);
    EXPECT_EQ(gBatches, (std::vector<std::pair<int32_t, int32_t>> {{3, 3}, {256, 256}, {256, 41}}));
}

// More than a ring's worth of batches: the producer waits for space and the ring wraps.
TEST_F(BatchDeleteTest, ManyBatchesWrapTheRing)
{
    StartBatchDeleteThread();
    constexpr int kRounds = 700; // 700 full batches of 2056 bytes, about 1.4 rings
    int expected = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        DeleteBatch batch;
        // Reserves the full capacity but fills one slot, so the ring wraps without creating 256
        // objects per batch.
        BeginDeleteBatch(batch, kMaxDeleteBatchSize);
        const InstanceID id = CreateProbes(1)[0];
        batch.objects[0] = Object::IDToPointer(id);
        batch.length = 1;
        CommitDeleteBatch(batch);
        ++expected;
    }
    StopBatchDeleteThread();
    EXPECT_EQ(gDestroyed.load(), expected);
    EXPECT_EQ(gBatches.size(), size_t(kRounds));
}

TEST_F(BatchDeleteTest, WithoutTheThreadBatchesAreDeletedOnTheSpot)
{
    // The thread is never started here, so the destructors run inside the call and the counts hold
    // without a wait.
    const std::vector<InstanceID> ids = CreateProbes(5);
    DeleteObjectsByInstanceID(ids.data(), int32_t(ids.size()));
    EXPECT_EQ(gDestroyed.load(), 5);
    EXPECT_EQ(gBatches, (std::vector<std::pair<int32_t, int32_t>> {{5, 5}}));
}

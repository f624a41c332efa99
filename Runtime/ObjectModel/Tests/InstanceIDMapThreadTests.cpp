#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{
// More objects than the map's initial capacity (half its buckets), so the table grows while
// readers look in it.
constexpr int kObjectCount = InstanceIDMap::kInitialBucketCount / 2 + 4000;
constexpr int kReaderCount = 2;

struct SharedState
{
    std::atomic<InstanceID> newest {0};
    std::atomic<bool> destroying {false};
    std::atomic<bool> done {false};
    std::atomic<int> wrongObjects {0};
    std::atomic<int> missingObjects {0};
    std::atomic<long> lookups {0};
};

// Looks up the newest id and a spread of older ones. While objects are only added every
// published id must resolve, and always to the object carrying that id.
void* ReadWhileMainThreadWrites(void* data)
{
    SharedState& state = *static_cast<SharedState*>(data);
    long lookups = 0;
    while (!state.done.load(std::memory_order_acquire))
    {
        const InstanceID newest = state.newest.load(std::memory_order_acquire);
        if (newest == 0)
            continue;
        // A miss counts only while nothing is being destroyed, which is asked after the miss.
        auto missed = [&state]
        {
            if (!state.destroying.load(std::memory_order_acquire))
                state.missingObjects.fetch_add(1);
        };
        for (InstanceID id = newest; id <= -12 && id <= newest + 2000; id += 2 + 2 * (lookups % 97))
        {
            Object::LockInstanceIDMap();
            const Object* object = Object::GetInstanceIDMap()->Lookup(id);
            if (object != nullptr && object->GetInstanceID() != id)
                state.wrongObjects.fetch_add(1);
            Object::UnlockInstanceIDMap();
            if (object == nullptr)
                missed();
            ++lookups;
        }
        if (Object::FindByInstanceIDThreadSafe(newest, Object::kFindThreadSafe) == nullptr)
            missed();
        Thread::YieldProcessor();
    }
    state.lookups.fetch_add(lookups);
    return nullptr;
}

using InstanceIDMapThreads = FreshObjectModelTest;

TEST_F(InstanceIDMapThreads, LookupsUnderTheLockSeeAConsistentMapWhileTheMainThreadWrites)
{
    SharedState state;
    Thread readers[kReaderCount];
    for (Thread& reader : readers)
        ASSERT_TRUE(reader.Run(&ReadWhileMainThreadWrites, &state));

    std::vector<Object*> objects;
    objects.reserve(kObjectCount);
    for (int i = 0; i < kObjectCount; ++i)
    {
        objects.push_back(CreateTestObject<stand_in::Transform>());
        state.newest.store(objects.back()->GetInstanceID(), std::memory_order_release);
    }
    const size_t grownBucketCount = Object::GetInstanceIDMap()->bucket_count();
    state.destroying.store(true, std::memory_order_release);
    for (Object* object : objects)
        DestroyObjectNow(object);

    state.done.store(true, std::memory_order_release);
    for (Thread& reader : readers)
        reader.WaitForExit();

    EXPECT_EQ(state.wrongObjects.load(), 0);
    EXPECT_EQ(state.missingObjects.load(), 0);
    EXPECT_GT(state.lookups.load(), 0);
    EXPECT_GT(grownBucketCount, InstanceIDMap::kInitialBucketCount);
}
} // namespace

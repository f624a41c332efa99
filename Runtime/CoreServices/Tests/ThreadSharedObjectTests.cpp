/*
 * Checks reference counting that may happen on several threads: an object starts with one hold,
 * and the release that removes the last one destroys it. Tests count destructor calls, since a
 * destroyed object can no longer be asked.
 */
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/WeakPtrSharedData.h"

#include <gtest/gtest.h>

#include <new>
#include <thread>
#include <vector>

namespace
{
struct Tracked : ThreadSharedObject
{
    static int s_Destroyed;
    ~Tracked() override { ++s_Destroyed; }
};
int Tracked::s_Destroyed = 0;

// Memory comes from the labeled allocator and the object is constructed in place, because Release
// is later given the same label to free it with.
template<class T, class... Args> T* CreateLabeled(MemoryLabel label, Args... args)
{
    return new (MallocLabeled(sizeof(T), 16, label, 0, __FILE__, __LINE__)) T(args...);
}
} // namespace

TEST(ThreadSharedObject, TheLastReleaseDestroysFromAnyThread)
{
    Tracked::s_Destroyed = 0;
    Tracked* object = CreateLabeled<Tracked>(kMemGeometry);
    EXPECT_EQ(object->GetRefCount(), 1);
    constexpr int kHolders = 8;
    for (int i = 0; i < kHolders; ++i)
        object->AddRef();
    std::vector<std::thread> threads;
    for (int i = 0; i < kHolders; ++i)
        threads.emplace_back([object] { object->Release(kMemGeometry); });
    for (std::thread& thread : threads)
        thread.join();
    // One initial hold plus eight, minus the eight released by the threads, leaves one, so nothing
    // may be destroyed yet.
    EXPECT_EQ(Tracked::s_Destroyed, 0);
    EXPECT_EQ(object->GetRefCount(), 1);
    object->Release(kMemGeometry);
    EXPECT_EQ(Tracked::s_Destroyed, 1);
}

TEST(ThreadSharedObject, HoldsGivenBackTogetherDestroyOnlyWithTheLastOne)
{
    Tracked::s_Destroyed = 0;
    Tracked* object = CreateLabeled<Tracked>(kMemGeometry);
    object->AddRefs(5);
    object->Releases(3, kMemGeometry);
    // Giving back zero holds changes nothing: 1 + 5 - 3 is still 3.
    object->Releases(0, kMemGeometry);
    EXPECT_EQ(Tracked::s_Destroyed, 0);
    EXPECT_EQ(object->GetRefCount(), 3);
    object->Releases(3, kMemGeometry);
    EXPECT_EQ(Tracked::s_Destroyed, 1) << "the six holds gone, the last three at once";
}

TEST(WeakPtrSharedData, StartsWithOneReferenceAndItsValue)
{
    WeakPtrSharedData* data = CreateLabeled<WeakPtrSharedData>(kMemAudio, 77);
    EXPECT_EQ(data->GetRefCount(), 1);
    EXPECT_EQ(data->GetValue(), 77);
    data->Release(kMemAudio);
}

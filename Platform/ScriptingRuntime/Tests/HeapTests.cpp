#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/GCHandle.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/Tests/TestClasses.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#define GC_THREADS
#include <gc/gc.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <signal.h>
#include <string>
#include <thread>
#include <vector>

using namespace RuntimeTests;
using managed::ClassOf;

namespace
{
class ManagedHeapTest : public testing::Test
{
protected:
    void SetUp() override { EnsureRuntimeStarted(); }
};

// Runs the work on a thread attached for its length. Objects the tests expect to be collected are
// only ever touched there, so that no stale copy of their address lies on the main thread's stack
// for the conservative scan to find.
template<class Work> void OnAttachedThread(Work work)
{
    std::thread(
        [&work]
        {
            managed::ThreadRecord* thread = managed::ThreadRecord::Attach(managed::Runtime::GetDomain());
            work();
            managed::ThreadRecord::Detach(thread);
        })
        .join();
}

// The process's anonymous resident memory, kB; -1 when unknown.
long ResidentAnonymousKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stol(line.substr(8));
    }
    return -1;
}

Tracked* NewTracked(int32_t payload)
{
    auto* tracked = static_cast<Tracked*>(managed::Heap::AllocateObject(ClassOf<Tracked>()));
    tracked->payload = payload;
    return tracked;
}

// A list of the strings "0" to "count - 1", made on an attached thread and held by a pinned handle.
uint32_t PinNumberList(int count)
{
    uint32_t handle = 0;
    OnAttachedThread(
        [&]
        {
            auto* list = managed::List<managed::String*>::New();
            for (int i = 0; i < count; ++i)
                list->Add(managed::String::NewFromUTF8(std::to_string(i)));
            handle = managed::GCHandle::NewPinned(list);
        });
    return handle;
}
} // namespace

TEST_F(ManagedHeapTest, APinnedHandleKeepsItsObjectUntilFreed)
{
    uint32_t handle = 0;
    OnAttachedThread([&] { handle = managed::GCHandle::NewPinned(NewTracked(101)); });
    ASSERT_NE(handle, 0u);

    managed::Heap::CollectAndWaitForFinalizers();
    EXPECT_FALSE(Tracked::WasFinalized(101));
    OnAttachedThread(
        [&]
        {
            auto* target = static_cast<Tracked*>(managed::GCHandle::GetTarget(handle));
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(target->payload, 101);
        });

    managed::GCHandle::Free(handle);
    EXPECT_EQ(managed::GCHandle::GetTarget(handle), nullptr);
    managed::Heap::CollectAndWaitForFinalizers();
    EXPECT_TRUE(Tracked::WasFinalized(101));
}

TEST_F(ManagedHeapTest, ASuppressedFinalizerNeverRuns)
{
    OnAttachedThread(
        [&]
        {
            NewTracked(111);
            managed::Heap::SuppressFinalize(NewTracked(112));
        });
    managed::Heap::CollectAndWaitForFinalizers();
    EXPECT_TRUE(Tracked::WasFinalized(111));
    EXPECT_FALSE(Tracked::WasFinalized(112));
}

TEST_F(ManagedHeapTest, FreedAndForeignHandlesFindNothing)
{
    EXPECT_EQ(managed::GCHandle::GetTarget(0), nullptr);
    EXPECT_EQ(managed::GCHandle::GetTarget(0x00FFFFFF), nullptr);
    managed::Object* object = managed::Heap::AllocateObject(ClassOf<Tracked>());
    uint32_t live = managed::GCHandle::GetLiveCount();
    uint32_t first = managed::GCHandle::NewPinned(object);
    managed::GCHandle::Free(first);
    managed::GCHandle::Free(first);
    EXPECT_EQ(managed::GCHandle::GetLiveCount(), live);
    // The slot is reused by the next handle; the old handle still finds nothing.
    uint32_t second = managed::GCHandle::NewPinned(object);
    EXPECT_NE(second, first);
    EXPECT_EQ(managed::GCHandle::GetTarget(first), nullptr);
    EXPECT_EQ(managed::GCHandle::GetTarget(second), object);
    managed::GCHandle::Free(first);
    EXPECT_EQ(managed::GCHandle::GetTarget(second), object) << "a stale free leaves the new owner alone";
    managed::GCHandle::Free(second);
}

TEST_F(ManagedHeapTest, AnAttachedThreadsStackKeepsItsObjectsAlive)
{
    std::mutex mutex;
    std::condition_variable changed;
    int stage = 0;
    std::thread holder(
        [&]
        {
            managed::ThreadRecord* thread = managed::ThreadRecord::Attach(managed::Runtime::GetDomain());
            EXPECT_EQ(managed::ThreadRecord::Current(), thread);
            Tracked* volatile held = NewTracked(202);
            std::unique_lock lock(mutex);
            stage = 1;
            changed.notify_all();
            changed.wait(lock, [&] { return stage == 2; });
            EXPECT_EQ(held->payload, 202);
            lock.unlock();
            managed::ThreadRecord::Detach(thread);
            EXPECT_EQ(managed::ThreadRecord::Current(), nullptr);
        });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stage == 1; });
    }
    managed::Heap::CollectAndWaitForFinalizers();
    EXPECT_FALSE(Tracked::WasFinalized(202));
    {
        std::lock_guard lock(mutex);
        stage = 2;
        changed.notify_all();
    }
    holder.join();
}

TEST_F(ManagedHeapTest, ThreadsThatNeverAttachedHaveNoRecord)
{
    EXPECT_NE(managed::ThreadRecord::Current(), nullptr) << "the main thread attaches at start-up";
    std::thread([] { EXPECT_EQ(managed::ThreadRecord::Current(), nullptr); }).join();
}


// A thread stopped while it was running, not waiting, must come out of the collection with the signal
// mask it went in with: one left blocking the collector's signals cannot be stopped again, and the next
// collection gives up on it and aborts the process.
TEST_F(ManagedHeapTest, AThreadStoppedWhileRunningKeepsItsSignalMask)
{
    std::atomic<int> stage{0};
    sigset_t before;
    sigset_t after;
    std::thread busy(
        [&]
        {
            managed::ThreadRecord* thread = managed::ThreadRecord::Attach(managed::Runtime::GetDomain());
            pthread_sigmask(SIG_BLOCK, nullptr, &before);
            stage = 1;
            // Busy but passing through a library call each turn, where a deferred signal is handled.
            while (stage.load() == 1)
                pthread_sigmask(SIG_BLOCK, nullptr, &after);
            pthread_sigmask(SIG_BLOCK, nullptr, &after);
            managed::ThreadRecord::Detach(thread);
        });
    while (stage.load() == 0)
        std::this_thread::yield();
    managed::Heap::Collect();
    stage = 2;
    busy.join();

    for (int signal : {GC_get_suspend_signal(), GC_get_thr_restart_signal()})
    {
        EXPECT_EQ(sigismember(&before, signal), 0) << "signal " << signal;
        EXPECT_EQ(sigismember(&after, signal), 0) << "signal " << signal << " left blocked by the collection";
    }
}

// A thread waiting for a lock that the collecting thread holds is stopped all the same; had its stop
// waited for the lock, the collection would give up after its resends and abort the process.
TEST_F(ManagedHeapTest, AThreadWaitingForALockTheCollectingThreadHoldsIsStopped)
{
    std::mutex held;
    std::unique_lock lock(held);
    std::atomic<bool> attached{false};
    std::thread waiter(
        [&]
        {
            managed::ThreadRecord* thread = managed::ThreadRecord::Attach(managed::Runtime::GetDomain());
            attached = true;
            {
                std::lock_guard wait(held);
            }
            managed::ThreadRecord::Detach(thread);
        });
    while (!attached.load())
        std::this_thread::yield();
    // Time to reach the lock; the collection stops the thread wherever it is.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    managed::Heap::Collect();
    lock.unlock();
    waiter.join();
}
TEST_F(ManagedHeapTest, ArraysHaveTheThirtyTwoByteHeaderAndCheckedAccess)
{
    managed::Array* bytes = managed::Array::New(ClassOf<uint8_t>(), 5);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->GetLength(), 5u);
    EXPECT_EQ(bytes->bounds, nullptr);
    EXPECT_EQ(bytes->GetElementClass(), ClassOf<uint8_t>());
    EXPECT_EQ(static_cast<char*>(bytes->GetElementAddress(2, 1)) - reinterpret_cast<char*>(bytes), 34);

    auto* labels = managed::ArrayOf<Label>::New(3);
    labels->Data()[1].text = managed::String::NewFromUTF8("one");
    EXPECT_EQ((*labels)[1].text->ToUTF8(), "one");
    EXPECT_THROW((*labels)[3], managed::ThrownException);
    EXPECT_THROW(managed::ArrayOf<int32_t>::New(-1), managed::ThrownException);
    EXPECT_EQ(managed::Array::New(ClassOf<double>(), uintptr_t(1) << 40), nullptr);
    EXPECT_EQ(managed::Array::New(ClassOf<void>(), 1), nullptr);
    EXPECT_EQ(managed::ArrayOf<int32_t>::New(0)->GetLength(), 0u);

    auto* objects = managed::ArrayOf<managed::Object*>::New(2);
    objects->SetRef(1, labels);
    EXPECT_EQ(objects->GetRef(1), labels);
}

TEST_F(ManagedHeapTest, BoxingCopiesValuesAndPassesReferencesThrough)
{
    Vector2 value {1, 2};
    managed::Object* box = managed::Box(value);
    value.x = 9;
    EXPECT_EQ(managed::UnboxAs<Vector2>(box).x, 1.0f);
    EXPECT_EQ(static_cast<char*>(managed::Unbox(box)) - reinterpret_cast<char*>(box), 16);
    managed::String* text = managed::String::NewFromUTF8("x");
    EXPECT_EQ(managed::Box(ClassOf<managed::String>(), &text), text);
    EXPECT_EQ(managed::Box(nullptr, &value), nullptr);
    EXPECT_THROW(managed::UnboxAs<int32_t>(box), managed::ThrownException);
    EXPECT_THROW(managed::UnboxAs<int32_t>(nullptr), managed::ThrownException);

    // Booleans box into two shared boxes: a bool result costs no allocation.
    managed::Box(true);
    managed::Box(false);
    const size_t before = managed::Heap::GetThreadAllocatedBytes();
    managed::Object* yes = managed::Box(true);
    EXPECT_EQ(managed::Box(true), yes);
    EXPECT_TRUE(managed::UnboxAs<bool>(yes));
    EXPECT_FALSE(managed::UnboxAs<bool>(managed::Box(false)));
    EXPECT_EQ(managed::Heap::GetThreadAllocatedBytes(), before);
}

TEST_F(ManagedHeapTest, ListsGrowAndCheckTheirIndex)
{
    auto* list = managed::List<int32_t>::New();
    for (int32_t i = 0; i < 10; ++i)
        list->Add(i * i);
    EXPECT_EQ(list->get_Count(), 10);
    EXPECT_EQ(list->get_Item(9), 81);
    EXPECT_GE(list->items->GetLength(), 10u);
    EXPECT_THROW(list->get_Item(10), managed::ThrownException);
    list->Clear();
    EXPECT_EQ(list->get_Count(), 0);
}

TEST_F(ManagedHeapTest, ObjectsReachableFromAHandleSurviveRepeatedCollections)
{
    const uint32_t handle = PinNumberList(2000);
    for (int round = 0; round < 3; ++round)
    {
        // Garbage in between, so that freed memory is reused if anything was wrongly collected.
        for (int i = 0; i < 5000; ++i)
            managed::String::NewFromUTF8("garbage garbage garbage");
        managed::Heap::Collect();
    }
    auto* list = static_cast<managed::List<managed::String*>*>(managed::GCHandle::GetTarget(handle));
    ASSERT_EQ(list->get_Count(), 2000);
    for (int i = 0; i < 2000; i += 97)
        EXPECT_EQ(list->get_Item(i)->ToUTF8(), std::to_string(i));
    managed::GCHandle::Free(handle);
}

TEST_F(ManagedHeapTest, SteadyGarbageIsCollectedInsteadOfSpreadOverFreshMemory)
{
    // A game's frames: a small live set and garbage every frame. The heap must stay near what
    // one collection cycle needs, not grow by all the garbage ever made.
    constexpr int64_t kBlock = 1024;
    constexpr int64_t kGarbage = int64_t(48) << 20;
    OnAttachedThread(
        []
        {
            for (int64_t made = 0; made < kGarbage; made += kBlock)
                managed::ArrayOf<uint8_t>::New(kBlock);
        });
    EXPECT_LT(managed::Heap::GetHeapSize(), size_t(16) << 20);
}

TEST_F(ManagedHeapTest, HeapTheCollectorMapsIsResidentAtOnce)
{
    // Left untouched until objects first landed on them, the heap's pages made the resident size
    // creep up over a whole long run while the heap itself stayed the same size.
    constexpr size_t kExpansion = size_t(8) << 20;
    const long before = ResidentAnonymousKilobytes();
    ASSERT_GE(before, 0);
    ASSERT_NE(GC_expand_hp(kExpansion), 0);
    EXPECT_GE(ResidentAnonymousKilobytes() - before, long(kExpansion / 1024 * 3 / 4));
}

TEST(ManagedHeapRoots, TheGLStacksAndTheThreadSanitizersLibrariesAreNotScannedAndEveryOtherIs)
{
    // The GL stack's and the thread sanitizer's data are megabytes: as roots they held collections
    // off while garbage spread over fresh heap. A library left out wrongly would lose the references it holds.
    const struct
    {
        const char* path;
        bool scanned;
    } kCases[] = {
        {"/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", false},
        {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", false},
        {"/usr/lib/x86_64-linux-gnu/libgallium-24.2.8.so", false},
        {"/usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0", false},
        {"/usr/lib/x86_64-linux-gnu/libGLESv2.so.2", false},
        {"/usr/lib/x86_64-linux-gnu/libglapi.so.0", false},
        {"/usr/lib/x86_64-linux-gnu/libz3.so.4", false},
        {"/usr/lib/x86_64-linux-gnu/libtsan.so.2", false},
        {"", true}, // the program itself
        {nullptr, true},
        {"/usr/lib/x86_64-linux-gnu/libstdc++.so.6", true},
        {"/usr/lib/x86_64-linux-gnu/libc.so.6", true},
        {"/usr/lib/x86_64-linux-gnu/libgc.so.1", true},
        {"/usr/lib/x86_64-linux-gnu/libz.so.1", true}, // not the solver's "libz3."
        {"/work/build/libGameGlue.so", true}, // "libG" is not "libGL"
        {"/work/build/libtsanity.so", true},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(managed::Heap::IsScannedForRoots(c.path), c.scanned) << (c.path != nullptr ? c.path : "(null)");
}

TEST_F(ManagedHeapTest, ReachableBytesAreWhatTheLastCollectionKeptWhateverTheHeapsSize)
{
    // Each string is pinned by a handle of its own: a stale copy of an address that the
    // conservative scan finds then keeps one string, where one of a list's kept the whole list.
    constexpr int kStrings = 2000;
    managed::Heap::Collect();
    const size_t before = managed::Heap::GetReachableBytes();
    std::vector<uint32_t> handles(kStrings);
    OnAttachedThread(
        [&]
        {
            for (int i = 0; i < kStrings; ++i)
                handles[i] = managed::GCHandle::NewPinned(managed::String::NewFromUTF8(std::to_string(i)));
        });
    managed::Heap::Collect();
    const size_t kept = managed::Heap::GetReachableBytes();
    EXPECT_GE(kept, before + kStrings * sizeof(managed::String)) << "before " << before;

    // Neither garbage made since nor the heap growing by a step is kept.
    managed::Heap::Disable();
    OnAttachedThread(
        []
        {
            for (int i = 0; i < 5000; ++i)
                managed::String::NewFromUTF8("garbage garbage garbage");
        });
    const size_t heapSize = managed::Heap::GetHeapSize();
    ASSERT_NE(GC_expand_hp(size_t(1) << 20), 0);
    EXPECT_GT(managed::Heap::GetHeapSize(), heapSize);
    EXPECT_EQ(managed::Heap::GetReachableBytes(), kept);
    managed::Heap::Enable();

    for (uint32_t handle : handles)
        managed::GCHandle::Free(handle);
    managed::Heap::Collect();
    EXPECT_LE(managed::Heap::GetReachableBytes() + kStrings * sizeof(managed::String), kept);
}

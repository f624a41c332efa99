/*
 * Drives DynamicHeapAllocator through its routing rules: requests go to pools or to separate large
 * blocks depending on their size relative to the pool increment. Tests tell the routes apart by
 * the pool, large-block and reserved-memory counters, and by comparing addresses. Further tests
 * cover foreign pointers, reallocation across both routes, failure messages on stdout and use from
 * several threads. Most of them end by freeing what they took and checking that no allocation or
 * pool remains.
 */
#include "Runtime/CoreServices/Memory/Heaps/DynamicHeapAllocator.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using Heap = DynamicHeapAllocator<LowLevelAllocator>;
// The size limits in the tests follow from this: half of it is 524,288, where large blocks begin,
// and a quarter is 262,144, where older pools are no longer scanned.
constexpr size_t kPoolIncrement = 1048576;

// The range is half open: start itself is inside, start + bytes is not.
bool Within(const void* pointer, const void* start, size_t bytes)
{
    const char* p = static_cast<const char*>(pointer);
    const char* s = static_cast<const char*>(start);
    return p >= s && p < s + bytes;
}

// Backing memory that refuses each request, so the out-of-memory path runs without exhausting the
// machine. Free can be empty because no block is ever handed out.
struct NoMemory
{
    static void* Malloc(size_t) { return nullptr; }
    static void* Realloc(void*, size_t, size_t) { return nullptr; }
    static void Free(void*, size_t) { }
};
} // namespace

TEST(DynamicHeapAllocator, LargeRequestsSkipThePoolsAndNoPoolIsKeptEmpty)
{
    Heap heap(kPoolIncrement, 0, true, "ALLOC_TEST");
    EXPECT_EQ(heap.GetPoolCount(), 0);

    // Half the pool increment or more never creates a pool.
    void* large = heap.Allocate(524288, 16);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 1);
    EXPECT_TRUE(heap.Contains(large));
    EXPECT_EQ(heap.GetPtrSize(large), 524288u);

    void* pooled = heap.Allocate(524287, 16);
    EXPECT_EQ(heap.GetPoolCount(), 1);
    // A pool is reserved whole, however little of it is used, while a large block counts with its
    // own size.
    EXPECT_EQ(heap.GetReservedMemorySize(), kPoolIncrement + 524288);

    // The last block of a pool takes the pool back to the system.
    heap.Deallocate(pooled);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetReservedMemorySize(), 524288u);
    heap.Deallocate(large);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(heap.GetReservedMemorySize(), 0u);
    EXPECT_EQ(heap.GetBookKeepingMemorySize(), 0u);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
}

TEST(DynamicHeapAllocator, OnlySmallRequestsScanOlderPools)
{
    Heap heap(kPoolIncrement, 0, true, "ALLOC_TEST");
    // The first two blocks use 1,000,000 of the 1,048,576 bytes, so less than 49,000 remain and
    // the 300,000 must go elsewhere.
    void* x = heap.Allocate(500000, 16);
    void* y = heap.Allocate(500000, 16);
    void* z = heap.Allocate(300000, 16); // does not fit the first pool: a second one
    ASSERT_EQ(heap.GetPoolCount(), 2);
    // With z this brings the second pool to 1,000,000 bytes as well, so it has no room for the
    // quarter-size request below.
    void* fill[2] = {heap.Allocate(350000, 16), heap.Allocate(350000, 16)};
    ASSERT_EQ(heap.GetPoolCount(), 2);
    heap.Deallocate(x); // the first pool now has a 500,000-byte hole, but is not the front

    // A quarter of the increment or more: no scan, a new pool even though the hole would fit.
    void* quarter = heap.Allocate(262144, 16);
    EXPECT_EQ(heap.GetPoolCount(), 3);
    EXPECT_FALSE(Within(quarter, x, 500000));

    // These fill the third pool to 962,144 bytes. Neither newer pool can then hold 200,000 bytes,
    // which leaves the hole at x as the only place.
    void* more[2] = {heap.Allocate(350000, 16), heap.Allocate(350000, 16)};
    ASSERT_EQ(heap.GetPoolCount(), 3);
    // Smaller: the scan finds the hole in the oldest pool, which becomes the front.
    void* small = heap.Allocate(200000, 16);
    EXPECT_EQ(heap.GetPoolCount(), 3);
    EXPECT_EQ(small, x);
    // That pool is the front now: the next request is served from it (x was its first block).
    void* next = heap.Allocate(1000, 16);
    EXPECT_TRUE(Within(next, x, kPoolIncrement));

    for (void* block : {y, z, fill[0], fill[1], quarter, more[0], more[1], small, next})
        heap.Deallocate(block);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_TRUE(heap.CheckIntegrity());
}

TEST(DynamicHeapAllocator, ForeignPointersAreLeftAlone)
{
    Heap heap(kPoolIncrement, 0, true, "ALLOC_TEST");
    void* mine = heap.Allocate(64, 16);
    int local = 0;
    // One foreign address lies on the stack and the other in memory from the general heap; the
    // allocator must disown both.
    std::vector<char> elsewhere(64);
    size_t used = heap.GetAllocatedMemorySize();
    EXPECT_FALSE(heap.TryDeallocate(&local));
    EXPECT_FALSE(heap.TryDeallocate(elsewhere.data()));
    EXPECT_FALSE(heap.Contains(&local));
    // An unknown pointer is not treated as a fresh request: the result is null and, as the
    // counters below show, nothing is allocated.
    EXPECT_EQ(heap.Reallocate(&local, 100, 16), nullptr);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), used);
    EXPECT_EQ(heap.GetNumberOfAllocations(), 1);
    // Null counts as handled, unlike a foreign pointer, so a caller need not test for it first.
    EXPECT_TRUE(heap.TryDeallocate(nullptr));
    heap.Deallocate(mine);
}

TEST(DynamicHeapAllocator, ReallocateGrowsInPoolAndAcrossToLargeBlocks)
{
    Heap heap(kPoolIncrement, 0, true, "ALLOC_TEST");
    char* pointer = static_cast<char*>(heap.Allocate(32, 16));
    strcpy(pointer, "carried along");
    // 64 and 4000 stay in a pool, 600000 passes half the increment and becomes a large block, 100
    // comes back to a pool, and 0 frees. The text takes 14 bytes with its terminator, so it fits
    // each non-zero size and has to survive every move.
    for (size_t size : {64, 4000, 600000, 100, 0})
    {
        // The alignment rises from the original 16 to 32, so a block kept in place must meet the
        // new one too.
        pointer = static_cast<char*>(heap.Reallocate(pointer, size, 32));
        if (size == 0)
        {
            EXPECT_EQ(pointer, nullptr);
            break;
        }
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % 32, 0u);
        EXPECT_STREQ(pointer, "carried along");
        EXPECT_GE(heap.GetPtrSize(pointer), size);
    }
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetPoolCount(), 0);
    EXPECT_EQ(heap.GetLargeAllocationCount(), 0);
}

TEST(DynamicHeapAllocator, SizeOverflowAndExhaustionAreReported)
{
    Heap heap(kPoolIncrement, 0, true, "ALLOC_TEST");
    testing::internal::CaptureStdout();
    // Adding 9 or more bytes to this size wraps round to a small number, so the overflow has to be
    // caught before the sum is used.
    EXPECT_EQ(heap.Allocate(SIZE_MAX - 8, 16), nullptr);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Size overflow in allocator."), std::string::npos) << output;

    DynamicHeapAllocator<NoMemory> empty(kPoolIncrement, 0, false, "ALLOC_EMPTY");
    testing::internal::CaptureStdout();
    // 600,000 is above half the increment, so the request takes the large-block path that the
    // messages below name.
    EXPECT_EQ(empty.Allocate(600000, 16), nullptr);
    output = testing::internal::GetCapturedStdout();
    // The four probes are separate failed tries, logged one by one before the final out-of-memory
    // message.
    for (int attempt = 1; attempt <= 4; ++attempt)
    {
        std::string probe = "DynamicHeapAllocator allocation probe " + std::to_string(attempt)
            + " failed - Could not get memory for large allocation 600000.\n";
        EXPECT_NE(output.find(probe), std::string::npos) << attempt;
    }
    EXPECT_NE(output.find("DynamicHeapAllocator out of memory - Could not get memory for large allocation 600000!\n"),
        std::string::npos);
    EXPECT_EQ(empty.GetNumberOfAllocations(), 0);
}

TEST(DynamicHeapAllocator, ConcurrentUseWithLockingKeepsThePoolsConsistent)
{
    // The small increment makes pools come and go during the run. Requests reach at most 3,007
    // bytes, well under half of 65,536, so they are all served from pools.
    Heap heap(65536, 0, true, "ALLOC_TEST");
    Thread threads[4];
    for (Thread& thread : threads)
        thread.Run(
            [](void* data) -> void*
            {
                Heap* h = static_cast<Heap*>(data);
                std::vector<std::pair<unsigned char*, size_t>> live;
                for (int i = 0; i < 3000; ++i)
                {
                    size_t size = 8 + (i * 97) % 3000;
                    unsigned char* p = static_cast<unsigned char*>(h->Allocate(size, 16));
                    memset(p, i & 0xFF, size);
                    live.emplace_back(p, size);
                    if (live.size() > 20)
                    {
                        auto [old, oldSize] = live.front();
                        // The whole block was filled with one byte value, so a differing first and
                        // last byte means something else wrote into it. The worker reports this as
                        // a non-null result, which the main thread checks after the join.
                        if (old[oldSize - 1] != old[0])
                            return reinterpret_cast<void*>(1);
                        h->Deallocate(old);
                        live.erase(live.begin());
                    }
                }
                // About 20 blocks are still live here; they must go back before the thread ends
                // for the final counts to reach zero.
                for (auto [p, size] : live)
                    h->Deallocate(p);
                return nullptr;
            },
            &heap);
    for (Thread& thread : threads)
    {
        // The counters are read, and the heap destroyed, only after all workers have finished with
        // it.
        thread.WaitForExit();
        EXPECT_EQ(thread.GetResult(), nullptr);
    }
    EXPECT_EQ(heap.GetNumberOfAllocations(), 0);
    EXPECT_EQ(heap.GetPoolCount(), 0);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(DynamicHeapAllocatorDeathTest, FreedPoolMemoryIsPoisonedForTheSanitizer)
{
    // The threadsafe style runs the death test in a freshly started process instead of continuing
    // in a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Heap heap(kPoolIncrement, 0, true, "ALLOC_TEST");
    // A second live block keeps the pool alive. Without it, freeing the other block would return
    // the whole pool to the system, and the read would not hit poisoned pool memory.
    void* keep = heap.Allocate(64, 16);
    // Volatile keeps the compiler from dropping a read whose result is unused.
    volatile char* freed = static_cast<volatile char*>(heap.Allocate(64, 16));
    heap.Deallocate(const_cast<char*>(freed));
    EXPECT_DEATH((void)freed[8], "use-after-poison");
    heap.Deallocate(keep);
}
#endif

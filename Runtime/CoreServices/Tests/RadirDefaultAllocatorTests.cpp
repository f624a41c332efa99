#include "Runtime/CoreServices/Memory/Heaps/RadirDefaultAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <thread>
#include <vector>

TEST(RadirDefaultAllocator, HeaderAndPaddingPrecedeTheUserPointer)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    unsigned char* user = static_cast<unsigned char*>(allocator.Allocate(100, 16));
    ASSERT_NE(user, nullptr);
    // The system block is 16-aligned, so 8 bytes of padding come before the 8-byte header.
    unsigned char* base = user - 16;
    EXPECT_EQ(AllocationHeader::GetBase(user), base);
    uint32_t padding;
    memcpy(&padding, base + 4, 4);
    EXPECT_EQ(padding, 8u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(base[i], 0xAA) << i;
    uint64_t header;
    memcpy(&header, user - 8, 8);
    EXPECT_EQ(header, (100u << 1) | 1u);
    EXPECT_EQ(allocator.GetPtrSize(user), 100u);
    allocator.Deallocate(user);

    void* wide = allocator.Allocate(10, 256);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 256, 0u);
    allocator.Deallocate(wide);
}

TEST(RadirDefaultAllocator, ReallocateKeepsTheDataAndTheStatisticsFollow)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    char* pointer = static_cast<char*>(allocator.Allocate(16, 16));
    memcpy(pointer, "fifteen chars..", 16);
    for (size_t size : {64, 100000, 24, 3000000})
    {
        pointer = static_cast<char*>(allocator.Reallocate(pointer, size, 64));
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % 64, 0u);
        EXPECT_STREQ(pointer, "fifteen chars..");
        EXPECT_EQ(allocator.GetPtrSize(pointer), size);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), size);
        EXPECT_TRUE(allocator.Contains(pointer));
    }
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 3000000u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1);
    allocator.Deallocate(pointer);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
}

TEST(RadirDefaultAllocator, EverythingFreedLeavesNoBookkeeping)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    std::vector<void*> blocks;
    for (int i = 0; i < 500; ++i)
        blocks.push_back(allocator.Allocate(16 + (i * 37) % 5000, 16));
    EXPECT_GT(allocator.GetBookKeepingMemorySize(), 500u * RadirDefaultAllocator<LowLevelAllocator>::kBlockBookkeeping);
    for (void* block : blocks)
    {
        EXPECT_TRUE(allocator.Contains(block));
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(block) + 16));
    }
    for (void* block : blocks)
        allocator.Deallocate(block);
    EXPECT_EQ(allocator.GetBookKeepingMemorySize(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);

    // Not ours: answered from the page map, never by touching the memory.
    int onStack = 0;
    EXPECT_FALSE(allocator.Contains(&onStack));
    EXPECT_FALSE(allocator.TryDeallocate(&onStack));
}

namespace
{
// Hands out blocks in distinct 4 GiB regions, as a large address space spread over many mappings
// does.
struct SpreadAllocator
{
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer keeps its shadow up there; its low application range holds 512 GiB.
    static constexpr uintptr_t kFirstRegion = uintptr_t(0x10) << 32;
#else
    static constexpr uintptr_t kFirstRegion = uintptr_t(0x5000) << 32;
#endif
    static inline int s_NextRegion = 0;

    static void* Malloc(size_t size)
    {
        void* wanted = reinterpret_cast<void*>(kFirstRegion + (uintptr_t(s_NextRegion++) << 32) + 0x1000);
        void* block
            = mmap(wanted, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
    static void* Realloc(void*, size_t, size_t) { return nullptr; }
    static void Free(void* block, size_t) { munmap(block, 4096); }
};
} // namespace

TEST(RadirDefaultAllocator, BlocksBeyondTheFifthRegionStayUsableAndFreeable)
{
    RadirDefaultAllocator<SpreadAllocator> allocator("ALLOC_SPREAD");
    testing::internal::CaptureStdout();
    std::vector<char*> blocks;
    for (int i = 0; i < 8; ++i)
    {
        char* block = static_cast<char*>(allocator.Allocate(64, 16));
        if (block == nullptr)
        {
            testing::internal::GetCapturedStdout();
            GTEST_SKIP() << "address range for the spread blocks is taken";
        }
        memset(block, i, 64);
        blocks.push_back(block);
    }
    std::string output = testing::internal::GetCapturedStdout();
    size_t first = output.find("Using memoryadresses from more that 16GB of memory");
    EXPECT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.find("Using memoryadresses", first + 1), std::string::npos); // once per allocator
    EXPECT_EQ(allocator.GetPageMapRegionCount(), 8);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_TRUE(allocator.Contains(blocks[i])) << i;
        EXPECT_EQ(blocks[i][63], static_cast<char>(i));
    }
    for (char* block : blocks)
        EXPECT_TRUE(allocator.TryDeallocate(block));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetBookKeepingMemorySize(), 0u);
}

// The thread the lock is biased to and other threads allocate, free each other's blocks and ask
// for ownership at once; every answer and every total stays exact. The others come in short bursts,
// so that the owner keeps regaining its bias between them.
TEST(RadirDefaultAllocator, StatisticsAndOwnershipStayExactWhileThreadsShareIt)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    for (int i = 0; i < 256; ++i)
        allocator.Deallocate(allocator.Allocate(32, 16));
    bool biasAvailable = BiasedSpinLock::IsBiasAvailable();
    EXPECT_EQ(allocator.IsLockBiased(), biasAvailable);

    constexpr int kWorkers = 2;
    constexpr int kOwnerBursts = 20000;
    constexpr int kBurst = 32;
    std::mutex handOffMutex;
    std::vector<void*> handedOff; // made on the owner, freed by the workers
    std::atomic<bool> ownerDone {false};
    std::atomic<int> wrongAnswers {0};

    auto checkOwn = [&](void* block, size_t size)
    {
        if (block == nullptr || !allocator.Contains(block) || allocator.GetPtrSize(block) != size)
            ++wrongAnswers;
    };
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back(
            [&, w]
            {
                for (int round = 0; !ownerDone; ++round)
                {
                    size_t size = 16 + (round * 7 + w) % 600;
                    void* block = allocator.Allocate(size, 16);
                    checkOwn(block, size);
                    void* foreign = nullptr;
                    {
                        std::lock_guard<std::mutex> guard(handOffMutex);
                        if (!handedOff.empty())
                        {
                            foreign = handedOff.back();
                            handedOff.pop_back();
                        }
                    }
                    if (foreign != nullptr && !allocator.TryDeallocate(foreign))
                        ++wrongAnswers;
                    allocator.Deallocate(block);
                    std::this_thread::sleep_for(std::chrono::milliseconds(4 + w));
                }
            });

    void* blocks[kBurst];
    int rebiased = 0;
    bool wasBiased = true;
    for (int burst = 0; burst < kOwnerBursts; ++burst)
    {
        for (int i = 0; i < kBurst; ++i)
        {
            size_t size = 8 + (burst + i * 13) % 500;
            blocks[i] = allocator.Allocate(size, 16);
            checkOwn(blocks[i], size);
        }
        for (int i = kBurst - 1; i >= 1; --i)
            allocator.Deallocate(blocks[i]);
        bool biased = allocator.IsLockBiased();
        rebiased += biased && !wasBiased;
        wasBiased = biased;
        std::lock_guard<std::mutex> guard(handOffMutex);
        handedOff.push_back(blocks[0]);
    }
    ownerDone = true;
    for (std::thread& worker : workers)
        worker.join();
    for (void* block : handedOff)
        allocator.Deallocate(block);

    EXPECT_EQ(wrongAnswers.load(), 0);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetReservedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetBookKeepingMemorySize(), 0u);
    if (biasAvailable)
    {
        EXPECT_GT(rebiased, 10); // the owner's path was taken and revoked again and again
    }
}

// The peak is exact across a revocation: blocks of the owner and of another thread overlap.
TEST(RadirDefaultAllocator, ThePeakCountsBlocksOfTheOwnerAndOfOtherThreads)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    for (int i = 0; i < 256; ++i)
        allocator.Deallocate(allocator.Allocate(32, 16));
    void* mine = allocator.Allocate(1000, 16);
    void* theirs = nullptr;
    std::thread([&] { theirs = allocator.Allocate(300, 16); }).join();
    EXPECT_TRUE(allocator.Contains(theirs));
    allocator.Deallocate(mine);
    std::thread([&] { allocator.Deallocate(theirs); }).join();
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), 1300u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0);
    EXPECT_EQ(allocator.GetBookKeepingMemorySize(), 0u);
}

// A report read on one thread while another makes and frees blocks sees whole figures: the peak
// never falls and stays at least what the reader's own block holds.
TEST(RadirDefaultAllocator, StatisticsReadWhileAnotherThreadAllocatesStayWhole)
{
    RadirDefaultAllocator<LowLevelAllocator> allocator("ALLOC_TEST");
    void* mine = allocator.Allocate(4096, 16);
    std::atomic<bool> done {false};
    std::thread writer(
        [&]
        {
            for (int i = 0; i < 20000; ++i)
                allocator.Deallocate(allocator.Allocate(64 + (i % 7) * 16, 16));
            done = true;
        });
    size_t lastPeak = 0;
    int wrong = 0;
    while (!done)
    {
        size_t peak = allocator.GetPeakAllocatedMemorySize();
        if (peak < lastPeak || peak < 4096 || allocator.GetNumberOfAllocations() < 1)
            ++wrong;
        lastPeak = peak;
    }
    writer.join();
    allocator.Deallocate(mine);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
}

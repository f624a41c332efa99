/*
 * Checks a two-level segregated-fit allocator that carves one caller-supplied memory range into
 * blocks. The fixture hands it a 64 KB pool, and WalkPool turns the pool's own block walk into a
 * list, so that splitting and merging show up as changes in the number of free blocks. tlsf_check
 * returns 0 for a consistent pool; it runs after the steps most likely to damage one and again at
 * each fixture teardown. Some cases use small sizes worked out by hand, two run random workloads,
 * and one of those is built only with AddressSanitizer.
 */
#include "Runtime/CoreServices/Memory/Heaps/Tlsf.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
struct BlockRecord
{
    void* pointer;
    size_t size;
    bool used;
};

// The callback has no captures, so the vector travels through the user argument. Entries come in
// address order, which lets a test take the entry before a block as its physical neighbour. The
// list is a snapshot that the next allocation or free outdates.
std::vector<BlockRecord> WalkPool(tlsf_t tlsf)
{
    std::vector<BlockRecord> blocks;
    tlsf_walk_pool(
        tlsf,
        [](void* pointer, size_t size, int used, void* user) {
            static_cast<std::vector<BlockRecord>*>(user)->push_back({pointer, size, used != 0});
        },
        &blocks);
    return blocks;
}

class TlsfPool : public testing::Test
{
protected:
    void SetUp() override
    {
        // aligned_alloc wants a size that is a multiple of the alignment, which 65536 is. The
        // fixture owns this memory, not the allocator, so TearDown releases it after tlsf_destroy.
        m_Memory = aligned_alloc(16, kPoolBytes);
        m_Tlsf = tlsf_create(m_Memory, kPoolBytes);
        ASSERT_NE(m_Tlsf, nullptr);
    }
    void TearDown() override
    {
        // EXPECT and not ASSERT, so that a damaged pool is still destroyed and its memory freed.
        EXPECT_EQ(tlsf_check(m_Tlsf), 0);
        tlsf_destroy(m_Tlsf);
        free(m_Memory);
    }

    // Two free blocks that touch but were not merged count as two, so this number shows whether
    // merging worked.
    size_t FreeBlockCount() const
    {
        std::vector<BlockRecord> blocks = WalkPool(m_Tlsf);
        return std::count_if(blocks.begin(), blocks.end(), [](const BlockRecord& b) { return !b.used; });
    }

    // Includes the allocator's control structure, so less than this is available for blocks.
    static constexpr size_t kPoolBytes = 65536;
    void* m_Memory = nullptr;
    tlsf_t m_Tlsf = nullptr;
};
} // namespace

TEST(Tlsf, CreateNeedsRoomForOneMinimumBlock)
{
    // The 16 spare bytes leave room for rounding the address up to a multiple of 16.
    std::vector<unsigned char> memory(8192 + 16);
    void* aligned = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(memory.data()) + 15) & ~uintptr_t(15));

    testing::internal::CaptureStdout();
    EXPECT_EQ(tlsf_create(aligned, 6575), nullptr);
    EXPECT_EQ(tlsf_create(aligned, 100), nullptr);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output,
        "tlsf_create: Pool size must be at least 6576 bytes.\n"
        "tlsf_create: Pool size must be at least 6576 bytes.\n");

    // 6576 bytes leave a single block of 24, so 6552 go to the allocator's own data.
    tlsf_t tlsf = tlsf_create(aligned, 6576);
    ASSERT_NE(tlsf, nullptr);
    std::vector<BlockRecord> blocks = WalkPool(tlsf);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, 24u);
    EXPECT_FALSE(blocks[0].used);
    EXPECT_EQ(tlsf_check(tlsf), 0);

    // The one block serves exactly one minimum request.
    void* pointer = tlsf_memalign(tlsf, 8, 24);
    EXPECT_NE(pointer, nullptr);
    // Even a 1-byte request takes a 24-byte block, and none is left.
    EXPECT_EQ(tlsf_memalign(tlsf, 8, 1), nullptr);
    tlsf_free(tlsf, pointer);
    EXPECT_EQ(tlsf_check(tlsf), 0);
}

TEST(Tlsf, RequestSizesMapToTheirSearchLists)
{
    // Requests are rounded up to 8 bytes, with a minimum of 24. Below 256 the first level is 0 and
    // the second is size / 8, so 32 gives list 4. From 256 on, each first level covers a doubling,
    // split into 32 lists. 1000 lies between 512 and 1023, where lists are 16 bytes apart, and
    // (1000 - 512) / 16 puts it in list 30. The search starts at list 31, whose smallest block is
    // 1008, because list 30 may also hold blocks of 992.
    struct Case
    {
        size_t request;
        size_t adjusted;
        int firstLevel;
        int secondLevel;
    };
    const Case cases[] = {
        {1, 24, 0, 3},
        {24, 24, 0, 3},
        {25, 32, 0, 4},
        {255, 256, 1, 0},
        {256, 256, 1, 0},
        {257, 264, 1, 1}, // rounded up to the next list so any block found is large enough
        {1000, 1000, 2, 31},
        {4096, 4096, 5, 0},
    };
    for (const Case& c : cases)
    {
        size_t adjusted = TlsfAdjustRequestSize(c.request);
        EXPECT_EQ(adjusted, c.adjusted) << c.request;
        int firstLevel = -1, secondLevel = -1;
        ASSERT_TRUE(TlsfMapSearch(adjusted, firstLevel, secondLevel));
        EXPECT_EQ(firstLevel, c.firstLevel) << c.request;
        EXPECT_EQ(secondLevel, c.secondLevel) << c.request;
    }
    // 0 marks a request that cannot be served, here an empty one and one of 4 GB.
    EXPECT_EQ(TlsfAdjustRequestSize(0), 0u);
    EXPECT_EQ(TlsfAdjustRequestSize(size_t(1) << 32), 0u);
    int firstLevel, secondLevel;
    // The size itself is below 4 GB, but rounding up to the next list carries it past the last
    // one.
    EXPECT_FALSE(TlsfMapSearch((size_t(1) << 32) - 8, firstLevel, secondLevel));
}

TEST_F(TlsfPool, FreeingAdjacentBlocksInAnyOrderLeavesOneFreeBlock)
{
    // A freed block may find a free neighbour before it, after it, on both sides or on neither,
    // and the six orders cover these cases. In {0, 2, 1} the last free has to join both sides at
    // once.
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders)
    {
        void* blocks[3];
        for (void*& block : blocks)
            block = tlsf_memalign(m_Tlsf, 8, 100);
        // Pin the rest of the pool so the three are really neighbours of used memory.
        void* tail = tlsf_memalign(m_Tlsf, 8, 64);
        for (int index : order)
            tlsf_free(m_Tlsf, blocks[index]);
        ASSERT_EQ(tlsf_check(m_Tlsf), 0);
        EXPECT_EQ(FreeBlockCount(), 2u); // the merged three, and the pool rest after the tail
        // Without the tail the whole pool is one free block again, so each order starts from the
        // same state.
        tlsf_free(m_Tlsf, tail);
        EXPECT_EQ(FreeBlockCount(), 1u);
    }
}

TEST_F(TlsfPool, MemalignReturnsAlignedBlocksAndKeepsLargeGapsFree)
{
    for (size_t alignment : {16, 32, 64, 128, 4096})
    {
        void* pointer = tlsf_memalign(m_Tlsf, alignment, 200);
        ASSERT_NE(pointer, nullptr) << alignment;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % alignment, 0u) << alignment;
        EXPECT_GE(tlsf_block_size(pointer), 200u);
        // Fills the whole requested size, so a block that was too small would overwrite its
        // neighbour's bookkeeping before the check.
        memset(pointer, 0x5A, 200);
        EXPECT_EQ(tlsf_check(m_Tlsf), 0) << alignment;
        tlsf_free(m_Tlsf, pointer);
    }

    // A 64-aligned request placed after an 8-byte shift: the gap before it becomes a free block.
    void* first = tlsf_memalign(m_Tlsf, 8, 24);
    void* aligned = tlsf_memalign(m_Tlsf, 64, 64);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    std::vector<BlockRecord> blocks = WalkPool(m_Tlsf);
    auto at = std::find_if(blocks.begin(), blocks.end(), [&](const BlockRecord& b) { return b.pointer == aligned; });
    ASSERT_NE(at, blocks.end());
    ASSERT_NE(at, blocks.begin());
    // The entry before `aligned` is either `first`, when no gap was needed, or the gap itself,
    // which must be large enough for a minimum block.
    const BlockRecord& gap = *(at - 1);
    if (gap.pointer != first)
    {
        EXPECT_FALSE(gap.used);
        EXPECT_GE(gap.size, 24u);
    }
    tlsf_free(m_Tlsf, first);
    tlsf_free(m_Tlsf, aligned);
}

TEST_F(TlsfPool, ReallocShrinksInPlaceAndFreesALargeTail)
{
    void* pointer = tlsf_memalign(m_Tlsf, 8, 1024);
    // Stands between the block and the rest of the pool, so the only space the block can later
    // grow into is the tail it gave up.
    void* guard = tlsf_memalign(m_Tlsf, 8, 64);
    memset(pointer, 0x11, 1024);
    size_t before = FreeBlockCount();

    void* shrunk = tlsf_realloc(m_Tlsf, pointer, 8, 512);
    EXPECT_EQ(shrunk, pointer);
    EXPECT_EQ(tlsf_block_size(shrunk), 512u);
    // The 512 bytes cut off become a free block of 504 plus its 8-byte size word. It stays
    // separate because `guard` follows it.
    EXPECT_EQ(FreeBlockCount(), before + 1);

    // A tail under 32 bytes stays with the block.
    void* trimmed = tlsf_realloc(m_Tlsf, shrunk, 8, 496);
    // The 16 bytes given up cannot hold a size word and a 24-byte block, so the reported size
    // remains 512.
    EXPECT_EQ(trimmed, pointer);
    EXPECT_EQ(tlsf_block_size(trimmed), 512u);

    // Growing into the free neighbour keeps the pointer and the contents.
    void* grown = tlsf_realloc(m_Tlsf, trimmed, 8, 1000);
    // 512 + 8 + 504 gives the original 1024 bytes back, which is enough for 1000.
    EXPECT_EQ(grown, pointer);
    // Byte 495 is the last one covered by the previous request of 496.
    EXPECT_EQ(static_cast<unsigned char*>(grown)[495], 0x11);

    // Growing past the guard moves the block and copies it.
    void* moved = tlsf_realloc(m_Tlsf, grown, 8, 4000);
    EXPECT_NE(moved, pointer);
    EXPECT_EQ(static_cast<unsigned char*>(moved)[0], 0x11);
    // Byte 999 was last written by the first memset. It kept its value while it lay in the free
    // tail, and the move copies it along.
    EXPECT_EQ(static_cast<unsigned char*>(moved)[999], 0x11);

    // Size 0 frees the block and returns null; the single free block counted at the end confirms
    // the release.
    EXPECT_EQ(tlsf_realloc(m_Tlsf, moved, 8, 0), nullptr);
    tlsf_free(m_Tlsf, guard);
    EXPECT_EQ(FreeBlockCount(), 1u);
}

TEST_F(TlsfPool, ExhaustionFailsWithoutDamage)
{
    std::vector<void*> blocks;
    // With its size word each block takes 1008 bytes, so at most 58 fit in the 58984 bytes beside
    // the allocator's own data.
    while (void* pointer = tlsf_memalign(m_Tlsf, 16, 1000))
        blocks.push_back(pointer);
    EXPECT_GT(blocks.size(), 50u);
    EXPECT_EQ(tlsf_memalign(m_Tlsf, 16, kPoolBytes), nullptr);
    // A failed realloc leaves the old block alive, so `blocks[0]` is still freed with the others
    // below.
    EXPECT_EQ(tlsf_realloc(m_Tlsf, blocks[0], 16, kPoolBytes), nullptr);
    EXPECT_EQ(tlsf_memalign(m_Tlsf, 8, 0), nullptr);
    EXPECT_EQ(tlsf_memalign(m_Tlsf, 8, size_t(1) << 40), nullptr);
    EXPECT_EQ(tlsf_check(m_Tlsf), 0);
    for (void* pointer : blocks)
        tlsf_free(m_Tlsf, pointer);
    EXPECT_EQ(tlsf_block_size(nullptr), 0u);
}

TEST_F(TlsfPool, RandomWorkloadKeepsEveryInvariant)
{
    // The fixed seed repeats the same numbers on each run, and the standard defines mt19937's
    // output exactly, so a failing step can be reproduced.
    std::mt19937 random(1234);
    std::vector<std::pair<unsigned char*, size_t>> live;
    for (int step = 0; step < 4000; ++step)
    {
        // About two steps in three allocate and one in six frees, so the pool fills up and null
        // results get exercised too.
        if (live.empty() || random() % 3 != 0)
        {
            size_t size = 1 + random() % 700;
            size_t alignment = size_t(8) << (random() % 5);
            unsigned char* pointer = static_cast<unsigned char*>(tlsf_memalign(m_Tlsf, alignment, size));
            if (pointer == nullptr)
                continue;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(pointer) % alignment, 0u);
            // The fill byte follows from the size, so the later check needs no stored copy: 300
            // bytes are filled with 0x2C.
            memset(pointer, static_cast<int>(size & 0xFF), size);
            live.emplace_back(pointer, size);
        }
        else
        {
            size_t index = random() % live.size();
            auto [pointer, size] = live[index];
            for (size_t i = 0; i < size; ++i)
                ASSERT_EQ(pointer[i], static_cast<unsigned char>(size & 0xFF));
            if (random() % 2 == 0)
            {
                tlsf_free(m_Tlsf, pointer);
                live.erase(live.begin() + index);
            }
            else
            {
                size_t newSize = 1 + random() % 900;
                unsigned char* moved = static_cast<unsigned char*>(tlsf_realloc(m_Tlsf, pointer, 16, newSize));
                // The old block is still valid and keeps its fill, so its entry must stay
                // unchanged.
                if (moved == nullptr)
                    continue;
                memset(moved, static_cast<int>(newSize & 0xFF), newSize);
                live[index] = {moved, newSize};
            }
        }
        if (step % 500 == 0)
        {
            ASSERT_EQ(tlsf_check(m_Tlsf), 0) << step;
        }
    }
    for (auto [pointer, size] : live)
        tlsf_free(m_Tlsf, pointer);
    EXPECT_EQ(FreeBlockCount(), 1u);
}

#if defined(__SANITIZE_ADDRESS__)
// Only the user memory of used blocks is addressable: free blocks and every size word but the
// first block's (which lies in the control structure) stay poisoned through splits, merges on
// either side, aligned carving and reallocation in place, though each step poisons only what it
// frees.
TEST_F(TlsfPool, OnlyUsedMemoryIsAddressableForTheSanitizer)
{
    // AddressSanitizer tracks memory in 8-byte units whose addressable bytes come first, so a
    // poisoned first byte means the whole unit is poisoned. One probe per 8 bytes is therefore
    // enough.
    auto fullyPoisoned = [](const unsigned char* begin, size_t size) {
        for (size_t at = 0; at < size; at += 8)
        {
            if (!__asan_address_is_poisoned(begin + at))
                return false;
        }
        return true;
    };
    // A failed ASSERT returns only from this lambda, so the loop below asks HasFatalFailure
    // whether to stop. Negative step numbers name the checks made before that loop.
    auto checkPool = [&](int step) {
        const std::vector<BlockRecord> blocks = WalkPool(m_Tlsf);
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            const unsigned char* user = static_cast<const unsigned char*>(blocks[i].pointer);
            if (blocks[i].used)
            {
                ASSERT_EQ(__asan_region_is_poisoned(const_cast<unsigned char*>(user), blocks[i].size), nullptr)
                    << "step " << step << ", block " << i;
            }
            else
            {
                ASSERT_TRUE(fullyPoisoned(user, blocks[i].size)) << "step " << step << ", block " << i;
            }
            if (i > 0)
            {
                ASSERT_TRUE(__asan_address_is_poisoned(user - 8)) << "step " << step << ", size word " << i;
            }
        }
    };
    checkPool(-1);
    // A block freed between a used block and a free one merges with it in place, on either side.
    void* first = tlsf_memalign(m_Tlsf, 8, 96);
    void* second = tlsf_memalign(m_Tlsf, 8, 96);
    void* third = tlsf_memalign(m_Tlsf, 8, 96);
    tlsf_free(m_Tlsf, third);
    checkPool(-2);
    tlsf_free(m_Tlsf, first);
    // `second` goes last, between the free `first` and the free rest of the pool that `third` has
    // joined, so it merges in both directions.
    tlsf_free(m_Tlsf, second);
    checkPool(-3);
    std::mt19937 random(99);
    std::vector<void*> live;
    for (int step = 0; step < 1500; ++step)
    {
        const unsigned choice = random() % 4;
        if (live.empty() || choice < 2)
        {
            void* pointer = tlsf_memalign(m_Tlsf, size_t(8) << (random() % 6), 1 + random() % 900);
            if (pointer != nullptr)
                live.push_back(pointer);
        }
        else
        {
            const size_t index = random() % live.size();
            if (choice == 2)
            {
                tlsf_free(m_Tlsf, live[index]);
                live.erase(live.begin() + index);
            }
            else if (void* moved = tlsf_realloc(m_Tlsf, live[index], 16, 1 + random() % 1200))
                live[index] = moved;
        }
        checkPool(step);
        if (HasFatalFailure())
            return;
    }
    for (void* pointer : live)
        tlsf_free(m_Tlsf, pointer);
    checkPool(1500);
}
#endif

TEST_F(TlsfPool, DefaultWalkerPrintsEachBlock)
{
    void* pointer = tlsf_memalign(m_Tlsf, 8, 40);
    testing::internal::CaptureStdout();
    tlsf_walk_pool(m_Tlsf, nullptr, nullptr);
    std::string output = testing::internal::GetCapturedStdout();
    char expected[64];
    // The walker prints sizes in hexadecimal, so 40 appears as 28. The text must match at position
    // 0 because this allocation is the first block of the pool.
    snprintf(expected, sizeof(expected), "\t%p used size: 28 (", pointer);
    EXPECT_EQ(output.find(expected), 0u) << output;
    EXPECT_NE(output.find(" free size: "), std::string::npos);
    tlsf_free(m_Tlsf, pointer);
}

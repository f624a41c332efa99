#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"
#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"
#include "Runtime/AnimationCore/Memory/InPlaceAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>

using animrt::memory::AnimRuntimeAllocator;
using animrt::memory::ChainedAllocator;
using animrt::memory::InPlaceAllocator;

namespace
{
uint8_t* UsableEnd(const ChainedAllocator::Block* block)
{
    return block->dataStart + block->usableSize;
}

TEST(ChainedAllocator, FirstAllocationStartsOneOrdinaryBlock)
{
    ChainedAllocator allocator;
    EXPECT_EQ(allocator.GetHead(), nullptr);
    void* first = allocator.Allocate(0, 1);
    ASSERT_NE(allocator.GetHead(), nullptr);
    EXPECT_EQ(allocator.CountBlocks(), 1u);
    EXPECT_EQ(allocator.GetHead()->usableSize, 4096u);
    EXPECT_EQ(first, allocator.GetHead()->dataStart);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(allocator.GetHead()->dataStart) % 16, 0u);
    // The data start is the first 16-aligned address behind the 24-byte header.
    const uintptr_t headerEnd = reinterpret_cast<uintptr_t>(allocator.GetHead()) + 24;
    EXPECT_GE(reinterpret_cast<uintptr_t>(allocator.GetHead()->dataStart), headerEnd);
    EXPECT_LT(reinterpret_cast<uintptr_t>(allocator.GetHead()->dataStart), headerEnd + 16);
}

TEST(ChainedAllocator, LargeRequestGetsABlockOfItsOwnWithAlignmentRoom)
{
    ChainedAllocator allocator;
    allocator.Allocate(8, 4);
    void* large = allocator.Allocate(5000, 16);
    ASSERT_EQ(allocator.CountBlocks(), 2u);
    const ChainedAllocator::Block* tail = allocator.GetTail();
    EXPECT_EQ(tail->usableSize, 5000u + 16 - 1);
    EXPECT_EQ(large, tail->dataStart);
    EXPECT_EQ(allocator.GetHead()->next, tail);
    // The slack of 15 bytes takes an 8-byte request of alignment 8 only if it fits with its padding.
    void* small = allocator.Allocate(8, 8);
    if (allocator.CountBlocks() == 2)
        EXPECT_LE(static_cast<uint8_t*>(small) + 8, UsableEnd(tail));
    else
        EXPECT_EQ(allocator.GetTail()->usableSize, 4096u);
}

TEST(ChainedAllocator, ResultsKeepTheirAlignmentAcrossBlocksAndOldTailsAreAbandoned)
{
    ChainedAllocator allocator;
    for (size_t alignment : {1u, 4u, 8u, 16u, 64u})
    {
        for (int i = 0; i < 40; ++i)
        {
            void* pointer = allocator.Allocate(size_t(100 + i * 7), alignment);
            ASSERT_NE(pointer, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % alignment, 0u);
            const ChainedAllocator::Block* tail = allocator.GetTail();
            EXPECT_GE(static_cast<uint8_t*>(pointer), tail->dataStart);
            EXPECT_LE(static_cast<uint8_t*>(pointer) + 100 + i * 7, UsableEnd(tail));
        }
    }
    const uint8_t* cursor = allocator.GetCursor();
    allocator.Deallocate(allocator.GetTail()->dataStart);
    EXPECT_EQ(allocator.GetCursor(), cursor);
}

TEST(ChainedAllocator, ReserveAddsABlockOfExactlyTheAskedSize)
{
    ChainedAllocator allocator;
    EXPECT_EQ(allocator.Reserve(0), nullptr);
    EXPECT_EQ(allocator.GetHead(), nullptr);
    allocator.Allocate(16, 16);
    ChainedAllocator::Block* reserved = allocator.Reserve(1000);
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(allocator.CountBlocks(), 2u);
    EXPECT_EQ(reserved->usableSize, 1000u);
    EXPECT_EQ(allocator.GetCursor(), reserved->dataStart);
    // 16-aligned records of 1000 bytes in all need no further block... once the padding is paid for.
    for (int i = 0; i < 15; ++i)
        allocator.Allocate(48, 16);
    EXPECT_EQ(allocator.GetTail(), reserved);
    EXPECT_EQ(allocator.Reserve(0), nullptr);
    EXPECT_EQ(allocator.CountBlocks(), 2u);
}

TEST(ChainedAllocator, ResetFreesTheChainAndTheNextAllocationStartsAgain)
{
    ChainedAllocator allocator;
    allocator.Reset();
    allocator.Allocate(5000, 4);
    allocator.Allocate(5000, 4);
    allocator.Reset();
    EXPECT_EQ(allocator.GetHead(), nullptr);
    EXPECT_EQ(allocator.GetTail(), nullptr);
    EXPECT_EQ(allocator.GetCursor(), nullptr);
    allocator.Allocate(4, 4);
    EXPECT_EQ(allocator.CountBlocks(), 1u);
    EXPECT_EQ(allocator.GetHead()->usableSize, 4096u);
}

// A set of records made again in the same order and sizes lands in one block, whatever the
// alignments; a reset of an empty chain leaves that size alone.
TEST(ChainedAllocator, ResetKeepingSizeHoldsTheSameRecordsInOneBlockNextTime)
{
    struct Record
    {
        size_t size;
        size_t alignment;
    };
    const Record records[] = {{40, 8}, {3000, 16}, {1, 1}, {2500, 4}, {24, 16}, {7, 2}, {900, 16}};
    ChainedAllocator allocator;
    const auto makeRecords = [&]
    {
        for (const Record& record : records)
            ASSERT_NE(allocator.Allocate(record.size, record.alignment), nullptr);
    };
    makeRecords();
    ASSERT_GT(allocator.CountBlocks(), 1u);
    const size_t used = allocator.GetUsedBytes();
    for (int round = 0; round < 3; ++round)
    {
        allocator.ResetKeepingSize();
        EXPECT_EQ(allocator.GetHead(), nullptr);
        allocator.ResetKeepingSize();
        makeRecords();
        EXPECT_EQ(allocator.CountBlocks(), 1u) << "round " << round;
        EXPECT_LE(allocator.GetUsedBytes(), allocator.GetHead()->usableSize);
        EXPECT_LE(allocator.GetUsedBytes(), used);
    }
}

TEST(InPlaceAllocator, HandsOutOnlyItsRangeAndKeepsTheCursorOnRefusal)
{
    alignas(16) uint8_t range[80];
    InPlaceAllocator exact(range, 64);
    EXPECT_EQ(exact.Allocate(64, 16), range);
    EXPECT_EQ(exact.Allocate(1, 1), nullptr);

    InPlaceAllocator allocator(range, 64);
    EXPECT_EQ(allocator.Allocate(60, 4), range);
    EXPECT_EQ(allocator.Allocate(5, 1), nullptr);
    EXPECT_EQ(allocator.GetCursor(), range + 60);
    EXPECT_EQ(allocator.Allocate(4, 4), range + 60);
    EXPECT_EQ(allocator.Allocate(size_t(-1), 1), nullptr);

    // A range that starts off the requested alignment loses the padding.
    InPlaceAllocator shifted(range + 4, 64);
    EXPECT_EQ(shifted.Allocate(64, 16), nullptr);
    EXPECT_EQ(shifted.GetCursor(), range + 4);
    EXPECT_EQ(shifted.Allocate(48, 16), range + 16);
}

TEST(AnimRuntimeAllocator, AllocatesAlignedUnderItsLabel)
{
    AnimRuntimeAllocator allocator(kMemAnimation);
    EXPECT_EQ(allocator.GetLabel(), kMemAnimation);
    void* pointer = allocator.Allocate(100, 64);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer) % 64, 0u);
    allocator.Deallocate(pointer);
    allocator.Deallocate(nullptr);
}
} // namespace

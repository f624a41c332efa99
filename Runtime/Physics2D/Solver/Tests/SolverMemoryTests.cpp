/*
 * Checks the solver's tunables, its two allocators and its matrix and sweep math directly, without
 * a physics world. The allocator tests observe chunk counts, byte totals and returned addresses to
 * pin down which memory a request is served from. The math tests feed small hand-solvable values
 * and compare the results with each other or with exact fractions.
 */
#include "Runtime/Physics2D/Solver/Common/Box2DTunables.h"
#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"
#include "Runtime/Physics2D/Solver/Common/b2Math.h"
#include "Runtime/Physics2D/Solver/Common/b2StackAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

TEST(Box2DTunablesTests, StartAtTheSolverDefaults)
{
    const float expected[Box2DTunables::kCount] = {0.01f, 1.0f, 0.2f, 0.13962635f, 100.0f, 10000.0f, 157.07964f,
        24674.012f, 0.2f, 0.75f, 0.5f, 0.01f, 0.034906588f};
    for (int i = 0; i < Box2DTunables::kCount; ++i)
    {
        // Both the constant defaults and the live global set are compared, so a test in the same
        // process that changes the live set has to restore it.
        EXPECT_FLOAT_EQ(kBox2DTunablesDefaults[i], expected[i]) << "value " << i;
        EXPECT_FLOAT_EQ(g_Box2DTunables[i], expected[i]) << "value " << i;
    }
}

TEST(b2BlockAllocatorTests, RequestsMapToTheSmallestBlockThatHoldsThem)
{
    struct Case
    {
        int32_t size;
        int blockSize;
    };
    // Sizes sit on both sides of block boundaries: 16 still fits the 16-byte block, while 17 moves
    // up to 32.
    const Case cases[] = {{1, 16}, {16, 16}, {17, 32}, {96, 96}, {97, 128}, {321, 384}, {513, 640}, {640, 640}};
    for (const Case& c : cases)
        EXPECT_EQ(b2BlockAllocator::GetBlockSize(b2BlockAllocator::GetSizeClass(c.size)), c.blockSize) << c.size;
}

TEST(b2BlockAllocatorTests, ZeroSizeGivesNullAndFreeingItDoesNothing)
{
    b2BlockAllocator allocator;
    EXPECT_EQ(allocator.Allocate(0), nullptr);
    allocator.Free(nullptr, 0);
    // An empty request must not carve a chunk either.
    EXPECT_EQ(allocator.GetChunkCount(), 0);
}

TEST(b2BlockAllocatorTests, A17ByteRequestCarvesOneChunkOf512ThirtyTwoByteBlocks)
{
    b2BlockAllocator allocator;
    std::vector<char*> blocks;
    for (int i = 0; i < 512; ++i)
        blocks.push_back(static_cast<char*>(allocator.Allocate(17)));
    // 512 blocks of 32 bytes fill one 16384-byte chunk exactly.
    EXPECT_EQ(allocator.GetChunkCount(), 1);
    // Linked in address order, 32 bytes apart, the first block first.
    for (int i = 1; i < 512; ++i)
        ASSERT_EQ(blocks[i] - blocks[i - 1], 32) << i;

    // The 513th needs a second chunk; a freed block is handed out again first.
    char* extra = static_cast<char*>(allocator.Allocate(17));
    EXPECT_EQ(allocator.GetChunkCount(), 2);
    // The caller passes the size back because it selects the free list. Sizes 17 and 32 share the
    // 32-byte class, so the next request for 32 gets this block.
    allocator.Free(blocks[100], 17);
    EXPECT_EQ(allocator.Allocate(32), blocks[100]);
    allocator.Free(extra, 17);
}

TEST(b2BlockAllocatorTests, OnlyRequestsAbove640BytesGoToTheHeap)
{
    b2BlockAllocator allocator;
    void* pooled = allocator.Allocate(640);
    EXPECT_EQ(allocator.GetChunkCount(), 1);
    void* heap = allocator.Allocate(641);
    // The count stays at 1 because 641 bytes bypass the chunks. Free needs the same size again to
    // take the same route.
    EXPECT_EQ(allocator.GetChunkCount(), 1);
    allocator.Free(heap, 641);
    allocator.Free(pooled, 640);
}

TEST(b2BlockAllocatorTests, The129thChunkGrowsTheChunkArrayAndKeepsEarlierBlocks)
{
    b2BlockAllocator allocator;
    // One 640-byte block per 25 in a chunk: fill 128 chunks, writing a mark into the first block
    // of each.
    const int perChunk = b2ChunkSize / 640;
    std::vector<int*> firsts;
    for (int chunk = 0; chunk < 128; ++chunk)
    {
        int* first = static_cast<int*>(allocator.Allocate(640));
        *first = chunk;
        firsts.push_back(first);
        // The first block was taken above, so 24 more fill the chunk and the next round has to
        // open a new one.
        for (int i = 1; i < perChunk; ++i)
            allocator.Allocate(640);
    }
    EXPECT_EQ(allocator.GetChunkCount(), 128);
    EXPECT_EQ(allocator.GetChunkSpace(), 128);

    // All 128 chunks and all 128 entries of the chunk array are used up, so this single request
    // forces both a new chunk and a larger array.
    allocator.Allocate(640);
    EXPECT_EQ(allocator.GetChunkCount(), 129);
    EXPECT_EQ(allocator.GetChunkSpace(), 256);
    // Growing the array may move the chunk records but not the blocks, so earlier pointers must
    // still read their marks.
    for (int chunk = 0; chunk < 128; ++chunk)
        ASSERT_EQ(*firsts[chunk], chunk);
}

TEST(b2StackAllocatorTests, OverflowComesFromTheHeapAndCountsInTheMaximum)
{
    // Held on the heap because the object contains its whole buffer of about 100 KB.
    auto allocator = std::make_unique<b2StackAllocator>();
    char* a = static_cast<char*>(allocator->Allocate(100000));
    char* b = static_cast<char*>(allocator->Allocate(4000));
    // b does not fit behind a in the 102400-byte buffer.
    EXPECT_TRUE(b < a || b >= a + b2StackSize);
    // The peak includes heap bytes: 100000 + 4000.
    EXPECT_EQ(allocator->GetMaxAllocation(), 104000);
    allocator->Free(b);
    // With b gone, 100000 + 2400 = 102400 fits exactly, so c starts right behind a. Blocks must be
    // freed in reverse order of allocation.
    char* c = static_cast<char*>(allocator->Allocate(2400));
    EXPECT_EQ(c, a + 100000);
    allocator->Free(c);
    allocator->Free(a);
    EXPECT_EQ(allocator->GetAllocation(), 0);
    EXPECT_EQ(allocator->GetEntryCount(), 0);
    EXPECT_EQ(allocator->GetMaxAllocation(), 104000);
}

TEST(b2Mat33Tests, SolvesAndInversesAgreeAndSingularGivesZeros)
{
    // The arguments are columns, and the matrix is symmetric, as GetSymInverse33 requires. Its
    // determinant is 70.
    const b2Mat33 m(b2Vec3(4.0f, 1.0f, 2.0f), b2Vec3(1.0f, 5.0f, 3.0f), b2Vec3(2.0f, 3.0f, 6.0f));
    const b2Vec3 b(1.0f, -2.0f, 3.0f);
    const b2Vec3 x = m.Solve33(b);
    const b2Vec3 back = b2Mul(m, x);
    EXPECT_NEAR(back.x, b.x, 1e-5f);
    EXPECT_NEAR(back.y, b.y, 1e-5f);
    EXPECT_NEAR(back.z, b.z, 1e-5f);

    b2Mat33 inverse;
    m.GetSymInverse33(&inverse);
    const b2Vec3 viaInverse = b2Mul(inverse, b);
    EXPECT_NEAR(viaInverse.x, x.x, 1e-5f);
    EXPECT_NEAR(viaInverse.y, x.y, 1e-5f);
    EXPECT_NEAR(viaInverse.z, x.z, 1e-5f);

    // Uses just the upper left 2 x 2 part, with determinant 4 * 5 - 1 * 1 = 19.
    const b2Vec2 x2 = m.Solve22(b2Vec2(1.0f, -2.0f));
    EXPECT_NEAR(4.0f * x2.x + 1.0f * x2.y, 1.0f, 1e-5f);
    EXPECT_NEAR(1.0f * x2.x + 5.0f * x2.y, -2.0f, 1e-5f);
    // Reuses the matrix filled above, whose z entries were not zero, so the zeros below must be
    // written by this call.
    m.GetInverse22(&inverse);
    EXPECT_EQ(inverse.ez.z, 0.0f);
    EXPECT_EQ(inverse.ex.z, 0.0f);
    EXPECT_NEAR(inverse.ex.x, 5.0f / 19.0f, 1e-6f);

    // The second column is twice the first, so the determinant is exactly 0 and a plain division
    // would give infinities or NaN.
    const b2Mat33 singular(b2Vec3(1.0f, 2.0f, 3.0f), b2Vec3(2.0f, 4.0f, 6.0f), b2Vec3(0.0f, 1.0f, 1.0f));
    const b2Vec3 zero = singular.Solve33(b);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    singular.GetSymInverse33(&inverse);
    EXPECT_EQ(inverse.ex.x, 0.0f);
    EXPECT_EQ(inverse.ez.z, 0.0f);
}

TEST(b2SweepTests, AdvanceAndNormalizeKeepTheMotion)
{
    b2Sweep sweep;
    sweep.localCenter.Set(0.0f, 0.0f);
    sweep.c0.Set(0.0f, 0.0f);
    sweep.c.Set(10.0f, 0.0f);
    sweep.a0 = 0.0f;
    sweep.a = 1.0f;
    sweep.alpha0 = 0.0f;
    // The argument is a time within the whole step, not a share of what is left.
    sweep.Advance(0.5f);
    EXPECT_FLOAT_EQ(sweep.c0.x, 5.0f);
    EXPECT_FLOAT_EQ(sweep.a0, 0.5f);
    // The rest of the step is now [0.5, 1]; half of it reaches 7.5.
    sweep.Advance(0.75f);
    EXPECT_FLOAT_EQ(sweep.c0.x, 7.5f);

    sweep.a0 = 7.0f;
    sweep.a = 8.0f;
    // Takes the same whole turn off both angles: 7 becomes about 0.717 and 8 about 1.717, so the
    // rotation of 1 between them is kept.
    sweep.Normalize();
    EXPECT_NEAR(sweep.a0, 7.0f - b2TwoPi, 1e-5f);
    EXPECT_NEAR(sweep.a - sweep.a0, 1.0f, 1e-5f);
}

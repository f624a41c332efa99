/*
 * Checks that temporary memory is kept per thread behind one shared allocator, whose reserved size
 * adds up the stacks of all initialized threads. A second allocator instance only produces a
 * message, which the first test reads from standard output.
 */
#include "Runtime/CoreServices/Memory/Temporary/StackAllocator.h"
#include "Runtime/CoreServices/Memory/Temporary/TLSAllocator.h"
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

TEST(TLSAllocator, ASecondInstanceIsReported)
{
    EnsureMemoryManagerReady(); // the manager's own instance exists from here on
    testing::internal::CaptureStdout();
    {
        TLSAllocator<StackAllocator> second("ALLOC_TEMP_THREAD");
    }
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Only one instance of the TLS allocator is allowed because of TLS implementation"),
        std::string::npos)
        << output;
}

TEST(TLSAllocator, EachThreadSeesOnlyItsOwnStackAndTheStatisticsSumThemAll)
{
    EnsureMemoryManagerReady();
    BaseAllocator* temp = GetMemoryManager().GetAllocator(kMemTempAlloc);
    void* mine = MallocLabeled(1000, 16, kMemTempAlloc, 0, "", __LINE__);
    // Read after this thread's allocation, so its own stack is already part of the figure.
    size_t reservedBefore = temp->GetReservedMemorySize();
    EXPECT_TRUE(temp->Contains(mine));

    bool otherSeesMine = true;
    size_t reservedWithOther = 0;
    std::thread other(
        [&]
        {
            // The thread sets up its own stack here and must give it back through ThreadCleanup,
            // or the final comparison would still include it.
            GetMemoryManager().ThreadInitialize(0);
            otherSeesMine = temp->Contains(mine);
            reservedWithOther = temp->GetReservedMemorySize();
            GetMemoryManager().ThreadCleanup();
        });
    other.join();
    EXPECT_FALSE(otherSeesMine);
    EXPECT_EQ(reservedWithOther, reservedBefore + MemoryManager::kThreadStackSize);
    EXPECT_EQ(temp->GetReservedMemorySize(), reservedBefore);
    FreeLabeled(mine, kMemTempAlloc);
}

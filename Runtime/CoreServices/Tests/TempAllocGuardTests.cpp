/*
 * Checks that a guard takes scratch memory from the calling thread's stack and returns it when its
 * scope ends.
 */
#include "Runtime/CoreServices/Containers/TempAllocGuard.h"
#include "Runtime/CoreServices/Memory/Temporary/StackAllocator.h"
#include "Runtime/CoreServices/Tests/MemoryTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(TempAllocGuard, ServesFromTheThreadStackAndFreesItAtScopeEnd)
{
    EnsureMemoryManagerReady();
    BaseAllocator* temp = GetMemoryManager().GetThreadStackAllocator();
    int before = temp->GetNumberOfAllocations();
    {
        TempAllocGuard scratch(256);
        ASSERT_NE(scratch.Get(), nullptr);
        EXPECT_TRUE(temp->Contains(scratch.Get()));
        memset(scratch.Get(), 0, 256);
        EXPECT_EQ(temp->GetNumberOfAllocations(), before + 1);
        // A guard made without a size holds null, and destroying it leaves the allocation count
        // balanced.
        TempAllocGuard empty;
        EXPECT_EQ(empty.Get(), nullptr);
    }
    EXPECT_EQ(temp->GetNumberOfAllocations(), before);
}

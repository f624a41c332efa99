/*
 * Fills a byte buffer by many small appends, then checks that a copy has its own storage with
 * equal capacity and contents, and that a move leaves its source without data.
 */
#include "Runtime/CoreServices/Containers/GrowableBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GrowableBuffer, AppendsAndCopiesWithTheSameCapacity)
{
    GrowableBuffer buffer;
    for (int i = 0; i < 1000; ++i)
        buffer.Append(&i, sizeof(i));
    ASSERT_EQ(buffer.GetSize(), 4000u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.GetData()) % 64, 0u);
    // The last of 1000 four-byte ints starts at 999 * 4 = 3996; memcpy reads it without casting
    // the byte pointer.
    int last;
    memcpy(&last, buffer.GetData() + 3996, sizeof(last));
    EXPECT_EQ(last, 999);

    GrowableBuffer copy(buffer);
    EXPECT_NE(copy.GetData(), buffer.GetData());
    EXPECT_EQ(copy.GetCapacity(), buffer.GetCapacity());
    EXPECT_EQ(copy.GetSize(), 4000u);
    EXPECT_EQ(memcmp(copy.GetData(), buffer.GetData(), 4000), 0);

    GrowableBuffer moved(std::move(copy));
    EXPECT_EQ(copy.GetData(), nullptr);
    EXPECT_EQ(moved.GetSize(), 4000u);
}

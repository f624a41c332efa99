/*
 * Checks a string class that keeps short text inside the object and moves longer text to a heap
 * block. The tests pin the exact length at which that happens, the capacities chosen on growth,
 * and that text survives each move between the two forms. Editing results are compared with
 * literals or with a standard string built in parallel.
 */
#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/TempString.h"

#include <gtest/gtest.h>

#include <string>

TEST(CoreString, TwentyTwoCharactersStayInline)
{
    CoreString text("abcdefghijklmnopqrstuv");
    EXPECT_EQ(text.size(), 22u);
    EXPECT_FALSE(text.IsHeap());
    // Inline text starts at the address of the object itself, so moving the object also moves its
    // characters.
    EXPECT_EQ(static_cast<const void*>(text.data()), static_cast<const void*>(&text));
    EXPECT_STREQ(text.c_str(), "abcdefghijklmnopqrstuv");
}

TEST(CoreString, TwentyThreeCharactersTakeAThirtyTwoByteBlock)
{
    CoreString text("abcdefghijklmnopqrstuvw");
    EXPECT_TRUE(text.IsHeap());
    // One byte of the 32 is kept for the terminator, which capacity does not count.
    EXPECT_EQ(text.capacity(), 31u);
    EXPECT_EQ(text, "abcdefghijklmnopqrstuvw");
    EXPECT_EQ(CoreString::GetMemoryLabel(), kMemString);
    EXPECT_EQ(TempString::GetMemoryLabel(), kMemTempAlloc);
}

TEST(CoreString, GrowthCapacityFollowsTheSixteenByteRule)
{
    struct Case
    {
        size_t length;
        size_t current;
        size_t expected;
    };
    // Past the inline 22, the expected values fit one rule: take the larger of the length and
    // twice the current capacity, add the terminator, round up to 16 and subtract it again. For 23
    // with 22: 44 + 1 = 45, rounded to 48, gives 47.
    for (Case c : {Case {5, 0, 22}, Case {22, 0, 22}, Case {23, 0, 31}, Case {23, 22, 47}, Case {32, 31, 63},
             Case {100, 63, 127}, Case {200, 31, 207}})
        EXPECT_EQ(CoreString::GrowthCapacity(c.length, c.current), c.expected) << c.length << " " << c.current;
}

TEST(CoreString, AppendGrowsAcrossTheInlineLimitAndKeepsTheText)
{
    CoreString text;
    std::string expected;
    for (int i = 0; i < 200; ++i)
    {
        char c = static_cast<char>('a' + i % 26);
        text += c;
        expected += c;
        ASSERT_EQ(std::string_view(text), expected);
        ASSERT_EQ(text.c_str()[text.size()], '\0');
    }
    // Appending a part of itself survives the move of its own storage.
    CoreString self("0123456789012345678901");
    // The 22 characters fill the inline space, so growing to 42 changes the storage while the
    // source pointer still refers to the old one.
    self.append(self.data() + 2, 20);
    EXPECT_EQ(self, "012345678901234567890123456789012345678901");
}

TEST(CoreString, EditingOperationsMatchStdString)
{
    CoreString path("Assets/Scenes/level0.radir3d");
    EXPECT_EQ(path.substr(path.rfind('/') + 1), "level0.radir3d");
    // A start past the end gives an empty string here, where std::string would throw.
    EXPECT_EQ(path.substr(100), "");
    EXPECT_EQ(path.find("Scenes"), 7u);
    EXPECT_EQ(path.find_last_of("/."), 20u);
    EXPECT_TRUE(path.starts_with("Assets/"));
    path.erase(path.find('.'));
    EXPECT_EQ(path, "Assets/Scenes/level0");
    path.replace(0, 6, "Data");
    EXPECT_EQ(path, "Data/Scenes/level0");
    path.insert(0, "/tmp/");
    EXPECT_EQ(path, "/tmp/Data/Scenes/level0");
    path.resize(4);
    EXPECT_EQ(path, "/tmp");
    EXPECT_LT(CoreString("abc"), CoreString("abd"));
    EXPECT_LT(CoreString("ab"), CoreString("abc"));
    EXPECT_EQ(CoreString("x") + "yz", "xyz");
}

TEST(CoreString, CopyMoveAndAssignBetweenInlineAndHeap)
{
    CoreString longText(40, 'q');
    CoreString copy = longText;
    EXPECT_NE(copy.data(), longText.data());
    CoreString moved = std::move(copy);
    // This class promises an empty source after a move, which std::string leaves unspecified.
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(moved, longText);
    moved = "short";
    EXPECT_EQ(moved, "short");
    EXPECT_TRUE(moved.IsHeap()); // keeps its block for reuse
    moved = longText.c_str() + 1;
    EXPECT_EQ(moved.size(), 39u);
    CoreString small("tiny");
    // One side is inline and the other on the heap, so exchanging block pointers alone would not
    // be enough.
    small.swap(moved);
    EXPECT_EQ(small.size(), 39u);
    EXPECT_EQ(moved, "tiny");
}

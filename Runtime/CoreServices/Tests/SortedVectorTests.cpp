/*
 * Checks that insert puts values in ascending order whatever order they arrive in, and returns
 * false for a value already present without storing it again.
 */
#include "Runtime/CoreServices/Containers/sorted_vector.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SortedVector, InsertKeepsOrderAndRefusesDuplicates)
{
    sorted_vector<int> set;
    EXPECT_TRUE(set.insert(5));
    EXPECT_TRUE(set.insert(-3));
    EXPECT_TRUE(set.insert(9));
    EXPECT_FALSE(set.insert(5));
    EXPECT_TRUE(set.insert(0));
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int> {-3, 0, 5, 9}));
    EXPECT_TRUE(set.contains(9));
    EXPECT_FALSE(set.contains(4));
}

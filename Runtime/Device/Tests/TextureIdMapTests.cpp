/*
 * Checks when the id table grows, shrinks and reuses buckets, using its public counters and bucket
 * pointers. Every test builds its own map, and the expected numbers follow from the limits of half
 * and a fifth of the bucket count.
 */
#include "Runtime/Device/TextureIdMap.h"

#include <gtest/gtest.h>

TEST(TextureIdMap, StartsEmptyWith32Buckets)
{
    TextureIdMap map;
    EXPECT_EQ(map.GetBucketCount(), 32u);
    for (int32_t id : {0, 11, 12345, -7})
        EXPECT_EQ(map.Find(id), nullptr) << id;
}

TEST(TextureIdMap, GrowsOnTheSeventeenthInsert)
{
    TextureIdMap map;
    // Sixteen entries are exactly half of 32 buckets, which is still allowed; the seventeenth
    // passes the limit and doubles the table.
    for (int32_t id = 100; id < 116; ++id)
        EXPECT_TRUE(map.Insert(id, nullptr).second);
    EXPECT_EQ(map.GetBucketCount(), 32u);
    map.Insert(116, nullptr);
    EXPECT_EQ(map.GetBucketCount(), 64u);
    for (int32_t id = 100; id <= 116; ++id)
        EXPECT_NE(map.Find(id), nullptr) << id;
}

TEST(TextureIdMap, PresentIdsKeepOrReplaceTheirValue)
{
    TextureIdMap map;
    int first = 0;
    int second = 0;
    map.Insert(11, &first);
    const auto again = map.Insert(11, &second);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->value, &first) << "insert keeps the value";
    map.Set(11, &second);
    EXPECT_EQ(map.Find(11)->value, &second) << "set replaces it";
    EXPECT_EQ(map.GetElementCount(), 1u);
}

TEST(TextureIdMap, ErasedBucketIsReusedOnItsProbePath)
{
    TextureIdMap map;
    for (int32_t id = 1; id <= 10; ++id)
        map.Insert(id, nullptr);
    // The pointer stays comparable because nothing rebuilds here: ten entries are under the limit
    // of 16, and a table of 32 buckets is never shrunk.
    TextureIdMap::Bucket* bucket = map.Find(7);
    ASSERT_NE(bucket, nullptr);
    EXPECT_TRUE(map.Erase(7));
    EXPECT_FALSE(map.Erase(7));
    EXPECT_EQ(map.Find(7), nullptr);
    EXPECT_EQ(map.GetDeletedCount(), 1u);
    const auto reinserted = map.Insert(7, nullptr);
    EXPECT_TRUE(reinserted.second);
    EXPECT_EQ(reinserted.first, bucket);
    EXPECT_EQ(map.GetDeletedCount(), 0u);
    EXPECT_EQ(map.GetElementCount(), 10u);
}

TEST(TextureIdMap, DeletedMarkersCountTowardGrowthAndAreDroppedByTheRebuild)
{
    TextureIdMap map;
    for (int32_t id = 1; id <= 16; ++id)
        map.Insert(id, nullptr);
    for (int32_t id = 1; id <= 10; ++id)
        map.Erase(id);
    // Six live entries plus ten markers. The next insert would make 17, over the limit of 16, but
    // the rebuild is sized for 17 - 10 = 7.
    EXPECT_EQ(map.GetElementCount(), 16u);
    map.Insert(1000, nullptr);
    EXPECT_EQ(map.GetBucketCount(), 32u) << "7 live entries fit";
    EXPECT_EQ(map.GetDeletedCount(), 0u);
    EXPECT_EQ(map.GetElementCount(), 7u);
    for (int32_t id = 11; id <= 16; ++id)
        EXPECT_NE(map.Find(id), nullptr) << id;
}

TEST(TextureIdMap, ShrinksAfterEraseOnTheNextInsert)
{
    TextureIdMap map;
    for (int32_t id = 1; id <= 100; ++id)
        map.Insert(id, nullptr);
    // The inserts of the 17th, 33rd and 65th id double the table, to 64, 128 and 256.
    ASSERT_EQ(map.GetBucketCount(), 256u);
    for (int32_t id = 1; id <= 95; ++id)
        map.Erase(id);
    EXPECT_EQ(map.GetBucketCount(), 256u) << "erasing alone never shrinks";
    map.Insert(5000, nullptr);
    // Five live entries are below a fifth of 256, and halving goes on down to the minimum before
    // the new id is added.
    EXPECT_EQ(map.GetBucketCount(), 32u);
    EXPECT_EQ(map.GetLiveCount(), 6u);
    for (int32_t id : {96, 97, 98, 99, 100, 5000})
        EXPECT_NE(map.Find(id), nullptr) << id;
}

#include "Runtime/CoreServices/Hashing/CollisionCache.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

TEST(CollisionCache, DirectionIndices)
{
    struct Case
    {
        Vector3f direction;
        int index;
    } cases[] = {
        {{1, 0, 0}, 0},
        {{0.5f, 0, 0}, 0},
        {{-1, 0, 0}, 1},
        {{0, 0, 0}, 1},
        {{1, 1, 0}, 0},
        {{0, 2, 1}, 2},
        {{0, -2, 1}, 3},
        {{0, 1, 1}, 2},
        {{0, 1, 2}, 4},
        {{0.1f, 0, -2}, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollisionCache::DirectionIndex(c.direction), c.index)
            << c.direction.x << "," << c.direction.y << "," << c.direction.z;
}

TEST(CollisionCache, CellsAreFourTimesAsTall)
{
    const float s = 2.0f;
    const Vector3f right(1, 0, 0);
    EXPECT_EQ(CollisionCache::ComputeKey({0.5f, 3.9f * s, 0}, right, s),
        CollisionCache::ComputeKey({0.1f, 0.1f * s, 1.9f}, right, s));
    EXPECT_NE(CollisionCache::ComputeKey({0, -0.1f * s, 0}, right, s),
        CollisionCache::ComputeKey({0, 0.1f * s, 0}, right, s));
    // MurmurHash64A of the cell's twelve bytes with the seed, worked out apart from this code, then
    // the direction index: cell (0, -1, 0) direction 0, and cell (0, 0, 0) direction 5.
    EXPECT_EQ(CollisionCache::ComputeKey({0, -0.1f * s, 0}, right, s), 0x0df226d94270343bull);
    EXPECT_EQ(CollisionCache::ComputeKey({1, 1, 1}, {0, 0, -1}, 4.0f), 0x463564b6713e957eull);
}

TEST(CollisionCache, StoresOverwritesAndFinds)
{
    CollisionCache cache;
    EXPECT_EQ(cache.GetBucketCount(), 32u);
    const float s = 1.0f;
    cache.Insert({5.2f, 0.2f, 0.2f}, {1, 0, 0}, Vector4f(1, 2, 3, 4), 5, 6, s);
    Vector4f data;
    int a = 0, b = 0;
    // Same cell, same direction class.
    ASSERT_TRUE(cache.Find({5.8f, 3.0f, 0.9f}, {0.5f, 0, 0}, data, a, b, s));
    EXPECT_EQ(data.x, 1);
    EXPECT_EQ(data.w, 4);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    EXPECT_FALSE(cache.Find({5.2f, 0.2f, 0.2f}, {-1, 0, 0}, data, a, b, s));
    cache.Insert({5.3f, 0.3f, 0.3f}, {1, 0, 0}, Vector4f(9, 9, 9, 9), 7, 8, s);
    ASSERT_TRUE(cache.Find({5.2f, 0.2f, 0.2f}, {1, 0, 0}, data, a, b, s));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(cache.GetSize(), 1u);

    for (int i = 0; i < 100; ++i)
        cache.Insert({float(i) * 3 + 100, 0, 0}, {0, 1, 0}, Vector4f(), i, i, s);
    EXPECT_EQ(cache.GetSize(), 101u);
    EXPECT_GE(cache.GetBucketCount(), 2 * cache.GetSize()); // load factor at most 0.5
    ASSERT_TRUE(cache.Find({99.0f * 3 + 100, 0, 0}, {0, 1, 0}, data, a, b, s));
    EXPECT_EQ(a, 99);
}

TEST(CollisionCache, MarkerCellsAndHostilePositionsAreStoredSafely)
{
    CollisionCache cache;
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vector4f data;
    int a = 0, b = 0;
    // Saturates to the cell (INT_MAX, INT_MAX, INT_MAX), which in direction 0 hashes to the empty key.
    cache.Insert({inf, inf, inf}, {1, 0, 0}, Vector4f(1, 1, 1, 1), 1, 1, 1.0f);
    ASSERT_TRUE(cache.Find({inf, inf, inf}, {1, 0, 0}, data, a, b, 1.0f));
    EXPECT_EQ(a, 1);
    // A zero cell size lands in the same saturated cell.
    cache.Insert({1, 1, 1}, {1, 0, 0}, Vector4f(), 3, 3, 0.0f);
    ASSERT_TRUE(cache.Find({inf, inf, inf}, {1, 0, 0}, data, a, b, 1.0f));
    EXPECT_EQ(a, 3);
    cache.Insert({nan, 1e30f, -1e30f}, {nan, nan, nan}, Vector4f(), 2, 2, 1.0f);
    ASSERT_TRUE(cache.Find({nan, 1e30f, -1e30f}, {nan, nan, nan}, data, a, b, 1.0f));
    EXPECT_EQ(a, 2);
    // The origin cell in direction 0 hashes to the deleted key.
    cache.Insert({0.5f, 0.5f, 0.5f}, {1, 0, 0}, Vector4f(), 4, 4, 1.0f);
    ASSERT_TRUE(cache.Find({0.5f, 0.5f, 0.5f}, {1, 0, 0}, data, a, b, 1.0f));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(cache.GetSize(), 3u);
}

// Fault: the cache grew for its owner's whole life; a moving emitter keeps visiting new cells.
TEST(CollisionCache, ACappedCacheEvictsInsteadOfGrowing)
{
    CollisionCache cache(64);
    Vector4f data;
    int a = 0, b = 0;
    for (int i = 0; i < 64; ++i)
        cache.Insert({float(i) * 2, 0, 0}, {1, 0, 0}, Vector4f(), i, i, 1.0f);
    const size_t buckets = cache.GetBucketCount();
    // Overwriting a present key at the cap keeps the rest.
    cache.Insert({0, 0, 0}, {1, 0, 0}, Vector4f(), 100, 100, 1.0f);
    EXPECT_EQ(cache.GetSize(), 64u);
    for (int i = 64; i < 100000; ++i)
    {
        cache.Insert({float(i) * 2, 0, 0}, {1, 0, 0}, Vector4f(), i, i, 1.0f);
        ASSERT_LE(cache.GetSize(), 64u);
    }
    EXPECT_EQ(cache.GetBucketCount(), buckets) << "memory stays flat";
    ASSERT_TRUE(cache.Find({99999.0f * 2, 0, 0}, {1, 0, 0}, data, a, b, 1.0f)) << "the newest entry survives";
    EXPECT_EQ(a, 99999);
    EXPECT_EQ(CollisionCache().GetCapacity(), CollisionCache::kDefaultCapacity);
}

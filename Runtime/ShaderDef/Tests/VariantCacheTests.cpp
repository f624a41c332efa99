/*
 * Tests the two halves of variant lookup apart from any device: scoring a requested keyword set
 * against a list of variants, and remembering the outcome. The scoring test is a table of requests
 * with the expected index, -1 meaning none. The cache tests cover a remembered "none", keys that
 * differ only beyond the first word, and the one key the map cannot hold.
 */
#include "Runtime/ShaderDef/Program.h"
#include "Runtime/ShaderDef/VariantCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace ShaderDef
{
namespace
{
ShaderKeywordSet KeysOf(std::initializer_list<int32_t> ids)
{
    ShaderKeywordSet set;
    for (int32_t id : ids)
        set.Enable(id);
    return set;
}

TEST(ShaderDefVariants, PicksTheVariantWithTheBestScore)
{
    // Ids 40 and 41 fall in the first 64-bit word, 70 in the second as bit 6.
    constexpr int32_t A = 40, B = 41, C = 70;
    struct Case
    {
        const char* name;
        std::vector<ShaderKeywordSet> variants;
        ShaderKeywordSet request;
        std::vector<ShaderKeywordSet> unsupported;
        int32_t expected;
    };
    // In the third case both variants match A, and the B nobody asked for costs {A, B} the choice.
    const Case cases[] = {
        {"{} and {A} for {A}", {KeysOf({}), KeysOf({A})}, KeysOf({A}), {}, 1},
        {"{} and {A} for {}", {KeysOf({}), KeysOf({A})}, KeysOf({}), {}, 0},
        {"{A,B} and {A} for {A,C}", {KeysOf({A, B}), KeysOf({A})}, KeysOf({A, C}), {}, 1},
        {"ties keep the first", {KeysOf({A}), KeysOf({B}), KeysOf({A})}, KeysOf({A, B}), {}, 0},
        {"second word counts", {KeysOf({C}), KeysOf({})}, KeysOf({C}), {}, 0},
        {"unsupported is skipped", {KeysOf({A}), KeysOf({})}, KeysOf({A}), {KeysOf({A})}, 1},
        {"nothing left", {KeysOf({A})}, KeysOf({A}), {KeysOf({A})}, -1},
        {"no variants", {}, KeysOf({A}), {}, -1},
        {"a far worse variant still beats none", {KeysOf({A, B, C})}, KeysOf({}), {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Program::FindBestVariant(c.request, c.variants, c.unsupported), c.expected) << c.name;
}

TEST(ShaderDefVariants, CacheRemembersChoicesIncludingNone)
{
    VariantCache cache;
    int32_t variant = 7;
    EXPECT_FALSE(cache.Find(KeysOf({3}), variant));
    cache.Insert(KeysOf({3}), VariantCache::kNoVariant);
    // This insert takes over the remembered last entry, so below {3} is answered by the map and
    // {3, 90} without it.
    cache.Insert(KeysOf({3, 90}), 2);
    ASSERT_TRUE(cache.Find(KeysOf({3}), variant));
    EXPECT_EQ(variant, VariantCache::kNoVariant);
    // Sets that differ only in the second word share a hash but stay apart.
    ASSERT_TRUE(cache.Find(KeysOf({3, 90}), variant));
    EXPECT_EQ(variant, 2);
    cache.Clear();
    EXPECT_FALSE(cache.Find(KeysOf({3}), variant));
}

TEST(ShaderDefVariants, TheMapsReservedKeyIsNeverCached)
{
    VariantCache cache;
    ShaderKeywordSet reserved;
    reserved.words[0] = ~uint64_t(0);
    cache.Insert(reserved, 1);
    int32_t variant = -5;
    EXPECT_FALSE(cache.Find(reserved, variant));
    EXPECT_EQ(cache.Size(), 0u);
}
} // namespace
} // namespace ShaderDef

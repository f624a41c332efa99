/*
 * Exercises the registry that gives shader keywords their indices and the 128-bit sets built on
 * those indices. Parsing a text registers unknown keywords as it goes, and the set then holds one
 * bit per index; turning a set into text looks the names up again. Because the registry is global,
 * the fixture resets it around each test, which lets tests expect 32 for the first keyword they
 * add.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Each test starts from a fresh registry holding only the built-ins.
class ShaderKeywords : public testing::Test
{
protected:
    void SetUp() override { ShaderKeywordRegistry::RegisterBuiltins(); }
    // Resets again afterwards, so that keywords added by a test, up to a full registry, do not
    // reach tests outside this fixture.
    void TearDown() override { ShaderKeywordRegistry::RegisterBuiltins(); }
};

std::string SetToString(const ShaderKeywordSet& set)
{
    CoreString text;
    ShaderKeywordSet::ToString(set, text);
    return std::string(text.c_str());
}
} // namespace

TEST_F(ShaderKeywords, BuiltinsHaveFixedIndicesNewKeywordsFollow)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"SPOT", 0},
        {"SHADOWS_OFF", 5},
        {"FOG_EXP2", 22},
        {"_EMISSION", 23},
        {"RADIR_HDR_ON", 28},
        {"ETC1_EXTERNAL_ALPHA", 31},
        {"MY_KEYWORD", 32},
        {"my_keyword", 33},
        {"MY_KEYWORD", 32},
    };
    for (const auto& [keyword, index] : cases)
        EXPECT_EQ(ShaderKeywordRegistry::GetOrCreate(keyword), index) << keyword;
    // 32 built-ins plus the two new spellings; asking for MY_KEYWORD again added nothing.
    EXPECT_EQ(ShaderKeywordRegistry::GetCount(), 34);
    EXPECT_STREQ(ShaderKeywordRegistry::GetName(31), "ETC1_EXTERNAL_ALPHA");
    EXPECT_STREQ(ShaderKeywordRegistry::GetName(200), "");
}

TEST_F(ShaderKeywords, ParseSplitsOnSpacesOnly)
{
    ShaderKeywordSet set;
    ShaderKeywordSet::Parse("  FOG_EXP2   _EMISSION ", set);
    // Indices 0 to 63 live in the first word, 64 to 127 in the second.
    EXPECT_EQ(set.words[0], (uint64_t(1) << 22) | (uint64_t(1) << 23));
    EXPECT_EQ(set.words[1], 0u);
    EXPECT_EQ(set.Count(), 2);

    // A tab belongs to the keyword.
    ShaderKeywordSet::Parse("FOG_EXP2\tSPOT", set);
    // One keyword, not three: Parse replaces the previous contents, so bits 22 and 23 are gone.
    EXPECT_EQ(set.Count(), 1);
    EXPECT_FALSE(set.IsEnabled(0));
    EXPECT_FALSE(set.IsEnabled(22));
    // Parse has already registered this text as the first keyword after the built-ins.
    EXPECT_EQ(ShaderKeywordRegistry::GetOrCreate("FOG_EXP2\tSPOT"), 32);

    ShaderKeywordSet::Parse("", set);
    EXPECT_EQ(set.Count(), 0);
}

TEST_F(ShaderKeywords, TextFormSortsBytewiseWithSingleSpaces)
{
    ShaderKeywordSet set;
    set.Enable(28);
    set.Enable(1);
    set.Enable(23);
    // The underscore (0x5F) sorts after the capital letters, so _EMISSION comes last.
    EXPECT_EQ(SetToString(set), "DIRECTIONAL RADIR_HDR_ON _EMISSION");

    ShaderKeywordSet high;
    high.Enable(ShaderKeywordRegistry::GetOrCreate("ZZZ"));
    ShaderKeywordSet::Parse("POINT A B", set);
    // ZZZ was registered first and has index 32, A and B have 33 and 34; the text follows the
    // names, not the indices.
    EXPECT_EQ(SetToString(set | high), "A B POINT ZZZ");
    EXPECT_EQ(SetToString(ShaderKeywordSet()), "");
}

TEST_F(ShaderKeywords, TheKeywordPastTheLimitIsIgnored)
{
    for (int i = ShaderKeywordRegistry::kBuiltinKeywordCount; i < ShaderKeywordRegistry::kMaxShaderKeywords; ++i)
        ASSERT_EQ(ShaderKeywordRegistry::GetOrCreate(("KW_" + std::to_string(i)).c_str()), i);
    // Already registered by the loop, so this only reads back index 127.
    const int32_t last = ShaderKeywordRegistry::GetOrCreate("KW_127");

    LogMessageCapture log;
    EXPECT_EQ(ShaderKeywordRegistry::GetOrCreate("ONE_TOO_MANY"), ShaderKeywordRegistry::kInvalidKeyword);
    EXPECT_EQ(ShaderKeywordRegistry::GetOrCreate("ONE_TOO_MANY"), ShaderKeywordRegistry::kInvalidKeyword);
    EXPECT_EQ(ShaderKeywordRegistry::GetCount(), 128);
    ASSERT_EQ(log.Messages().size(), 1u) << "the identical message is logged once";
    const std::string& message = log.Messages()[0];
    // Finding the text at position 0 makes this a prefix check; the list of keywords after the
    // first is left open.
    EXPECT_EQ(message.rfind("Maximum number (128) of shader keywords exceeded, keyword ONE_TOO_MANY will be ignored.\n"
                            "You will have to delete some shaders or make them use less keywords.\n"
                            "Keywords used in project now: DIRECTIONAL",
                  0),
        0u);

    // The refused keyword switches nothing, in particular not the keyword at index 127.
    ShaderKeywordSet set;
    ShaderKeywordSet::Parse("ONE_TOO_MANY SPOT", set);
    EXPECT_FALSE(set.IsEnabled(last));
    EXPECT_EQ(set.Count(), 1);
}

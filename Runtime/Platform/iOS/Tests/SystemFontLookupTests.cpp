/*
 * Looks up fonts by family and traits, expecting a matching face or an empty result, and walks the
 * fallback name list to its end.
 */
#include "Runtime/Platform/iOS/SystemFontLookup.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// DejaVu is installed with the project's packages.
TEST(SystemFontLookup, MatchesAnInstalledFamilyWithItsFaceTraits)
{
    const SystemFontInfo regular = LookupSystemFont("DejaVu Sans", false, false);
    EXPECT_EQ(regular.family, "DejaVu Sans");
    EXPECT_FALSE(regular.path.empty());
    EXPECT_FALSE(regular.bold);
    EXPECT_FALSE(regular.italic);

    // Family names match without regard to case; bold gives another file.
    const SystemFontInfo bold = LookupSystemFont("dejavu sans", true, false);
    EXPECT_TRUE(bold.bold);
    EXPECT_NE(bold.path, regular.path);
}

TEST(SystemFontLookup, UnknownFamilyGivesTheEmptyResult)
{
    const SystemFontInfo info = LookupSystemFont("No Such Family Anywhere", true, true);
    EXPECT_TRUE(info.path.empty());
    EXPECT_TRUE(info.family.empty());
    // Traits describe the face found, so both stay false although requested.
    EXPECT_FALSE(info.bold);
    EXPECT_FALSE(info.italic);
    EXPECT_TRUE(LookupSystemFont("", false, false).path.empty());
}

TEST(SystemFontLookup, FallbackListEndsWithNull)
{
    const char* const* names = GetPlatformFallbackFontNames();
    int count = 0;
    // The null after index 15 is the only mark of the list's length.
    while (names[count] != nullptr)
        ++count;
    EXPECT_EQ(count, 16);
    EXPECT_STREQ(names[0], "Hiragino Kaku Gothic ProN");
    EXPECT_STREQ(names[15], ".LastResort");
}
} // namespace

/*
 * Checks the mapping between key codes and key names in both directions: sampled codes against
 * fixed names, each named code back to itself, and lookups that must find nothing and yield 0.
 */
#include "Runtime/Player/KeyNames.h"

#include <gtest/gtest.h>

#include <string>

TEST(KeyNamesTests, CodesHaveTheirFixedNames)
{
    // Samples sit at the edges of the named ranges and in the gaps between them. Joystick codes
    // count 20 buttons per joystick from 350, so joystick 11 button 19 is 350 + 10 * 20 + 19 =
    // 569.
    const struct
    {
        int code;
        const char* name;
    } cases[] = {
        {0, ""},
        {8, "backspace"},
        {9, "tab"},
        {12, "clear"},
        {13, "return"},
        {19, "pause"},
        {27, "escape"},
        {32, "space"},
        {33, "!"},
        {37, ""},
        {48, "0"},
        {64, "@"},
        {65, ""},
        {90, ""},
        {91, "["},
        {97, "a"},
        {122, "z"},
        {123, ""},
        {126, ""},
        {127, "delete"},
        {128, ""},
        {160, "world 0"},
        {255, "world 95"},
        {256, "[0]"},
        {265, "[9]"},
        {266, "[.]"},
        {270, "[+]"},
        {271, "enter"},
        {272, "equals"},
        {273, "up"},
        {276, "left"},
        {281, "page down"},
        {282, "f1"},
        {296, "f15"},
        {297, ""},
        {299, ""},
        {300, "numlock"},
        {313, "alt gr"},
        {322, "undo"},
        {323, "mouse 0"},
        {329, "mouse 6"},
        {330, "joystick button 0"},
        {349, "joystick button 19"},
        {350, "joystick 1 button 0"},
        {389, "joystick 2 button 19"},
        {569, "joystick 11 button 19"},
        {570, ""},
        {-1, ""},
        {100000, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KeyCodeToName(c.code), c.name) << c.code;
}

TEST(KeyNamesTests, EveryNameLeadsBackToItsOwnCode)
{
    int named = 0;
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        const char* name = KeyCodeToName(code);
        if (name[0] == '\0')
            continue;
        ++named;
        EXPECT_EQ(KeyNameToCode(name), code) << name;
    }
    // 478 names, added up range by range. The loop skips nameless codes, so a name that got lost
    // would show up only here.
    EXPECT_EQ(named, 8 + 31 + 32 + 96 + 17 + 9 + 15 + 23 + 7 + 20 + 220);
}

TEST(KeyNamesTests, LookupIsExactAndCaseSensitive)
{
    EXPECT_EQ(KeyNameToCode("space"), 32);
    EXPECT_EQ(KeyNameToCode("Space"), 0);
    EXPECT_EQ(KeyNameToCode("A"), 0);
    EXPECT_EQ(KeyNameToCode(""), 0);
    EXPECT_EQ(KeyNameToCode(nullptr), 0);
    EXPECT_EQ(KeyNameToCode("spac"), 0);
    EXPECT_EQ(KeyNameToCode("space "), 0);
    // Joysticks with names of their own end at 11.
    EXPECT_EQ(KeyNameToCode("joystick 12 button 0"), 0);
    EXPECT_EQ(KeyNameToCode("%"), 0);

    // The index can be dropped and rebuilt (class clean-up, then a later initialisation).
    ClearKeyNameIndex();
    // No rebuild comes before this lookup, so it has to work with the index dropped.
    EXPECT_EQ(KeyNameToCode("left ctrl"), 306);
    BuildKeyNameIndex();
    EXPECT_EQ(KeyNameToCode("right ctrl"), 305);
}

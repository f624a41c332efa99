#include "Runtime/CoreServices/Strings/VersionNumber.h"

#include <gtest/gtest.h>

TEST(VersionNumber, PacksDecimalFields)
{
    struct Case
    {
        const char* text;
        uint32_t number;
    } cases[] = {
        {"5.3.4p5", 0x0534A005},
        {"5.3", 0x05308000},
        {"10.2.1b12", 0x10216012},
        {"19.1", 0x19108000},
        {"5.", 0x05008000}, // a '.' at the end ends parsing
        {"5.3.", 0x05308000},
        {"5.3.4", 0x05348000}, // no letter: final release
        {"5.3.4a1234", 0x05344123}, // at most three release digits
        {"5.3.4D7", 0x05342007},
        {"5.3.4x1", 0x05340001}, // unknown letter
        {"5.3.4f1", 0x05348001},
        {"5.3.4r1", 0x05348001},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionStringToNumber(c.text), c.number) << c.text;
}

TEST(VersionNumber, LaterVersionsCompareGreater)
{
    EXPECT_LT(VersionStringToNumber("5.3.4f1"), VersionStringToNumber("5.3.4p1"));
    EXPECT_LT(VersionStringToNumber("5.3.4p5"), VersionStringToNumber("5.4.0b1"));
    EXPECT_LT(VersionStringToNumber("5.4.0b1"), VersionStringToNumber("5.4.0"));
}

TEST(VersionNumber, GarbageNeverSpillsIntoNeighbouringFields)
{
    // Non-digits are read as digits but each field keeps one decimal digit.
    const uint32_t number = VersionStringToNumber("!.~.\x80z\xff\x01\x7f");
    for (int shift = 0; shift < 32; shift += 4)
        EXPECT_LE((number >> shift) & 0xF, 10u) << shift;
}

/*
 * Checks the parsing of colour texts, as hex digits after # or as names, and the conversion of
 * float channels to bytes. Tables of text and expected colour drive the parsing tests, and a
 * failure prints the text concerned.
 */
#include "Runtime/CoreServices/Math/HTMLColor.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
const ColorRGBA32 kWhite(255, 255, 255, 255);

struct Case
{
    const char* text;
    ColorRGBA32 color;
};

template<size_t N> void ExpectParsed(const Case (&cases)[N])
{
    for (const Case& c : cases)
    {
        ColorRGBA32 color;
        EXPECT_TRUE(ParseHTMLColor(c.text, color)) << c.text;
        EXPECT_EQ(color, c.color) << c.text;
    }
}
} // namespace

TEST(HTMLColor, HexForms)
{
    // Short forms double each digit: 8 becomes 0x88 = 136 and a becomes 0xAA = 170. Four digits
    // carry alpha last, so #ff00 is yellow with alpha 0.
    const Case cases[] = {
        {"#f00", {255, 0, 0, 255}},
        {"#F008", {255, 0, 0, 136}},
        {"#a1f", {170, 17, 255, 255}},
        {"#ff00", {255, 255, 0, 0}},
        {"#ff0000", {255, 0, 0, 255}},
        {"#ff000080", {255, 0, 0, 128}},
        {"#00FFaa", {0, 255, 170, 255}},
        {"#12345678", {0x12, 0x34, 0x56, 0x78}},
    };
    ExpectParsed(cases);
}

TEST(HTMLColor, RejectedTextsLeaveOpaqueWhite)
{
    // Digit counts other than 3, 4, 6 and 8 fail, and a name has to match in full: neither "re"
    // nor "redd" is red.
    const char* rejected[]
        = {"#12345", "#1234567890", "#ggg", "#", "#12", "#12345g", "#ff 000", "gray", "", "re", "redd", "#ff0000\x80"};
    for (const char* text : rejected)
    {
        // Starts from a colour other than white, so the check proves that a failed parse writes
        // its output.
        ColorRGBA32 color(1, 2, 3, 4);
        EXPECT_FALSE(ParseHTMLColor(text, color)) << text;
        EXPECT_EQ(color, kWhite) << text;
    }
    ColorRGBA32 color(1, 2, 3, 4);
    EXPECT_FALSE(ParseHTMLColor(nullptr, color));
    EXPECT_EQ(color, kWhite);
}

TEST(HTMLColor, NamedColoursIgnoreCase)
{
    // These values need not equal the CSS ones: darkblue has blue 160 here, 139 in CSS.
    const Case cases[] = {
        {"RED", {255, 0, 0, 255}},
        {"Grey", {128, 128, 128, 255}},
        {"darkblue", {0, 0, 160, 255}},
        {"LightBlue", {173, 216, 230, 255}},
        {"aqua", {0, 255, 255, 255}},
        {"Magenta", {255, 0, 255, 255}},
        {"brown", {165, 42, 42, 255}},
        {"white", {255, 255, 255, 255}},
    };
    ExpectParsed(cases);
}

TEST(ColorBytes, FloatChannelsClampScaleAndRoundHalfUp)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.5 * 255 + 0.5 = 128 exactly, while 0.998 * 255 + 0.5 = 254.99 is cut to 254.
    EXPECT_EQ(ColorRGBA32::FromColorRGBAf(ColorRGBAf(0.5f, 1.2f, -0.1f, 0.998f)), ColorRGBA32(128, 255, 0, 254));
    EXPECT_EQ(ColorRGBA32::FromColorRGBAf(ColorRGBAf(nan, 0.0f, 1.0f, 0.002f)), ColorRGBA32(0, 0, 255, 1))
        << "not a number counts as 0";
}

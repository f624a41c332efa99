/*
 * Turns colour text into a ColorRGBA32. ParseHTMLColor first sets the result to opaque white, then
 * sends text starting with # to ParseHexColor and looks anything else up in the name table.
 * ParseHexColor writes the result only on success, so a failure at any point leaves the white in
 * place.
 */
#include "Runtime/CoreServices/Math/HTMLColor.h"

#include "Runtime/CoreServices/Hashing/HexText.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"

#include <cstring>

namespace
{
struct NamedColor
{
    const char* name;
    ColorRGBA32 color;
};

// Tried in this order.
constexpr NamedColor kNamedColors[] = {
    {"red", {255, 0, 0, 255}},
    {"cyan", {0, 255, 255, 255}},
    {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},
    {"lightblue", {173, 216, 230, 255}},
    {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},
    {"lime", {0, 255, 0, 255}},
    {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}},
    {"silver", {192, 192, 192, 255}},
    {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},
    {"orange", {255, 165, 0, 255}},
    {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},
    {"green", {0, 128, 0, 255}},
    {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},
    {"teal", {0, 128, 128, 255}},
    {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
};

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool ParseHexColor(const char* text, ColorRGBA32& out)
{
    // Longer texts are rejected, so never look past the longest accepted form.
    const size_t length = strnlen(text, 10);
    // The lengths include the #. Any text of ten or more characters measures as 10 and fails here.
    if (length != 4 && length != 5 && length != 7 && length != 9)
        return false;
    for (size_t i = 1; i < length; ++i)
    {
        // All digits are checked before decoding, so the conversion below sees hex digits only.
        if (!IsHexDigit(text[i]))
            return false;
    }

    // The short forms double every digit: #a1f reads as #aa11ff.
    char digits[8];
    const bool shortForm = length <= 5;
    // One byte per digit in the short form, one per pair otherwise: #a1f gives 3 bytes, #rrggbbaa
    // gives 4.
    const size_t byteCount = shortForm ? length - 1 : (length - 1) / 2;
    for (size_t i = 0; i < byteCount * 2; ++i)
        digits[i] = shortForm ? text[1 + i / 2] : text[1 + i];

    // Preset to 255 so that alpha stays opaque when only three bytes are decoded.
    uint8_t bytes[4] = {255, 255, 255, 255};
    HexStringToBytes(digits, byteCount, bytes);
    out = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}
} // namespace

bool ParseHTMLColor(const char* text, ColorRGBA32& out)
{
    // Set before the null check, so that null text also yields white.
    out = ColorRGBA32(255, 255, 255, 255);
    if (text == nullptr)
        return false;
    if (text[0] == '#')
        return ParseHexColor(text, out);
    for (const NamedColor& named : kNamedColors)
    {
        // The whole text has to match the name, ignoring case; surrounding spaces make it fail.
        if (StrICmp(text, named.name) == 0)
        {
            out = named.color;
            return true;
        }
    }
    return false;
}

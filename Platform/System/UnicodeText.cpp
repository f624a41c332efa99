/*
 * Converts between UTF-8, UTF-16 and code points. The two decoders take one code point at a
 * position and move it forward by at least one, which is what ends the loops of the whole-text
 * functions. Those loops decode one form and append the other; they differ in what they do with
 * malformed input.
 */
#include "Platform/System/UnicodeText.h"

namespace unicode
{
// The caller makes sure that `at` is inside the text; the lead byte is read unchecked.
int32_t DecodeUTF8(std::string_view bytes, size_t& at)
{
    const auto lead = static_cast<uint8_t>(bytes[at++]);
    if (lead < 0x80)
        return lead;
    const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // Keeps the lead byte's payload: five bits for a two-byte sequence, four for three, three for
    // four. E2 82 AC gives 2, then 0x82, then 0x20AC.
    int32_t codePoint = lead & (0x3F >> extra);
    // The length test comes before the loop, which reads `extra` bytes without looking at the end
    // again.
    bool valid = extra != 0 && lead <= 0xF4 && at + extra <= bytes.size();
    for (size_t k = 0; valid && k < extra; ++k)
    {
        const auto next = static_cast<uint8_t>(bytes[at + k]);
        valid = (next & 0xC0) == 0x80;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The least value that needs each length; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    static constexpr int32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (valid && codePoint >= kLeast[extra] && codePoint <= 0x10FFFF && !IsHighSurrogate(char32_t(codePoint))
        && !IsLowSurrogate(char32_t(codePoint)))
    {
        at += extra;
        return codePoint;
    }
    // `at` is still just past the lead byte here. Stopping at the first byte that is not a
    // continuation lets that byte start the next sequence.
    while (at < bytes.size() && (static_cast<uint8_t>(bytes[at]) & 0xC0) == 0x80)
        ++at;
    return -1;
}

char32_t DecodeUTF16(std::u16string_view units, size_t& at)
{
    const char32_t unit = units[at++];
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner falls
    // through and is returned as it is.
    if (IsHighSurrogate(unit) && at < units.size() && IsLowSurrogate(units[at]))
        return 0x10000 + ((unit - 0xD800) << 10) + (char32_t(units[at++]) - 0xDC00);
    return unit;
}

void AppendUTF8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
        return;
    }
    char bytes[4];
    size_t count = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
    // Fills from the last byte back, six bits at a time, leaving the lead byte's bits in
    // codePoint: 0x20AC writes AC, then 82, and leaves 2 for E2.
    for (size_t k = count - 1; k > 0; --k, codePoint >>= 6)
        bytes[k] = static_cast<char>(0x80 | (codePoint & 0x3F));
    static constexpr uint8_t kLeadMark[] = {0, 0, 0xC0, 0xE0, 0xF0};
    bytes[0] = static_cast<char>(kLeadMark[count] | codePoint);
    out.append(bytes, count);
}

void AppendUTF16(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000)
    {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    // Leaves 20 bits for values up to U+10FFFF, ten for each surrogate.
    codePoint -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

void AppendUTF8(std::string& out, std::u16string_view units)
{
    // A lower bound: each unit gives at least one byte, and the string grows for the rest.
    out.reserve(out.size() + units.size());
    for (size_t at = 0; at < units.size();)
        AppendUTF8(out, DecodeUTF16(units, at));
}

void AppendWellFormedUTF8(std::string& out, std::u16string_view units)
{
    out.reserve(out.size() + units.size());
    for (size_t at = 0; at < units.size();)
    {
        const char32_t codePoint = DecodeUTF16(units, at);
        // The decoder has already joined proper pairs, so a surrogate seen here has no partner.
        AppendUTF8(out, IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint) ? kReplacementCharacter : codePoint);
    }
}

void AppendUTF16(std::u16string& out, std::string_view bytes)
{
    // Enough for the whole result: a sequence never gives more units than it has bytes, and a
    // malformed one gives a single unit.
    out.reserve(out.size() + bytes.size());
    for (size_t at = 0; at < bytes.size();)
    {
        const int32_t codePoint = DecodeUTF8(bytes, at);
        AppendUTF16(out, codePoint < 0 ? kReplacementCharacter : char32_t(codePoint));
    }
}

bool IsValidUTF8(std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size();)
    {
        if (static_cast<uint8_t>(bytes[at]) < 0x80)
            ++at;
        else if (DecodeUTF8(bytes, at) < 0)
            return false;
    }
    return true;
}
} // namespace unicode

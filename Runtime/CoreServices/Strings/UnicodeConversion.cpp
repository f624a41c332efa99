/*
 * Converts between UTF-8 and UTF-16 in one pass, writing straight to a buffer that the caller has
 * made large enough. The policy overloads do the work and answer a count or -1; the bool overloads
 * wrap them with the lenient policy. Units written before an error stay in the buffer, so only the
 * result tells whether they count.
 */
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"

namespace
{
constexpr bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Bytes after a lead byte, 4 and 5 for the retired five- and six-byte forms; -1 for a byte that
// cannot lead.
int UTF8ContinuationCount(uint8_t lead)
{
    if (lead < 0x80)
        return 0;
    // 0x80 to 0xBF are continuation bytes, which cannot start a character.
    if (lead < 0xC0)
        return -1;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    return lead < 0xFC ? 4 : 5;
}

char* WriteUTF8Character(uint32_t character, char* out)
{
    if (character < 0x80)
        *out++ = char(character);
    else if (character < 0x800)
    {
        *out++ = char(0xC0 | (character >> 6));
        *out++ = char(0x80 | (character & 0x3F));
    }
    else if (character < 0x10000)
    {
        *out++ = char(0xE0 | (character >> 12));
        *out++ = char(0x80 | ((character >> 6) & 0x3F));
        *out++ = char(0x80 | (character & 0x3F));
    }
    else
    {
        *out++ = char(0xF0 | (character >> 18));
        *out++ = char(0x80 | ((character >> 12) & 0x3F));
        *out++ = char(0x80 | ((character >> 6) & 0x3F));
        *out++ = char(0x80 | (character & 0x3F));
    }
    return out;
}
} // namespace

int ConvertUTF8ToUTF16(std::string_view utf8, uint16_t* out, UnicodePolicy policy)
{
    static constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    const uint8_t* p = reinterpret_cast<const uint8_t*>(utf8.data());
    const uint8_t* end = p + utf8.size();
    int written = 0;
    while (p < end)
    {
        const int continuation = UTF8ContinuationCount(*p);
        if (continuation < 0)
            return -1;
        // Must precede the decoding loop, which reads all continuation bytes without checking for
        // the end.
        if (end - p <= continuation)
            return policy == UnicodePolicy::kLenient ? written : -1;
        // Also keeps the index into kMinimum within its four entries.
        if (continuation > 3)
            return -1;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for one, two and
        // three continuation bytes.
        uint32_t c = continuation == 0 ? *p : *p & (0x3F >> continuation);
        ++p;
        for (int i = 0; i < continuation; ++i, ++p)
        {
            if ((*p & 0xC0) != 0x80)
                return -1;
            c = c << 6 | (*p & 0x3F);
        }
        // The minimum for each length rejects overlong forms: C0 80 decodes to 0, below the 0x80
        // that two bytes require.
        if (c < kMinimum[continuation] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return -1;
        if (c >= 0x10000)
        {
            // Leaves 20 bits, ten for each half: U+1F600 becomes 0xF600 and is written as D83D
            // DE00.
            c -= 0x10000;
            out[written++] = uint16_t(0xD800 | (c >> 10));
            out[written++] = uint16_t(0xDC00 | (c & 0x3FF));
        }
        else
            out[written++] = uint16_t(c);
    }
    return written;
}

int ConvertUTF16ToUTF8(const uint16_t* units, size_t unitCount, char* out, UnicodePolicy policy)
{
    char* begin = out;
    for (size_t i = 0; i < unitCount; ++i)
    {
        uint32_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < unitCount && IsLowSurrogate(units[i + 1]))
        {
            // The reverse of the split above: D83D DE00 gives 0xF400 + 0x200 + 0x10000 = 0x1F600.
            unit = ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00u) + 0x10000;
            ++i;
        }
        else if ((IsHighSurrogate(unit) || IsLowSurrogate(unit)) && policy == UnicodePolicy::kStrict)
            return -1;
        // A lone surrogate under the lenient policy takes the three-byte branch: D800 becomes ED
        // A0 80.
        out = WriteUTF8Character(unit, out);
    }
    return int(out - begin);
}

bool ConvertUTF8ToUTF16(const char* source, size_t sourceLength, uint16_t* destination, size_t& unitCount)
{
    const int written = ConvertUTF8ToUTF16(std::string_view(source, sourceLength), destination, UnicodePolicy::kLenient);
    unitCount = written < 0 ? 0 : size_t(written);
    return written >= 0;
}

bool ConvertUTF16ToUTF8(const uint16_t* source, size_t unitCount, char* destination, size_t& byteCount)
{
    // The cast to size_t cannot meet -1, which only the strict policy returns.
    byteCount = size_t(ConvertUTF16ToUTF8(source, unitCount, destination, UnicodePolicy::kLenient));
    return true;
}

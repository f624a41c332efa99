#include "Runtime/Mono/TextConversion.h"

namespace
{
// Bytes that follow a lead byte; 4 and 5 mark the illegal five- and six-byte forms.
constexpr uint8_t TrailingBytes(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

constexpr uint32_t kDecodingOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};

bool IsLegalUTF8(const uint8_t* bytes, int length)
{
    uint8_t second;
    switch (length)
    {
    case 4:
        if (bytes[3] < 0x80 || bytes[3] > 0xBF)
            return false;
        [[fallthrough]];
    case 3:
        if (bytes[2] < 0x80 || bytes[2] > 0xBF)
            return false;
        [[fallthrough]];
    case 2:
        second = bytes[1];
        if (second > 0xBF)
            return false;
        switch (bytes[0])
        {
        case 0xE0:
            if (second < 0xA0)
                return false;
            break;
        case 0xED:
            if (second > 0x9F)
                return false;
            break;
        case 0xF0:
            if (second < 0x90)
                return false;
            break;
        case 0xF4:
            if (second > 0x8F)
                return false;
            break;
        default:
            if (second < 0x80)
                return false;
        }
        [[fallthrough]];
    case 1:
        return !(bytes[0] >= 0x80 && bytes[0] < 0xC2) && bytes[0] <= 0xF4;
    default:
        return false;
    }
}

constexpr uint16_t kReplacement = 0xFFFD;

char* WriteUTF8(uint32_t character, char* out)
{
    if (character < 0x80)
    {
        *out++ = static_cast<char>(character);
    }
    else if (character < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (character >> 6));
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    }
    else if (character < 0x10000)
    {
        *out++ = static_cast<char>(0xE0 | (character >> 12));
        *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | (character >> 18));
        *out++ = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (character & 0x3F));
    }
    return out;
}
} // namespace

bool ConvertUTF8ToUTF16(const char* source, size_t sourceLength, uint16_t* destination, size_t& unitCount)
{
    const uint8_t* in = reinterpret_cast<const uint8_t*>(source);
    const uint8_t* end = in + sourceLength;
    uint16_t* out = destination;
    while (in < end)
    {
        int trailing = TrailingBytes(*in);
        if (trailing >= end - in)
            break;
        if (!IsLegalUTF8(in, trailing + 1))
        {
            unitCount = 0;
            return false;
        }
        uint32_t character = 0;
        for (int i = 0; i <= trailing; ++i)
        {
            character += *in++;
            if (i < trailing)
                character <<= 6;
        }
        character -= kDecodingOffsets[trailing];
        if (character >= 0x10000 && character <= 0x10FFFF)
        {
            // A surrogate pair rather than U+FFFD, so text outside the basic plane survives.
            character -= 0x10000;
            *out++ = static_cast<uint16_t>(0xD800 + (character >> 10));
            *out++ = static_cast<uint16_t>(0xDC00 + (character & 0x3FF));
            continue;
        }
        bool representable = character < 0xD800 || (character > 0xDFFF && character <= 0xFFFF);
        *out++ = representable ? static_cast<uint16_t>(character) : kReplacement;
    }
    unitCount = static_cast<size_t>(out - destination);
    return true;
}

bool ConvertUTF16ToUTF8(const uint16_t* source, size_t unitCount, char* destination, size_t& byteCount)
{
    char* out = destination;
    for (size_t i = 0; i < unitCount; ++i)
    {
        uint32_t unit = source[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < unitCount && source[i + 1] >= 0xDC00 && source[i + 1] <= 0xDFFF)
        {
            unit = ((unit - 0xD800) << 10) + (source[i + 1] - 0xDC00u) + 0x10000;
            ++i;
        }
        out = WriteUTF8(unit, out);
    }
    byteCount = static_cast<size_t>(out - destination);
    return true;
}

const char* GetLanguageCode(int systemLanguage)
{
    static constexpr const char* kCodes[] = {"af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl", "en", "et",
        "fo", "fi", "fr", "de", "el", "he", "hu", "is", "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",
        "ru", "hr", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi"};
    if (systemLanguage < 0 || systemLanguage >= static_cast<int>(sizeof(kCodes) / sizeof(kCodes[0])))
        return "";
    return kCodes[systemLanguage];
}

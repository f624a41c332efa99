/*
 * Converts between bytes and hex digits through one lower-case table and one lenient digit
 * decoder. Callers supply the buffers for the raw forms, while the string forms size their text
 * first and fill it in place.
 */
#include "Runtime/CoreServices/Hashing/HexText.h"

namespace
{
constexpr char kHexDigits[] = "0123456789abcdef";

inline uint32_t DecodeDigit(char c)
{
    if (c >= '0' && c <= '9')
        return uint32_t(c - '0');
    if (c >= 'A' && c <= 'Z')
        return uint32_t(c - 'A' + 10);
    // 87 is 'a' - 10. Characters below 87 wrap to a large unsigned value, of which the caller's
    // uint8_t cast keeps the low 8 bits.
    return uint32_t(int(c) - 87);
}
} // namespace

void BytesToHexChars(const void* data, size_t count, char* out)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < count; ++i)
    {
        out[2 * i] = kHexDigits[bytes[i] >> 4];
        out[2 * i + 1] = kHexDigits[bytes[i] & 0xF];
    }
}

CoreString BytesToHexString(const void* data, size_t count)
{
    CoreString text(count * 2, '\0');
    BytesToHexChars(data, count, text.data());
    return text;
}

void HexStringToBytes(const char* text, size_t count, void* out)
{
    uint8_t* bytes = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(DecodeDigit(text[2 * i]) * 16 + DecodeDigit(text[2 * i + 1]));
}

CoreString GuidToHexText(const uint8_t guid[16])
{
    CoreString text(32, '\0');
    for (int i = 0; i < 16; ++i)
    {
        text[2 * i] = kHexDigits[guid[i] & 0xF];
        text[2 * i + 1] = kHexDigits[guid[i] >> 4];
    }
    return text;
}

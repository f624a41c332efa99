/*
 * Converts between bytes and Base64 text. The base64 functions work on plain buffers and report
 * bad text by returning false; the Convert methods wrap them for managed arrays and strings, and
 * raise exceptions for null or malformed input.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Convert.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

#include <cstring>

namespace managed
{
namespace
{
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Digit(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

bool IsBase64Space(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
} // namespace

std::string base64::Encode(const uint8_t* data, size_t size)
{
    std::string text;
    // Every started group of 3 bytes becomes 4 characters, so 4 bytes need (4 + 2) / 3 * 4 = 8.
    text.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3)
    {
        // Missing bytes of a short last group count as zero, and '=' replaces the characters that
        // hold none of the data. The single byte 65 gives "QQ==".
        const uint32_t group = uint32_t(data[i]) << 16 | (i + 1 < size ? uint32_t(data[i + 1]) << 8 : 0)
            | (i + 2 < size ? data[i + 2] : 0);
        text += kBase64Alphabet[group >> 18 & 63];
        text += kBase64Alphabet[group >> 12 & 63];
        text += i + 1 < size ? kBase64Alphabet[group >> 6 & 63] : '=';
        text += i + 2 < size ? kBase64Alphabet[group & 63] : '=';
    }
    return text;
}

// Spaces, tabs and line breaks are dropped wherever they stand. Empty text succeeds with no bytes.
// On false, out may already hold the groups decoded before the bad one.
bool base64::Decode(std::u16string_view text, std::vector<uint8_t>& out)
{
    out.clear();
    std::u16string digits;
    digits.reserve(text.size());
    for (char16_t c : text)
    {
        if (!IsBase64Space(c))
            digits += c;
    }
    if (digits.size() % 4 != 0)
        return false;
    out.reserve(digits.size() / 4 * 3);
    for (size_t i = 0; i < digits.size(); i += 4)
    {
        const bool last = i + 4 == digits.size();
        // Padding only ends the text: "xx==" or "xxx=".
        const int padding = last ? (digits[i + 3] == u'=') + (digits[i + 3] == u'=' && digits[i + 2] == u'=') : 0;
        uint32_t group = 0;
        for (int k = 0; k < 4; ++k)
        {
            // Padding places count as zero bits. An '=' anywhere else reaches Base64Digit, gets -1
            // and fails the text. For "QQ==", 16 << 18 | 16 << 12 is 0x410000, whose top byte is
            // 65; with padding 2 the lower two bytes are not stored.
            const int digit = k >= 4 - padding ? 0 : Base64Digit(digits[i + size_t(k)]);
            if (digit < 0)
                return false;
            group = group << 6 | uint32_t(digit);
        }
        out.push_back(uint8_t(group >> 16));
        if (padding < 2)
            out.push_back(uint8_t(group >> 8));
        if (padding < 1)
            out.push_back(uint8_t(group));
    }
    return true;
}

String* Convert::ToBase64String(ArrayOf<uint8_t>* bytes)
{
    if (bytes == nullptr)
        RaiseArgumentNull("inArray");
    return String::NewFromUTF8(base64::Encode(bytes->Data(), bytes->GetLength()));
}

ArrayOf<uint8_t>* Convert::FromBase64String(String* text)
{
    if (text == nullptr)
        RaiseArgumentNull("s");
    std::vector<uint8_t> bytes;
    if (!base64::Decode(text->View(), bytes))
        Raise(ClassOf<FormatException>(), "The input is not a valid Base-64 string.");
    auto* array = ArrayOf<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

RADIR_MANAGED_CLASS(FormatException, SystemException, "System", "FormatException") { }

RADIR_MANAGED_CLASS(Convert, Object, "System", "Convert")
{
    RADIR_METHOD(ToBase64String);
    RADIR_METHOD(FromBase64String);
}
} // namespace managed

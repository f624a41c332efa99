#include "Runtime/Platform/iOS/HostStringConversions.h"

#include "Platform/System/UnicodeText.h"
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"

#include <vector>

namespace
{
bool ConvertPlatformStringToUTF8(const PlatformString& text, CoreString& out)
{
    std::vector<char> bytes(text.size() * 3 + 1);
    const int written = ConvertUTF16ToUTF8(
        reinterpret_cast<const uint16_t*>(text.data()), text.size(), bytes.data(), UnicodePolicy::kStrict);
    if (written < 0)
        return false;
    out.assign(bytes.data(), size_t(written));
    return true;
}

// Units that attach to the character before them in one composed sequence: combining marks,
// the keycap, variation selectors and the zero-width joiner with what it joins.
bool ExtendsComposedSequence(char16_t unit)
{
    return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x1AB0 && unit <= 0x1AFF)
        || (unit >= 0x1DC0 && unit <= 0x1DFF) || (unit >= 0x20D0 && unit <= 0x20FF)
        || (unit >= 0xFE00 && unit <= 0xFE0F) || (unit >= 0xFE20 && unit <= 0xFE2F) || unit == 0x200D;
}

// Length of the composed sequence starting at `start`.
size_t ComposedSequenceLength(const PlatformString& text, size_t start)
{
    size_t end = start + 1;
    if (unicode::IsHighSurrogate(text[start]) && end < text.size() && unicode::IsLowSurrogate(text[end]))
        ++end;
    while (end < text.size() && ExtendsComposedSequence(text[end]))
    {
        const bool joiner = text[end] == 0x200D;
        ++end;
        if (joiner && end < text.size())
            end += unicode::IsHighSurrogate(text[end]) && end + 1 < text.size() ? 2 : 1;
    }
    return end - start;
}

bool SequenceCountsAsEmoji(const char16_t* units, size_t length)
{
    const uint32_t c0 = units[0];
    const uint32_t c1 = length > 1 ? units[1] : 0;
    if (unicode::IsHighSurrogate(char16_t(c0)))
    {
        if (length < 2)
            return false;
        const uint32_t codePoint = (c0 - 0xD800) * 0x400 + (c1 - 0xDC00) + 0x10000;
        return codePoint >= 0x1D000 && codePoint <= 0x1F9FF;
    }
    if (length >= 2)
        return c1 == 0x20E3 || (c0 >= 0x270A && c0 <= 0x270D);
    return (c0 >= 0x2100 && c0 <= 0x27FF) || (c0 >= 0x2900 && c0 <= 0x297F) || (c0 >= 0x2B05 && c0 <= 0x2BFF);
}
} // namespace

CoreString NSStringToEngineString(const PlatformString* text)
{
    CoreString result;
    if (text == nullptr || !ConvertPlatformStringToUTF8(*text, result))
        return CoreString();
    return result;
}

CoreString StringFromNSString(const PlatformString& text)
{
    return NSStringToEngineString(&text);
}

PlatformString EngineStringToNSString(const CoreString& text)
{
    return CStringToNSString(text.c_str());
}

PlatformString CStringToNSString(const char* text)
{
    if (text == nullptr)
        return PlatformString();
    const std::string_view bytes(text);
    PlatformString result(bytes.size(), u'\0');
    const int written = ConvertUTF8ToUTF16(bytes, reinterpret_cast<uint16_t*>(result.data()), UnicodePolicy::kStrict);
    if (written < 0)
        return PlatformString();
    result.resize(size_t(written));
    return result;
}

bool StringContainsEmoji(const PlatformString& text)
{
    for (size_t at = 0; at < text.size();)
    {
        const size_t length = ComposedSequenceLength(text, at);
        if (SequenceCountsAsEmoji(text.data() + at, length))
            return true;
        at += length;
    }
    return false;
}

#include "Platform/ScriptingRuntime/String.h"

#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <clocale>
#include <cstring>
#include <cwctype>
#include <limits>

#include <locale.h>

namespace managed
{
namespace utf
{
void AppendUTF8(std::string& out, std::u16string_view text)
{
    out.reserve(out.size() + text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t unit = text[i];
        uint32_t codePoint = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            codePoint = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        }
        if (codePoint < 0x80)
        {
            out += static_cast<char>(codePoint);
        }
        else if (codePoint < 0x800)
        {
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        else if (codePoint < 0x10000)
        {
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (codePoint >> 18));
            out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
}

void AppendUTF16(std::u16string& out, std::string_view text)
{
    out.reserve(out.size() + text.size());
    size_t i = 0;
    while (i < text.size())
    {
        uint8_t lead = static_cast<uint8_t>(text[i]);
        if (lead < 0x80)
        {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        uint32_t codePoint = lead & (0x7F >> length);
        bool valid = length >= 2 && lead <= 0xF4 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
        {
            uint8_t next = static_cast<uint8_t>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed.
        static constexpr uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid
            && (codePoint < kMinimum[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)))
            valid = false;
        if (!valid)
        {
            out += u'\xFFFD';
            ++i;
            while (i < text.size() && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80)
                ++i;
            continue;
        }
        if (codePoint >= 0x10000)
        {
            codePoint -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
            out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(codePoint);
        }
        i += length;
    }
}

char16_t ToUpper(char16_t unit)
{
    if (unit < 0x80)
        return unit >= u'a' && unit <= u'z' ? char16_t(unit - 0x20) : unit;
    if (unit >= 0xD800 && unit <= 0xDFFF)
        return unit;
    // The built-in C.UTF-8 locale carries the full case tables; without it only ASCII maps.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (unicode == locale_t(0))
        return unit;
    const wint_t upper = towupper_l(wint_t(unit), unicode);
    return upper <= 0xFFFF ? char16_t(upper) : unit;
}
} // namespace utf

namespace
{
bool IsIgnorableUnit(char16_t unit)
{
    return unit == 0 || unit == 0xAD || (unit >= 0x200B && unit <= 0x200D) || unit == 0x2060 || unit == 0xFEFF;
}
} // namespace

String* String::ToUpper() const
{
    String* upper = Allocate(length);
    if (upper == nullptr)
        return nullptr;
    const char16_t* from = GetChars();
    char16_t* to = upper->GetChars();
    for (int32_t i = 0; i < length; ++i)
        to[i] = utf::ToUpper(from[i]);
    return upper;
}

bool String::StartsWith(std::u16string_view prefix) const
{
    const std::u16string_view text = View();
    size_t at = 0;
    for (char16_t wanted : prefix)
    {
        if (IsIgnorableUnit(wanted))
            continue;
        while (at < text.size() && IsIgnorableUnit(text[at]))
            ++at;
        if (at == text.size() || text[at] != wanted)
            return false;
        ++at;
    }
    return true;
}

std::string String::ToUTF8() const
{
    std::string out;
    utf::AppendUTF8(out, View());
    return out;
}

String* String::Allocate(int32_t length)
{
    if (length < 0 || static_cast<size_t>(length) > (std::numeric_limits<int32_t>::max() - kCharsOffset) / 2 - 1)
        return nullptr;
    size_t size = kCharsOffset + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
    String* string = static_cast<String*>(Heap::AllocateSized(ClassOf<String>(), size, true));
    if (string != nullptr)
        string->length = length;
    return string;
}

String* String::New(std::u16string_view text)
{
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return nullptr;
    String* string = Allocate(static_cast<int32_t>(text.size()));
    if (string != nullptr && !text.empty())
        std::memcpy(string->GetChars(), text.data(), text.size() * sizeof(char16_t));
    return string;
}

String* String::NewFromUTF8(const char* text, size_t length)
{
    if (text == nullptr)
        length = 0;
    // Most engine texts are ASCII: widen straight into the new string.
    size_t ascii = 0;
    while (ascii < length && static_cast<uint8_t>(text[ascii]) < 0x80)
        ++ascii;
    if (ascii == length && length <= static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        String* string = Allocate(static_cast<int32_t>(length));
        if (string != nullptr)
        {
            char16_t* chars = string->GetChars();
            for (size_t i = 0; i < length; ++i)
                chars[i] = static_cast<char16_t>(text[i]);
        }
        return string;
    }
    std::u16string units;
    if (text != nullptr)
        utf::AppendUTF16(units, std::string_view(text, length));
    return New(units);
}

String* String::NewFromUTF8(const char* text)
{
    return NewFromUTF8(text, text != nullptr ? std::strlen(text) : 0);
}

int32_t String::GetHashCode() const
{
    uint32_t hash = 0;
    for (char16_t unit : View())
        hash = hash * 31u + unit;
    return static_cast<int32_t>(hash);
}

String* String::Empty()
{
    // In uncollectable memory: referenced from this static only.
    static String* empty = []
    {
        size_t size = kCharsOffset + sizeof(char16_t);
        auto* string = static_cast<String*>(Heap::AllocateRoot(size));
        std::memset(static_cast<void*>(string), 0, size);
        string->klass = ClassOf<String>();
        return string;
    }();
    return empty;
}

} // namespace managed

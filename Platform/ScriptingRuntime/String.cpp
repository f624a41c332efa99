#include "Platform/ScriptingRuntime/String.h"

#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/TypeOf.h"
#include "Platform/System/UnicodeText.h"

#include <clocale>
#include <cstring>
#include <cwctype>
#include <limits>

#include <locale.h>

namespace managed
{
namespace utf
{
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
    unicode::AppendUTF8(out, View());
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
        unicode::AppendUTF16(units, std::string_view(text, length));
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

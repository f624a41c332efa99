#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace managed
{
// System.String: immutable UTF-16 text with its length. The units start right after the length
// and are followed by a 0 unit that the length does not count.
struct String : Object
{
    int32_t length;

    static constexpr size_t kCharsOffset = 20;

    char16_t* GetChars() { return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(this) + kCharsOffset); }
    const char16_t* GetChars() const
    {
        return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(this) + kCharsOffset);
    }
    int32_t GetLength() const { return length; }
    std::u16string_view View() const { return {GetChars(), static_cast<size_t>(length)}; }

    // UTF-8 of the text; an unpaired surrogate becomes its own three-byte sequence.
    std::string ToUTF8() const;
    bool Equals(std::u16string_view text) const { return View() == text; }
    // The class library's string hash: h = h * 31 + unit over the units, wrapping.
    int32_t GetHashCode() const;

    // New strings; null only when the collected heap is exhausted. Malformed UTF-8 input becomes
    // U+FFFD per bad sequence.
    static String* New(std::u16string_view text);
    static String* NewFromUTF8(const char* text, size_t length);
    static String* NewFromUTF8(std::string_view text) { return NewFromUTF8(text.data(), text.size()); }
    static String* NewFromUTF8(const char* text);
    // A string of that many units, all 0, to be filled before anyone else sees it.
    static String* Allocate(int32_t length);
    // The text with every unit upper-cased on its own (the invariant culture this runtime runs
    // in: no expansion, surrogates kept).
    String* ToUpper() const;
    // The culture-aware prefix test: characters the culture ignores (U+0000, soft hyphen,
    // zero-width marks) count on neither side.
    bool StartsWith(std::u16string_view prefix) const;
    // The one empty string.
    static String* Empty();
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(String, length) == 16);
#pragma GCC diagnostic pop

RADIR_MANAGED_TYPE(String);

// Conversion helpers shared by the runtime's string code.
namespace utf
{
// The simple upper-case mapping of one unit; a surrogate maps to itself.
char16_t ToUpper(char16_t unit);
} // namespace utf

} // namespace managed

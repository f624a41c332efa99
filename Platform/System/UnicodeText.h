#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The one UTF-8 / UTF-16 / code point coder below the engine's core (which has its own, stricter
// converter with a caller-given destination). Malformed UTF-8 is an overlong form, a surrogate, a
// value past U+10FFFF, a stray continuation byte or a sequence cut short.
namespace unicode
{
constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point of the UTF-8 sequence at `at`, with `at` moved past it; -1 for a malformed one,
// with `at` moved past its lead byte and the continuation bytes after it.
int32_t DecodeUTF8(std::string_view bytes, size_t& at);
// The code point at `at`, with `at` moved past it; a lone surrogate stands for itself.
char32_t DecodeUTF16(std::u16string_view units, size_t& at);

void AppendUTF8(std::string& out, char32_t codePoint);
void AppendUTF16(std::u16string& out, char32_t codePoint);

// Lone surrogates are written as three-byte sequences.
void AppendUTF8(std::string& out, std::u16string_view units);
// Well-formed UTF-8 for any units: a lone surrogate becomes U+FFFD, as UTF-8 readers decode it.
void AppendWellFormedUTF8(std::string& out, std::u16string_view units);
// Malformed sequences become U+FFFD.
void AppendUTF16(std::u16string& out, std::string_view bytes);

bool IsValidUTF8(std::string_view bytes);
} // namespace unicode

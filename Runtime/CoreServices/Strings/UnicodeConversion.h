#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// UTF-8 <-> UTF-16, one implementation with two policies. Both decode only well-formed UTF-8
// (no overlong forms, no encoded surrogates, nothing above U+10FFFF) and turn characters outside
// the basic plane into a surrogate pair. They differ at the edges:
//   strict:  a sequence cut off by the end of the input is invalid; an unpaired surrogate has no
//            UTF-8 form (host text, owned UTF-16 strings);
//   lenient: a cut-off sequence ends the text with what came before it; an unpaired surrogate is
//            written as its own three-byte form (script strings, which may hold any unit).
enum class UnicodePolicy
{
    kStrict,
    kLenient,
};

// Writes at most utf8.size() units; answers the number written, or -1 when the input is invalid.
int ConvertUTF8ToUTF16(std::string_view utf8, uint16_t* out, UnicodePolicy policy = UnicodePolicy::kStrict);
// Writes at most three bytes per unit; answers the number written, or -1 (strict only) for an
// unpaired surrogate.
int ConvertUTF16ToUTF8(const uint16_t* units, size_t unitCount, char* out, UnicodePolicy policy);

// The lenient policy in the scripting bridge's form: false (count 0) on an illegal sequence.
bool ConvertUTF8ToUTF16(const char* source, size_t sourceLength, uint16_t* destination, size_t& unitCount);
// Lenient; always true. The destination holds three bytes per source unit.
bool ConvertUTF16ToUTF8(const uint16_t* source, size_t unitCount, char* destination, size_t& byteCount);

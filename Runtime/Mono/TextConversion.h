#pragma once

#include <cstddef>
#include <cstdint>

// UTF-8 and UTF-16 with the player's replacement rules: encoded surrogates decode to U+FFFD,
// characters outside the basic plane to a surrogate pair, and unpaired surrogates go into UTF-8
// as their own three-byte form.

// False (count 0) on an illegal sequence; a sequence cut off by the end of the source ends the
// conversion successfully. The destination holds at least one unit per source byte.
bool ConvertUTF8ToUTF16(const char* source, size_t sourceLength, uint16_t* destination, size_t& unitCount);

// Always true; the destination holds four bytes per source unit.
bool ConvertUTF16ToUTF8(const uint16_t* source, size_t unitCount, char* destination, size_t& byteCount);

// Two-letter code of a system-language number; "" for numbers outside the table.
const char* GetLanguageCode(int systemLanguage);

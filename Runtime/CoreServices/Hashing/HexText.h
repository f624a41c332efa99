#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstddef>
#include <cstdint>

// Two lower-case hex digits per byte, high digit first; BytesToHexChars writes no terminator.
void BytesToHexChars(const void* data, size_t count, char* out);
CoreString BytesToHexString(const void* data, size_t count);

// count bytes from 2 * count digits, high digit first. Digits decode as '0'-'9' -> 0-9,
// 'A'-'Z' -> 10-35, anything else as (character - 87) (so 'a'-'f' -> 10-15); nothing is rejected
// and a digit above 15 spills into the neighbouring nibble (each byte is high * 16 + low, mod 256).
void HexStringToBytes(const char* text, size_t count, void* out);

// A GUID's 16 bytes as 32 lower-case hex digits in byte order, LOW digit of each byte first
// (0xA5 gives "5a"), unlike BytesToHexChars.
CoreString GuidToHexText(const uint8_t guid[16]);

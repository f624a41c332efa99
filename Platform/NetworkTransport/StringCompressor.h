#pragma once

#include "Platform/NetworkTransport/BitStream.h"

#include <cstdint>
#include <string>

namespace transport
{
// Texts on a bit stream in few bits: a 16-bit length (network order), one bit telling whether
// every character is 7-bit ASCII, then the characters at 7 or 8 bits each. Only language 0 exists.
class StringCompressor
{
public:
    static StringCompressor& Instance();

    // Writes at most maxCharacters - 1 characters of text (a buffer of maxCharacters holds them
    // with their terminator on the reading side).
    void EncodeString(const std::string& text, uint32_t maxCharacters, BitStream& output, int languageId = 0);
    // Reads into a buffer of maxCharacters bytes, NUL-terminated. A text longer than the buffer
    // allows, or one whose characters the stream does not hold, fails and writes an empty text.
    bool DecodeString(char* output, uint32_t maxCharacters, BitStream& input, int languageId = 0);
    bool DecodeString(std::string& output, uint32_t maxCharacters, BitStream& input, int languageId = 0);
};
} // namespace transport

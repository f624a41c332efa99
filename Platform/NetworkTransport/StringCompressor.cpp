#include "Platform/NetworkTransport/StringCompressor.h"

#include <vector>

namespace transport
{
StringCompressor& StringCompressor::Instance()
{
    static StringCompressor instance;
    return instance;
}

void StringCompressor::EncodeString(const std::string& text, uint32_t maxCharacters, BitStream& output, int)
{
    size_t length = text.size();
    const size_t limit = maxCharacters > 0 ? maxCharacters - 1 : 0;
    if (length > limit)
        length = limit;
    if (length > 0xFFFF)
        length = 0xFFFF;
    bool ascii = true;
    for (size_t i = 0; i < length; ++i)
        ascii = ascii && static_cast<uint8_t>(text[i]) < 0x80;
    output.WriteInt16(static_cast<uint16_t>(length));
    output.WriteBit(ascii);
    for (size_t i = 0; i < length; ++i)
        output.WriteValueBits(static_cast<uint8_t>(text[i]), ascii ? 7 : 8);
}

bool StringCompressor::DecodeString(char* output, uint32_t maxCharacters, BitStream& input, int)
{
    if (maxCharacters == 0)
        return false;
    output[0] = 0;
    uint16_t length = 0;
    bool ascii = false;
    const uint32_t start = input.GetReadOffset();
    if (!input.ReadInt16(length) || !input.ReadBit(ascii))
    {
        input.SetReadOffset(start);
        return false;
    }
    const uint32_t width = ascii ? 7 : 8;
    // The length comes from the wire: check it against the buffer and the bits left before use.
    if (length >= maxCharacters || static_cast<uint64_t>(length) * width > input.GetNumberOfUnreadBits())
    {
        input.SetReadOffset(start);
        return false;
    }
    for (uint32_t i = 0; i < length; ++i)
    {
        uint32_t character = 0;
        input.ReadValueBits(character, width);
        output[i] = static_cast<char>(character);
    }
    output[length] = 0;
    return true;
}

bool StringCompressor::DecodeString(std::string& output, uint32_t maxCharacters, BitStream& input, int languageId)
{
    std::vector<char> buffer(maxCharacters > 0 ? maxCharacters : 1);
    const bool ok = DecodeString(buffer.data(), maxCharacters, input, languageId);
    output.assign(buffer.data());
    return ok;
}
} // namespace transport

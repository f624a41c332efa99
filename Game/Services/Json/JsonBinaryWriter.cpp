#include "Game/Services/Json/JsonBinaryWriter.h"

namespace Game
{
void JsonBinaryWriter::Text(const managed::String* text)
{
    const std::string bytes = text != nullptr ? text->ToUTF8() : std::string();
    uint64_t length = bytes.size();
    do
    {
        uint8_t group = length & 0x7f;
        length >>= 7;
        if (length != 0)
            group |= 0x80;
        Byte(group);
    } while (length != 0);
    m_Bytes += bytes;
}
} // namespace Game

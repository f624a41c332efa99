#include "Game/Services/Json/JsonBinaryWriter.h"

#include "Platform/System/UnicodeText.h"

namespace Game
{
void JsonBinaryWriter::Text(const managed::String* text)
{
    // Well-formed, so that a reader meets the text it decodes: a lone surrogate is stored as the
    // replacement character it would read back as.
    std::string bytes;
    if (text != nullptr)
        unicode::AppendWellFormedUTF8(bytes, text->View());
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

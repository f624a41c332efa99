/*
 * Decodes counts and texts from a borrowed byte range, testing the remaining size before the
 * position moves.
 */
#include "Game/Services/Json/JsonBinaryReader.h"

#include "Game/Services/Json/JsonNode.h"

namespace Game
{
void JsonBinaryReader::Need(size_t bytes) const
{
    // The position never passes the size, so this subtraction cannot wrap, whereas adding a huge
    // length to the position could.
    if (bytes > m_Size - m_Position)
        RaiseJsonError("JSON binary error: the data ends early");
}

uint8_t JsonBinaryReader::Byte()
{
    Need(1);
    return m_Data[m_Position++];
}

int32_t JsonBinaryReader::Count()
{
    const int32_t count = Raw<int32_t>();
    if (count < 0 || static_cast<size_t>(count) > Remaining())
        RaiseJsonError("JSON binary error: a count exceeds the data");
    return count;
}

managed::String* JsonBinaryReader::Text()
{
    uint64_t length = 0;
    // Low groups come first: bytes 0xAC 0x02 give 44 + (2 << 7) = 300. Shifts 0 to 28 allow five
    // groups; a sixth raises.
    for (int shift = 0;; shift += 7)
    {
        if (shift > 28)
            RaiseJsonError("JSON binary error: a text length is malformed");
        const uint8_t group = Byte();
        length |= uint64_t(group & 0x7f) << shift;
        if ((group & 0x80) == 0)
            break;
    }
    Need(length);
    managed::String* text = managed::String::NewFromUTF8(reinterpret_cast<const char*>(m_Data + m_Position), length);
    m_Position += length;
    return text;
}
} // namespace Game

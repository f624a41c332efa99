/*
 * Collects text in a list of growing chunks, so units already written are not moved until
 * ToManagedString copies them once into the final string.
 */
#include "Game/Services/Json/JsonTextBuffer.h"

#include <algorithm>
#include <limits>

namespace Game
{
namespace
{
// Small texts take one small chunk; large ones chunks that the C heap serves from its own pools
// (under its mapping threshold) and so reuses from one print to the next.
constexpr size_t kFirstChunkUnits = 512;
constexpr size_t kLargestChunkUnits = 32 * 1024;
} // namespace

// Sizes double from 512 units up to 32768, unless one append needs more. A chunk's used count is
// filled in only here, when the next one replaces it.
void JsonTextBuffer::NextChunk(size_t atLeast)
{
    if (!m_Chunks.empty())
    {
        m_Chunks.back().used = size_t(m_Cursor - m_Begin);
        m_Finished += m_Chunks.back().used;
    }
    const size_t previous = m_Chunks.empty() ? kFirstChunkUnits / 2 : size_t(m_End - m_Begin);
    const size_t units = std::max(atLeast, std::min(previous * 2, kLargestChunkUnits));
    m_Chunks.push_back(Chunk {std::make_unique_for_overwrite<char16_t[]>(units), 0});
    m_Begin = m_Cursor = m_Chunks.back().units.get();
    m_End = m_Begin + units;
}

// Needs count to be at least the room left, or the subtraction wraps. With room for 10 and a count
// of 30, 10 units go here and 20 into the next chunk.
void JsonTextBuffer::AppendAcrossChunks(const char16_t* text, size_t count)
{
    const size_t room = size_t(m_End - m_Cursor);
    if (room != 0)
        std::memcpy(m_Cursor, text, room * sizeof(char16_t));
    m_Cursor += room;
    NextChunk(count - room);
    std::memcpy(m_Cursor, text + room, (count - room) * sizeof(char16_t));
    m_Cursor += count - room;
}

managed::String* JsonTextBuffer::ToManagedString() const
{
    const size_t length = Length();
    if (length > size_t(std::numeric_limits<int32_t>::max()))
        return nullptr;
    managed::String* string = managed::String::Allocate(int32_t(length));
    if (string == nullptr)
        return nullptr;
    char16_t* out = string->GetChars();
    for (size_t i = 0; i < m_Chunks.size(); ++i)
    {
        // The last chunk is still open, so its length comes from the cursor.
        const size_t used = i + 1 == m_Chunks.size() ? size_t(m_Cursor - m_Begin) : m_Chunks[i].used;
        std::memcpy(out, m_Chunks[i].units.get(), used * sizeof(char16_t));
        out += used;
    }
    return string;
}
} // namespace Game

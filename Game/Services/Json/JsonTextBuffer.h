#pragma once

#include "Platform/ScriptingRuntime/String.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace Game
{
// The text the nodes print, gathered in chunks that are filled once and never moved, then copied
// once into the managed string. A growing string instead copies everything it holds at every
// doubling, into memory the system has to fault in afresh: for a large document that was more
// than half of the printing time.
class JsonTextBuffer
{
public:
    JsonTextBuffer() = default;
    JsonTextBuffer(const JsonTextBuffer&) = delete;
    JsonTextBuffer& operator=(const JsonTextBuffer&) = delete;

    void Append(char16_t unit)
    {
        if (m_Cursor == m_End)
            NextChunk(1);
        *m_Cursor++ = unit;
    }
    void Append(const char16_t* text, size_t count)
    {
        if (size_t(m_End - m_Cursor) < count)
            return AppendAcrossChunks(text, count);
        if (count != 0)
            std::memcpy(m_Cursor, text, count * sizeof(char16_t));
        m_Cursor += count;
    }
    void Append(std::u16string_view text) { Append(text.data(), text.size()); }

    size_t Length() const { return m_Finished + size_t(m_Cursor - m_Begin); }
    // Null when the collected heap cannot hold it.
    managed::String* ToManagedString() const;

private:
    void NextChunk(size_t atLeast);
    void AppendAcrossChunks(const char16_t* text, size_t count);

    struct Chunk
    {
        std::unique_ptr<char16_t[]> units;
        size_t used = 0;
    };
    std::vector<Chunk> m_Chunks;
    size_t m_Finished = 0; // units in the chunks before the current one
    char16_t* m_Begin = nullptr;
    char16_t* m_Cursor = nullptr;
    char16_t* m_End = nullptr;
};
} // namespace Game

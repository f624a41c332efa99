#pragma once

#include "Platform/ScriptingRuntime/String.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Game
{
// Reads the nodes' binary form from bytes the caller keeps. Every count and length is checked
// against the bytes that remain, so hostile input ends in System.Exception instead of a huge
// allocation or a read past the end.
class JsonBinaryReader
{
public:
    JsonBinaryReader(const uint8_t* data, size_t size)
        : m_Data(data)
        , m_Size(size)
    {
    }
    uint8_t Byte();
    template<class T> T Raw()
    {
        Need(sizeof(T));
        T value;
        std::memcpy(&value, m_Data + m_Position, sizeof(T));
        m_Position += sizeof(T);
        return value;
    }
    // A count of items that each take at least one byte.
    int32_t Count();
    managed::String* Text();
    size_t Remaining() const { return m_Size - m_Position; }
    size_t Consumed() const { return m_Position; }
    // Nesting of the node being read; bounded so a chain of one-byte containers cannot run the
    // reader's recursion off the stack.
    int depth = 0;
    static constexpr int kMaxDepth = 1000;

private:
    void Need(size_t bytes) const;
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};
} // namespace Game

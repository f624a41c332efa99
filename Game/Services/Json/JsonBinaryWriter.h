#pragma once

#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace Game
{
// The little-endian byte sink of the nodes' binary form.
class JsonBinaryWriter
{
public:
    void Byte(uint8_t value) { m_Bytes.push_back(static_cast<char>(value)); }
    template<class T> void Raw(T value)
    {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        m_Bytes.append(bytes, sizeof(T));
    }
    // A 7-bit-group byte count, then the UTF-8 bytes.
    void Text(const managed::String* text);
    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
};
} // namespace Game

/*
 * Grows a caller's byte array one value at a time, swapping each multi-byte value when asked, and
 * measures positions from where the array ended at construction, so a block appended after other
 * bytes still pads as if it began at zero.
 */
#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <cstdint>
#include <cstring>

// Appends values to a metadata block in either byte order: the counterpart of MetadataCursor.
class MetadataWriter
{
public:
    MetadataWriter(dynamic_array<uint8_t>& output, bool swap)
        : m_Output(output)
        , m_Start(output.size())
        , m_Swap(swap)
    {
    }

    dynamic_array<uint8_t>& Output() { return m_Output; }
    bool Swaps() const { return m_Swap; }
    // Bytes written since the block began.
    size_t Offset() const { return m_Output.size() - m_Start; }

    template<class T> void Write(T value)
    {
        if (m_Swap)
            SwapEndianBytes(value);
        WriteBytes(&value, sizeof(T));
    }
    void WriteBytes(const void* bytes, size_t size)
    {
        const uint8_t* begin = static_cast<const uint8_t*>(bytes);
        m_Output.insert(m_Output.end(), begin, begin + size);
    }
    void WriteWords(const uint32_t (&words)[4])
    {
        // Swapped word by word; the four words keep their order.
        for (uint32_t word : words)
            Write(word);
    }
    // With its NUL.
    void WriteText(const char* text) { WriteBytes(text, std::strlen(text) + 1); }
    void AlignFromBegin()
    {
        // At most three zeros: offset 5 gives 3 and so reaches 8, offset 8 gives 0.
        static const uint8_t kZeros[4] = {};
        WriteBytes(kZeros, (4 - (Offset() & 3)) & 3);
    }

private:
    dynamic_array<uint8_t>& m_Output;
    size_t m_Start;
    bool m_Swap;
};

/*
 * Gives serialization code a typed, forward-moving write position over a block writer. Small
 * values are copied inline into the locked block, and only those that reach its end pay for the
 * out-of-line split. Init must run before any write, and Complete ends the sequence by unlocking
 * the last block and reporting the length.
 */
#pragma once

#include "Runtime/Serialization/Transfer/CacheWriterBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Writes values into the locked block of a CacheWriterBase. Writes only ever go forward.
class CacheWriteCursor
{
public:
    // The writer is kept by pointer and must outlive the cursor's use. Block 0 is locked at once,
    // so even an empty stream locks and unlocks one block.
    void Init(CacheWriterBase& writer);
    // Releases the block and hands the final length to the writer.
    bool Complete();

    // Block 2 of 100-byte blocks with 30 bytes written gives 230.
    size_t GetPosition() const { return size_t(m_Current - m_Begin) + size_t(m_Block) * m_BlockSize; }
    void SetPosition(size_t position);

    // Copies the raw bytes of the value, so T must be trivially copyable, and its padding and byte
    // order go into the stream as they are in memory.
    template<class T> void Write(const T& value)
    {
        // One byte must stay free after the write; an exact fit goes the slow way so that the next
        // block is locked at once.
        if (size_t(m_End - m_Current) > sizeof(T))
        {
            std::memcpy(m_Current, &value, sizeof(T));
            m_Current += sizeof(T);
        }
        else
            WriteAcrossBlocks(&value, sizeof(T));
    }
    void WriteBulk(const void* source, size_t size);
    void Align();

// The named forms fix the stored width through the parameter type, whatever the type of the
// argument.
#define RADIR_CURSOR_TYPED_WRITE(Name, Type)                                                                           \
    void Write##Name(Type value)                                                                                       \
    {                                                                                                                  \
        Write(value);                                                                                                  \
    }
    RADIR_CURSOR_TYPED_WRITE(UInt8, uint8_t)
    RADIR_CURSOR_TYPED_WRITE(SInt8, int8_t)
    RADIR_CURSOR_TYPED_WRITE(UInt16, uint16_t)
    RADIR_CURSOR_TYPED_WRITE(SInt16, int16_t)
    RADIR_CURSOR_TYPED_WRITE(UInt32, uint32_t)
    RADIR_CURSOR_TYPED_WRITE(SInt32, int32_t)
    RADIR_CURSOR_TYPED_WRITE(UInt64, uint64_t)
    RADIR_CURSOR_TYPED_WRITE(SInt64, int64_t)
    RADIR_CURSOR_TYPED_WRITE(Float, float)
    RADIR_CURSOR_TYPED_WRITE(Double, double)
#undef RADIR_CURSOR_TYPED_WRITE

private:
    void WriteAcrossBlocks(const void* source, size_t size);

    // Points between m_Begin and m_End of the locked block; all three are replaced together when
    // the block changes.
    uint8_t* m_Current = nullptr;
    uint8_t* m_Begin = nullptr;
    uint8_t* m_End = nullptr;
    int m_Block = -1;
    CacheWriterBase* m_Writer = nullptr;
    size_t m_BlockSize = 1;
};

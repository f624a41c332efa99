#pragma once

#include "Runtime/Serialization/Transfer/CacheReaderBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads values out of the locked block of a CacheReaderBase. Values inside the block are copied
// with no call and no check; anything else goes through the bounds-checked slow path, which reports
// a corrupted file once and then delivers zeros.
class CacheReadCursor
{
public:
    void Init(CacheReaderBase& reader, size_t position, size_t size)
    {
        m_Reader = &reader;
        m_RangeStart = position;
        m_RangeEnd = position + size;
        m_OutOfBounds = false;
        // Usually the previous object's block, still parked in the reader: no call, no lock. A
        // position inside a block is inside the stream, so only the range can fail the check.
        const CacheReaderBase::HeldBlock* parked = m_RangeEnd >= position ? reader.TakeParkedBlockAt(position) : nullptr;
        if (parked == nullptr)
        {
            InitLocking(position);
            return;
        }
        m_Geometry = reader.GetParkedGeometry();
        m_Block = parked->block;
        m_BlockStart = parked->start;
        m_Begin = parked->begin;
        const size_t available = m_RangeEnd - parked->start;
        m_End = size_t(parked->end - parked->begin) > available ? m_Begin + available : parked->end;
        m_Current = m_Begin + (position - parked->start);
    }
    // The final position after a bounds check; releases the block.
    size_t End()
    {
        const size_t position = GetPosition();
        CheckBounds(position, 0);
        if (m_Block >= 0)
            m_Reader->ReleaseBlock(m_Block);
        SetNoBlock();
        return position;
    }

    size_t GetPosition() const { return size_t(m_Current - m_Begin) + m_BlockStart; }
    void SetPosition(size_t position);
    // Whether [position, position + size) lies in the stream and in the range; the first failure
    // reports the file corrupted, and every later check then fails.
    bool CheckBounds(size_t position, size_t size)
    {
        const size_t end = position + size;
        if (!m_OutOfBounds && end <= m_Geometry.length && end <= m_RangeEnd && position >= m_RangeStart && end >= position)
            return true;
        return ReportOutOfBounds();
    }
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    size_t GetRangeStart() const { return m_RangeStart; }
    size_t GetRangeEnd() const { return m_RangeEnd; }
    // Bytes between the position and the end of the range; 0 once past it.
    size_t GetBytesLeft() const
    {
        const size_t position = GetPosition();
        return position < m_RangeEnd ? m_RangeEnd - position : 0;
    }
    // Bytes the unchecked fast path may still read: never more than are left in the range.
    size_t GetBytesLeftInBlock() const { return size_t(m_End - m_Current); }
    CacheReaderBase* GetReader() const { return m_Reader; }

    template<class T> void Read(T& value)
    {
        if (size_t(m_End - m_Current) >= sizeof(T))
        {
            // Stored as a T, not copied bytewise into place: a T store cannot change the
            // cursor, which then stays in registers across a run of reads.
            T read;
            std::memcpy(&read, m_Current, sizeof(T));
            m_Current += sizeof(T);
            value = read;
        }
        else
            ReadAcrossBlocks(&value, sizeof(T), GetPosition());
    }
    // A value at an absolute stream position; the cursor ends right after it.
    template<class T> T ReadAt(size_t position)
    {
        T value;
        const size_t blockStart = m_BlockStart;
        if (m_Block >= 0 && position >= blockStart && position - blockStart <= size_t(m_End - m_Begin)
            && size_t(m_End - m_Begin) - (position - blockStart) >= sizeof(T))
        {
            std::memcpy(&value, m_Begin + (position - blockStart), sizeof(T));
            m_Current = m_Begin + (position - blockStart) + sizeof(T);
        }
        else
            ReadAcrossBlocks(&value, sizeof(T), position);
        return value;
    }

    void ReadBulk(void* destination, size_t size)
    {
        if (size == 0)
            return;
        if (size_t(m_End - m_Current) >= size)
        {
            CopySmallOrLarge(destination, m_Current, size);
            m_Current += size;
        }
        else
            ReadBulkAcrossBlocks(destination, size);
    }
    // The next size bytes when the fast path may read them all (the cursor then moves past them),
    // else null and the cursor stays: lets a caller size its storage between the check and the copy.
    const uint8_t* TakeInBlock(size_t size)
    {
        if (size_t(m_End - m_Current) < size)
            return nullptr;
        const uint8_t* bytes = m_Current;
        m_Current += size;
        return bytes;
    }
    void Skip(size_t size);
    // Block sizes are multiples of 4, so rounding the offset in the block rounds the position.
    void Align()
    {
        const size_t inBlock = size_t(m_Current - m_Begin);
        if ((inBlock & 3) == 0) // aligned already, as after a string followed by an Align
            return;
        const size_t offset = (inBlock + 3) & ~size_t(3);
        if (offset <= size_t(m_End - m_Begin))
            m_Current = m_Begin + offset;
        else
            SetPosition(m_BlockStart + offset);
    }

    // Typed forms that other subsystems call.
#define RADIR_CURSOR_TYPED_READ(Name, Type)                                                                            \
    Type Read##Name()                                                                                                  \
    {                                                                                                                  \
        Type value;                                                                                                    \
        Read(value);                                                                                                   \
        return value;                                                                                                  \
    }                                                                                                                  \
    Type Read##Name##At(size_t position)                                                                               \
    {                                                                                                                  \
        return ReadAt<Type>(position);                                                                                 \
    }
    RADIR_CURSOR_TYPED_READ(UInt8, uint8_t)
    RADIR_CURSOR_TYPED_READ(SInt8, int8_t)
    RADIR_CURSOR_TYPED_READ(UInt16, uint16_t)
    RADIR_CURSOR_TYPED_READ(SInt16, int16_t)
    RADIR_CURSOR_TYPED_READ(UInt32, uint32_t)
    RADIR_CURSOR_TYPED_READ(SInt32, int32_t)
    RADIR_CURSOR_TYPED_READ(UInt64, uint64_t)
    RADIR_CURSOR_TYPED_READ(SInt64, int64_t)
    RADIR_CURSOR_TYPED_READ(Float, float)
    RADIR_CURSOR_TYPED_READ(Double, double)
    RADIR_CURSOR_TYPED_READ(UnsignedInt, uint32_t)
#undef RADIR_CURSOR_TYPED_READ
    // A stored bool is one byte; any non-zero byte reads as true.
    bool ReadBool()
    {
        return ReadUInt8() != 0;
    }
    bool ReadBoolAt(size_t position)
    {
        return ReadAt<uint8_t>(position) != 0;
    }

    // Strings and small arrays of objects are a few bytes long: copied in place, with two
    // overlapping moves, instead of through a call.
    static void CopySmallOrLarge(void* destination, const uint8_t* source, size_t size)
    {
        uint8_t* out = static_cast<uint8_t*>(destination);
        if (size > 16)
            std::memcpy(out, source, size);
        else if (size >= 8)
            CopyHeadAndTail<uint64_t>(out, source, size);
        else if (size >= 4)
            CopyHeadAndTail<uint32_t>(out, source, size);
        else if (size != 0)
        {
            const uint8_t first = source[0];
            const uint8_t middle = source[size / 2];
            const uint8_t last = source[size - 1];
            out[0] = first;
            out[size / 2] = middle;
            out[size - 1] = last;
        }
    }

private:
    // The first and the last word of [source, source + size), for sizeof(Word) <= size <= 2 words.
    template<class Word> static void CopyHeadAndTail(uint8_t* out, const uint8_t* source, size_t size)
    {
        Word head;
        Word tail;
        std::memcpy(&head, source, sizeof(Word));
        std::memcpy(&tail, source + size - sizeof(Word), sizeof(Word));
        std::memcpy(out, &head, sizeof(Word));
        std::memcpy(out + size - sizeof(Word), &tail, sizeof(Word));
    }
    void SetNoBlock()
    {
        m_Block = -1;
        m_BlockStart = size_t(-1) * m_Geometry.blockSize;
        m_Current = m_Begin = m_End = nullptr;
    }
    void InitLocking(size_t position);
    void ReadAcrossBlocks(void* destination, size_t size, size_t position);
    void ReadBulkAcrossBlocks(void* destination, size_t size);
    void LockBlock(int block);
    bool ReportOutOfBounds();

    uint8_t* m_Current = nullptr;
    uint8_t* m_Begin = nullptr;
    uint8_t* m_End = nullptr;
    int m_Block = -1;
    CacheReaderBase* m_Reader = nullptr;
    CacheReaderBase::Geometry m_Geometry {1, 0, 0};
    size_t m_BlockStart = size_t(-1); // m_Block * block size, as the position arithmetic wants it
    size_t m_RangeStart = 0;
    size_t m_RangeEnd = 0;
    bool m_OutOfBounds = false;
};

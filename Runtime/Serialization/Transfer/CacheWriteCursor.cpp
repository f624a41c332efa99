/*
 * Moves a write position through the writer's blocks while keeping exactly one of them locked
 * between Init and Complete. Data that fits goes straight into the block; data that reaches its
 * end is split, and SetPosition swaps the lock to the next block between the two halves.
 */
#include "Runtime/Serialization/Transfer/CacheWriteCursor.h"

#include <algorithm>

void CacheWriteCursor::Init(CacheWriterBase& writer)
{
    m_Writer = &writer;
    m_BlockSize = writer.GetCacheSize();
    m_Block = 0;
    writer.LockCacheBlock(0, &m_Begin, &m_End);
    m_Current = m_Begin;
}

bool CacheWriteCursor::Complete()
{
    // Taken before the unlock, while the block pointers still belong to a locked block.
    const size_t length = GetPosition();
    m_Writer->UnlockCacheBlock(m_Block);
    return m_Writer->CompleteWriting(length);
}

// Reaches only the current block or the one directly after it, which is why WriteBulk cuts its
// input into pieces of at most one block.
void CacheWriteCursor::SetPosition(size_t position)
{
    const size_t block = position / m_BlockSize;
    if (block == size_t(m_Block))
        m_Current = m_Begin + position % m_BlockSize;
    else if (block == size_t(m_Block) + 1)
    {
        m_Writer->UnlockCacheBlock(m_Block);
        m_Block = int(block);
        m_Writer->LockCacheBlock(m_Block, &m_Begin, &m_End);
        m_Current = m_Begin + position % m_BlockSize;
    }
}

// Size must not exceed one block. With blocks of 16 bytes and the cursor at 13, 8 bytes split into
// 3 and 5, and the position becomes 21, offset 5 of the next block.
void CacheWriteCursor::WriteAcrossBlocks(const void* source, size_t size)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    const size_t position = GetPosition();
    const size_t first = std::min(size, size_t(m_End - m_Current));
    std::memcpy(m_Current, in, first);
    SetPosition(position + size);
    std::memcpy(m_Begin, in + first, size - first);
}

void CacheWriteCursor::WriteBulk(const void* source, size_t size)
{
    if (size == 0)
        return;
    // Strictly greater: data that exactly fills the block takes the split path, which locks the
    // next block, so the cursor never rests on m_End.
    if (size_t(m_End - m_Current) > size)
    {
        std::memcpy(m_Current, source, size);
        m_Current += size;
        return;
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    for (size_t done = 0; done < size;)
    {
        const size_t piece = std::min(m_BlockSize, size - done);
        WriteAcrossBlocks(in + done, piece);
        done += piece;
    }
}

void CacheWriteCursor::Align()
{
    static constexpr uint8_t kZeros[4] = {};
    // Offset 5 gets 3 zeros and offset 8 gets none. The offset counts from the block start, so it
    // matches stream alignment when the block size is a multiple of 4.
    WriteBulk(kZeros, (4 - (size_t(m_Current - m_Begin) & 3)) & 3);
}

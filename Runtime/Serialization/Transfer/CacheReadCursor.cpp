#include "Runtime/Serialization/Transfer/CacheReadCursor.h"

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <algorithm>

void CacheReadCursor::InitLocking(size_t position)
{
    m_Geometry = m_Reader->GetGeometry();
    SetNoBlock();
    if (!CheckBounds(position, 0))
        return;
    const size_t block = m_Geometry.BlockOf(position);
    LockBlock(int(block));
    m_Current = m_Begin + (position - block * m_Geometry.blockSize);
}

// The block end is cut to the range so that the unchecked fast path never leaves the range.
void CacheReadCursor::LockBlock(int block)
{
    if (m_Block >= 0)
        m_Reader->ReleaseBlock(m_Block);
    m_Block = block;
    m_Reader->AcquireBlock(block, &m_Begin, &m_End);
    const size_t blockStart = size_t(block) * m_Geometry.blockSize;
    m_BlockStart = blockStart;
    const size_t available = m_RangeEnd > blockStart ? m_RangeEnd - blockStart : 0;
    if (size_t(m_End - m_Begin) > available)
        m_End = m_Begin + available;
}

bool CacheReadCursor::ReportOutOfBounds()
{
    if (m_OutOfBounds)
        return false;
    // One report per damaged read, however many of the limits it breaks.
    CoreString message("The file '");
    message += m_Reader->GetPathName();
    message += "' is corrupted! Remove it and launch radir again!\n[Position out of bounds!]";
    RADIR_LOG_ERROR(message.c_str());
    m_OutOfBounds = true;
    return false;
}

void CacheReadCursor::SetPosition(size_t position)
{
    if (!CheckBounds(position, 0))
        return;
    const int block = int(m_Geometry.BlockOf(position));
    if (block != m_Block)
        LockBlock(block);
    m_Current = m_Begin + (position - size_t(block) * m_Geometry.blockSize);
}

void CacheReadCursor::ReadAcrossBlocks(void* destination, size_t size, size_t position)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    if (!CheckBounds(position, size))
    {
        std::memset(out, 0, size);
        return;
    }
    SetPosition(position);
    const size_t first = std::min(size, size_t(m_End - m_Current));
    std::memcpy(out, m_Current, first);
    m_Current += first;
    if (first == size)
        return;
    SetPosition(position + first);
    std::memcpy(out + first, m_Current, size - first);
    m_Current += size - first;
}

void CacheReadCursor::ReadBulkAcrossBlocks(void* destination, size_t size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t position = GetPosition();
    if (!CheckBounds(position, size))
    {
        std::memset(out, 0, size);
        return;
    }
    size_t done = 0;
    const size_t blockSize = m_Geometry.blockSize;
    if (const size_t offset = position - m_Geometry.BlockOf(position) * blockSize; offset != 0)
    {
        done = std::min(size, blockSize - offset);
        ReadAcrossBlocks(out, done, position);
    }
    const size_t whole = (size - done) / blockSize * blockSize;
    if (whole != 0)
    {
        m_Reader->DirectRead(out + done, position + done, whole);
        done += whole;
        SetPosition(position + done);
    }
    while (done < size)
    {
        const size_t piece = std::min(blockSize, size - done);
        ReadAcrossBlocks(out + done, piece, position + done);
        done += piece;
    }
}

void CacheReadCursor::Skip(size_t size)
{
    if (size_t(m_End - m_Current) >= size)
        m_Current += size;
    else
        SetPosition(GetPosition() + size);
}

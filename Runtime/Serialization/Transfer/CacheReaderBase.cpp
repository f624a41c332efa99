/*
 * Backs the base reader with the parts that are not inline: measuring the stream, locking a block
 * while remembering it for parking, and a copy loop for arbitrary byte ranges. The copy loop pins
 * one block at a time through AcquireBlock and ReleaseBlock, so it can take over a parked block
 * and leave its last one parked.
 */
#include "Runtime/Serialization/Transfer/CacheReaderBase.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <algorithm>
#include <cstring>

void* CacheReaderBase::GetAddressOfMemory()
{
    RADIR_LOG_ERROR("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void CacheReaderBase::LearnGeometry()
{
    const size_t blockSize = GetCacheSize();
    m_Geometry.length = GetFileLength();
    // A block size of 0 or 1 gets no reciprocal: the first cannot divide, and for 1 the value 2^64
    // would not fit.
    m_Geometry.reciprocal = blockSize > 1 && blockSize <= UINT32_MAX ? ~uint64_t(0) / blockSize + 1 : 0;
    m_Geometry.blockSize = blockSize;
}

void CacheReaderBase::LockHeldBlock(int block, uint8_t** begin, uint8_t** end)
{
    // Must come first: m_Held is overwritten below, and a block still parked there would never be
    // unlocked.
    UnparkBlock();
    LockCacheBlock(block, begin, end);
    if (m_ParksBlocks)
    {
        m_Held.begin = *begin;
        m_Held.end = *end;
        m_Held.start = size_t(block) * GetGeometry().blockSize;
        m_Held.block = block;
    }
}

void ReadFileCache(CacheReaderBase& reader, void* destination, size_t position, size_t size)
{
    // With position 0 as well, end - 1 would wrap around to a huge block number.
    if (size == 0)
        return;
    const size_t blockSize = reader.GetCacheSize();
    uint8_t* out = static_cast<uint8_t*>(destination);
    const size_t end = position + size;
    // With blocks of 100 bytes, position 250 and size 100 visit blocks 2 and 3: bytes 250 to 299
    // go to out, 300 to 349 to out + 50.
    for (size_t block = position / blockSize; block <= (end - 1) / blockSize; ++block)
    {
        uint8_t* begin = nullptr;
        uint8_t* blockEnd = nullptr;
        reader.AcquireBlock(int(block), &begin, &blockEnd);
        const size_t blockStart = block * blockSize;
        const size_t from = std::max(position, blockStart);
        const size_t to = std::min(end, blockStart + size_t(blockEnd - begin));
        if (to > from)
            std::memcpy(out + (from - position), begin + (from - blockStart), to - from);
        else
            std::memset(out + (from - position), 0, std::min(end, blockStart + blockSize) - from);
        reader.ReleaseBlock(int(block));
    }
}

#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"

#include <algorithm>

MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t* const* blocks, uint32_t length, size_t blockSize)
    : m_Blocks(blocks)
    , m_Length(length)
    , m_BlockSize(blockSize)
{
    ParkReleasedBlocks();
}

void MemoryCacherReadBlocks::DirectRead(void* destination, size_t position, size_t size)
{
    ReadFileCache(*this, destination, position, size);
}

void MemoryCacherReadBlocks::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    // The block just past the stream (a cursor parked at its end) is empty, not an array overrun.
    const size_t start = size_t(block) * m_BlockSize;
    if (block < 0 || start >= m_Length)
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min(m_BlockSize, m_Length - start);
}

#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <algorithm>

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label)
    : m_Blocks(label)
    , m_Label(label)
{
    // Room for 64 KB of stream before the list grows.
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    for (uint8_t* block : m_Blocks)
        RADIR_FREE(m_Label, block);
}

bool BlockMemoryCacheWriter::SetLength(size_t length)
{
    m_Length = length;
    ResizeBlocks(length / kBlockSize + 1);
    return true;
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    for (size_t i = count; i < m_Blocks.size(); ++i)
        RADIR_FREE(m_Label, m_Blocks[i]);
    if (count > m_Blocks.capacity())
        m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2));
    size_t oldCount = m_Blocks.size();
    m_Blocks.resize_uninitialized(count);
    for (size_t i = oldCount; i < count; ++i)
        m_Blocks[i] = static_cast<uint8_t*>(RADIR_MALLOC(m_Label, kBlockSize));
}

void BlockMemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    if (size_t(block) + 1 > m_Blocks.size())
        ResizeBlocks(size_t(block) + 1);
    *begin = m_Blocks[size_t(block)];
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

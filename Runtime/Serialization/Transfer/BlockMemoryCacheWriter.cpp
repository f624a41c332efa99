#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label)
    : m_Blocks(label)
    , m_Label(label)
{
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    for (uint8_t* block : m_Blocks)
        RADIR_FREE(m_Label, block);
}

bool BlockMemoryCacheWriter::CompleteWriting(size_t length)
{
    m_Length = length;
    return true;
}

void BlockMemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    while (m_Blocks.size() <= size_t(block))
        m_Blocks.push_back(static_cast<uint8_t*>(RADIR_MALLOC(m_Label, kBlockSize)));
    *begin = m_Blocks[size_t(block)];
    *end = *begin + kBlockSize;
}

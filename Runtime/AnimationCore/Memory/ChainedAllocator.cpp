#include "Runtime/AnimationCore/Memory/ChainedAllocator.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

namespace animrt::memory
{
namespace
{
uintptr_t RoundUp(uintptr_t value, size_t alignment)
{
    const uintptr_t mask = uintptr_t(alignment) - 1;
    return (value + mask) & ~mask;
}
} // namespace

ChainedAllocator::Block* ChainedAllocator::AppendBlock(size_t payload)
{
    void* memory = MallocLabeled(payload + kBlockOverhead, 16, kMemAnimation, 0, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->next = nullptr;
    block->usableSize = payload;
    block->dataStart = reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(block + 1), 16));
    if (m_Tail != nullptr)
        m_Tail->next = block;
    else
        m_Head = block;
    m_Tail = block;
    m_Cursor = block->dataStart;
    return block;
}

void* ChainedAllocator::Allocate(size_t size, size_t alignment)
{
    if (m_Head == nullptr && AppendBlock(m_FirstBlockSize != 0 ? m_FirstBlockSize : m_BlockSize) == nullptr)
        return nullptr;
    const size_t need = size + alignment - 1;
    const size_t left = size_t(m_Tail->dataStart + m_Tail->usableSize - m_Cursor);
    if (need > left && AppendBlock(need > m_BlockSize ? need : m_BlockSize) == nullptr)
        return nullptr;
    uint8_t* result = reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(m_Cursor), alignment));
    m_Cursor = result + size;
    return result;
}

ChainedAllocator::Block* ChainedAllocator::Reserve(size_t size)
{
    if (size == 0)
        return nullptr;
    return AppendBlock(size);
}

void ChainedAllocator::Reset()
{
    for (Block* block = m_Head; block != nullptr;)
    {
        Block* next = block->next;
        FreeLabeled(block, kMemAnimation);
        block = next;
    }
    m_Head = nullptr;
    m_Tail = nullptr;
    m_Cursor = nullptr;
}

void ChainedAllocator::ResetKeepingSize()
{
    const size_t used = GetUsedBytes();
    Reset();
    // An empty chain keeps the size it was given. Allocate asks room for the worst padding of an
    // alignment up to 16 beside each record; the block's start is only 16-aligned, so records
    // aligned to a line may together pad up to 48 bytes more in the new block than in the old.
    if (used != 0)
        m_FirstBlockSize = used + 15 + 48;
}

size_t ChainedAllocator::GetUsedBytes() const
{
    size_t bytes = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next)
        bytes += block == m_Tail ? size_t(m_Cursor - block->dataStart) : block->usableSize;
    return bytes;
}

size_t ChainedAllocator::CountBlocks() const
{
    size_t count = 0;
    for (const Block* block = m_Head; block != nullptr; block = block->next)
        ++count;
    return count;
}
} // namespace animrt::memory

#include "Runtime/Physics2D/Solver/Common/b2BlockAllocator.h"

#include "Runtime/Physics2D/Solver/Common/b2Settings.h"

#include <cstring>

struct b2Block
{
    b2Block* next;
};

struct b2Chunk
{
    int32_t blockSize;
    b2Block* blocks;
};

namespace
{
constexpr int kB2BlockSizes[b2BlockSizeCount] = {16, 32, 64, 96, 128, 160, 192, 224, 256, 320, 384, 448, 512, 640};

// Shared by every allocator; filled once, on the main thread, by the first constructor.
uint8_t s_B2SizeClassOfSize[b2MaxBlockSize + 1];
bool s_B2SizeClassTableFilled = false;

void FillB2SizeClassTable()
{
    int sizeClass = 0;
    for (int size = 1; size <= b2MaxBlockSize; ++size)
    {
        if (size > kB2BlockSizes[sizeClass])
            ++sizeClass;
        s_B2SizeClassOfSize[size] = static_cast<uint8_t>(sizeClass);
    }
    s_B2SizeClassTableFilled = true;
}
} // namespace

b2BlockAllocator::b2BlockAllocator()
{
    // The chunk array comes with the first chunk: an allocator that never hands out a block (a
    // query's that finds nothing) costs no allocation.
    m_chunkSpace = 0;
    m_chunkCount = 0;
    m_chunks = nullptr;
    std::memset(m_freeLists, 0, sizeof(m_freeLists));
    if (!s_B2SizeClassTableFilled)
        FillB2SizeClassTable();
}

b2BlockAllocator::~b2BlockAllocator()
{
    for (int32_t i = 0; i < m_chunkCount; ++i)
        b2Free(m_chunks[i].blocks);
    if (m_chunks != nullptr)
        b2Free(m_chunks);
}

int b2BlockAllocator::GetBlockSize(int sizeClass)
{
    return kB2BlockSizes[sizeClass];
}

int b2BlockAllocator::GetSizeClass(int32_t size)
{
    if (!s_B2SizeClassTableFilled)
        FillB2SizeClassTable();
    return s_B2SizeClassOfSize[size];
}

void* b2BlockAllocator::Allocate(int32_t size)
{
    if (size <= 0)
        return nullptr;
    if (size > b2MaxBlockSize)
        return b2Alloc(size);

    const int sizeClass = s_B2SizeClassOfSize[size];
    if (b2Block* block = m_freeLists[sizeClass])
    {
        m_freeLists[sizeClass] = block->next;
        return block;
    }

    if (m_chunkCount == m_chunkSpace)
    {
        b2Chunk* oldChunks = m_chunks;
        m_chunkSpace += b2ChunkArrayIncrement;
        m_chunks = static_cast<b2Chunk*>(b2Alloc(m_chunkSpace * static_cast<int32_t>(sizeof(b2Chunk))));
        if (oldChunks != nullptr)
        {
            std::memcpy(m_chunks, oldChunks, m_chunkCount * sizeof(b2Chunk));
            b2Free(oldChunks);
        }
        std::memset(m_chunks + m_chunkCount, 0, b2ChunkArrayIncrement * sizeof(b2Chunk));
    }

    b2Chunk* chunk = m_chunks + m_chunkCount;
    chunk->blocks = static_cast<b2Block*>(b2Alloc(b2ChunkSize));
    const int blockSize = kB2BlockSizes[sizeClass];
    chunk->blockSize = blockSize;
    const int blockCount = b2ChunkSize / blockSize;
    char* base = reinterpret_cast<char*>(chunk->blocks);
    for (int i = 0; i < blockCount - 1; ++i)
        reinterpret_cast<b2Block*>(base + blockSize * i)->next = reinterpret_cast<b2Block*>(base + blockSize * (i + 1));
    reinterpret_cast<b2Block*>(base + blockSize * (blockCount - 1))->next = nullptr;

    m_freeLists[sizeClass] = chunk->blocks->next;
    ++m_chunkCount;
    return chunk->blocks;
}

void b2BlockAllocator::Free(void* p, int32_t size)
{
    if (size <= 0 || p == nullptr)
        return;
    if (size > b2MaxBlockSize)
    {
        b2Free(p);
        return;
    }
    const int sizeClass = s_B2SizeClassOfSize[size];
    b2Block* block = static_cast<b2Block*>(p);
    block->next = m_freeLists[sizeClass];
    m_freeLists[sizeClass] = block;
}

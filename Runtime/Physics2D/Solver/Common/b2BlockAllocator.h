#pragma once

#include <cstdint>

constexpr int b2ChunkSize = 16 * 1024;
constexpr int b2MaxBlockSize = 640;
constexpr int b2BlockSizeCount = 14;
constexpr int b2ChunkArrayIncrement = 128;

struct b2Block;
struct b2Chunk;

// Small-object pool for shapes, fixtures, contacts and joints: per-size free lists carved out of
// 16 KiB chunks, no per-block header. Blocks return to the heap only when the allocator goes.
// Not thread-safe; one allocator belongs to one world or one query.
class b2BlockAllocator
{
public:
    b2BlockAllocator();
    ~b2BlockAllocator();

    b2BlockAllocator(const b2BlockAllocator&) = delete;
    b2BlockAllocator& operator=(const b2BlockAllocator&) = delete;

    // Size 0 gives null; above the largest block size the heap serves the request.
    void* Allocate(int32_t size);
    // The size must be the one the block was allocated with.
    void Free(void* p, int32_t size);

    int32_t GetChunkCount() const { return m_chunkCount; }
    int32_t GetChunkSpace() const { return m_chunkSpace; }

    static int GetBlockSize(int sizeClass);
    // The size class that serves a request of 1 to b2MaxBlockSize bytes.
    static int GetSizeClass(int32_t size);

private:
    b2Chunk* m_chunks;
    int32_t m_chunkCount;
    int32_t m_chunkSpace;
    b2Block* m_freeLists[b2BlockSizeCount];
};

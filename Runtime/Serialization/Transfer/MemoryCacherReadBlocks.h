/*
 * Serves a stream from an array of block pointers without copying on lock, and direct reads run
 * through the same locking path.
 */
#pragma once

#include "Runtime/Serialization/Transfer/CacheReaderBase.h"

// A reader over blocks that already sit in memory (the blocks of a BlockMemoryCacheWriter).
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t* const* blocks, uint32_t length, size_t blockSize);

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    // Locking only hands out pointers into existing memory, so there is nothing to release.
    void UnlockCacheBlock(int /*block*/) override { }
    size_t GetCacheSize() const override { return m_BlockSize; }
    const char* GetPathName() const override { return "none"; }
    size_t GetFileLength() const override { return m_Length; }
    void* GetAddressOfMemory() override { return m_Blocks[0]; }

private:
    // Borrowed: the array and its blocks must outlive the reader.
    uint8_t* const* m_Blocks;
    uint32_t m_Length;
    size_t m_BlockSize;
};

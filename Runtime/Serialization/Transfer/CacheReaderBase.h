#pragma once

#include <cstddef>
#include <cstdint>

// A stream delivered as numbered blocks of one fixed size that are pinned one at a time.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;
    // Copies stream bytes without going through the block cache.
    virtual void DirectRead(void* destination, size_t position, size_t size) = 0;
    // Pins a block; end is short for the last block.
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};

// Copies [position, position + size) block by block through lock and unlock.
void ReadFileCache(CacheReaderBase& reader, void* destination, size_t position, size_t size);

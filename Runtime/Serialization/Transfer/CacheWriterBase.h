#pragma once

#include <cstddef>
#include <cstdint>

// The write side of a block cache; blocks grow the stream as they are locked.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;
    virtual bool CompleteWriting(size_t length) = 0;
    virtual bool WriteHeaderAndCloseFile(void* header, size_t position, size_t size) = 0;
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual const char* GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};

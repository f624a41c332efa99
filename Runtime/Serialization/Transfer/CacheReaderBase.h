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

    // Block size and stream length, asked once through the operations above (neither changes
    // while a reader lives), with what divides stream positions by the block size without a
    // division: a cursor is opened for every object read.
    struct Geometry
    {
        size_t blockSize;
        size_t length;
        uint64_t reciprocal; // ceil(2^64 / block size); 0 when positions must be divided

        size_t BlockOf(size_t position) const
        {
            // Exact for 32-bit positions and block sizes (Lemire, Kaser and Kurz).
            if (reciprocal != 0 && (position >> 32) == 0)
                return size_t((unsigned __int128)reciprocal * position >> 64);
            return position / blockSize;
        }
    };
    const Geometry& GetGeometry()
    {
        if (m_Geometry.blockSize == 0)
            LearnGeometry();
        return m_Geometry;
    }

private:
    void LearnGeometry();

    Geometry m_Geometry {0, 0, 0};
};

// Copies [position, position + size) block by block through lock and unlock.
void ReadFileCache(CacheReaderBase& reader, void* destination, size_t position, size_t size);

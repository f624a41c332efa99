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

    // Cursors lock and unlock through these. A reader that parks blocks keeps the block a cursor
    // lets go of locked until another block is wanted: a cursor is opened and closed for every
    // object, and consecutive objects mostly lie in one block, so the next cursor takes the parked
    // block with no virtual call. The reader sees the same locks and unlocks, only later.
    void AcquireBlock(int block, uint8_t** begin, uint8_t** end)
    {
        if (m_Held.parked && m_Held.block == block)
        {
            m_Held.parked = false;
            *begin = m_Held.begin;
            *end = m_Held.end;
            return;
        }
        LockHeldBlock(block, begin, end);
    }
    void ReleaseBlock(int block)
    {
        if (block == m_Held.block)
            m_Held.parked = true;
        else
            UnlockCacheBlock(block);
    }
    // The parked block, when [position, position + 1) lies in it, is handed to the caller (which
    // then releases it as usual); else null. Parking learnt the geometry (GetParkedGeometry).
    struct HeldBlock
    {
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        size_t start = 0; // stream position of begin
        int block = -1; // -1: none
        bool parked = false;
    };
    const HeldBlock* TakeParkedBlockAt(size_t position)
    {
        if (!m_Held.parked || position - m_Held.start >= size_t(m_Held.end - m_Held.begin))
            return nullptr;
        m_Held.parked = false;
        return &m_Held;
    }
    const Geometry& GetParkedGeometry() const { return m_Geometry; }
    // Unlocks the parked block, if any.
    void UnparkBlock()
    {
        if (m_Held.parked)
        {
            m_Held.parked = false;
            UnlockCacheBlock(m_Held.block);
        }
    }

protected:
    // Set by readers whose blocks stay valid while locked and that unpark before any lock that
    // does not come through AcquireBlock.
    void ParkReleasedBlocks() { m_ParksBlocks = true; }

private:
    void LearnGeometry();
    void LockHeldBlock(int block, uint8_t** begin, uint8_t** end);

    Geometry m_Geometry {0, 0, 0};
    HeldBlock m_Held;
    bool m_ParksBlocks = false;
};

// Copies [position, position + size) block by block through lock and unlock.
void ReadFileCache(CacheReaderBase& reader, void* destination, size_t position, size_t size);

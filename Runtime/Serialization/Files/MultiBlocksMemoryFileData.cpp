/*
 * Splits a byte position into a block index and an offset, so growing the file adds table entries
 * and leaves written bytes in place. m_Size alone sets the length: the block table can be longer
 * or shorter than it implies. Writes and SetLength keep the bytes past m_Size in an allocated
 * block at zero, which lets growth just raise m_Size. LockData leaves m_Mutex held, so each call
 * needs an UnlockData with the pointer it gave.
 */
#include "Runtime/Serialization/Files/MultiBlocksMemoryFileData.h"

#include <cstring>

namespace
{
// Walks [position, position + length) one block at a time:
// visit(block index, offset inside the block, offset inside the caller's bytes, piece length).
template<class Visit> void ForEachBlockPiece(uint64_t blockSize, uint64_t position, uint64_t length, Visit visit)
{
    // With 8192-byte blocks, position 8000 and length 9000 give pieces of 192, 8192 and 616 bytes
    // in blocks 0, 1 and 2.
    for (uint64_t done = 0; done < length;)
    {
        uint64_t at = position + done;
        uint64_t offset = at % blockSize;
        uint64_t piece = blockSize - offset < length - done ? blockSize - offset : length - done;
        visit(size_t(at / blockSize), offset, done, piece);
        done += piece;
    }
}
} // namespace

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize)
    : MemoryFileData(label)
    , m_BlockSize(blockSize != 0 ? blockSize : 8192)
    , m_Blocks(label)
    , m_Size(0)
{
    m_Blocks.reserve(64);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint8_t* block : m_Blocks)
    {
        if (block != nullptr)
            FreeLabeled(block, m_Label);
    }
}

bool MultiBlocksMemoryFileData::LockData(void*& data)
{
    m_Mutex.Lock();
    if (m_Size == 0)
    {
        data = nullptr;
        return true;
    }
    // A single block is already contiguous, so the caller gets it directly and changes to it stay.
    // It may not exist yet if SetLength raised the size without a write.
    if (m_Size <= m_BlockSize)
    {
        if (m_Blocks.empty())
            m_Blocks.push_back(nullptr);
        if (m_Blocks[0] == nullptr)
        {
            m_Blocks[0] = static_cast<uint8_t*>(RADIR_MALLOC(m_Label, m_BlockSize));
            memset(m_Blocks[0], 0, m_BlockSize);
        }
        data = m_Blocks[0];
        return true;
    }
    // Several blocks are joined in a temporary copy, and changes made to it do not reach the file.
    // Read takes m_Mutex a second time on this thread.
    data = RADIR_MALLOC(m_Label, m_Size);
    Read(0, m_Size, data);
    return true;
}

void MultiBlocksMemoryFileData::UnlockData(void* data)
{
    // Anything but the first block is the copy made by LockData.
    if (data != nullptr && (m_Blocks.empty() || data != m_Blocks[0]))
        FreeLabeled(data, m_Label);
    m_Mutex.Unlock();
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t position, uint64_t length, void* buffer)
{
    Mutex::ScopedLock lock(m_Mutex);
    if (position >= m_Size)
        return 0;
    if (length > m_Size - position)
        length = m_Size - position;

    uint8_t* out = static_cast<uint8_t*>(buffer);
    ForEachBlockPiece(m_BlockSize, position, length,
        [&](size_t blockIndex, uint64_t offset, uint64_t done, uint64_t piece)
        {
            // The table can end before the file does, because SetLength grows the file without
            // adding entries.
            const uint8_t* block = blockIndex < m_Blocks.size() ? m_Blocks[blockIndex] : nullptr;
            if (block != nullptr)
                memcpy(out + done, block + offset, size_t(piece));
            else
                memset(out + done, 0, size_t(piece));
        });
    return length;
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t position, uint64_t length, const void* data)
{
    Mutex::ScopedLock lock(m_Mutex);
    // A range whose end wraps past 64 bits is refused whole.
    if (length == 0 || position + length < position)
        return 0;

    size_t needed = size_t((position + length) / m_BlockSize + 1);
    if (needed > m_Blocks.size())
    {
        // At least doubling keeps repeated appends from copying the table each time: from 64
        // entries, a need for 65 reserves 128 and a need for 200 reserves 200.
        if (needed > m_Blocks.capacity())
            m_Blocks.reserve(needed > 2 * m_Blocks.capacity() ? needed : 2 * m_Blocks.capacity());
        m_Blocks.resize_initialized(needed, nullptr);
    }

    const uint8_t* in = static_cast<const uint8_t*>(data);
    ForEachBlockPiece(m_BlockSize, position, length,
        [&](size_t blockIndex, uint64_t offset, uint64_t done, uint64_t piece)
        {
            uint8_t*& block = m_Blocks[blockIndex];
            if (block == nullptr)
            {
                block = static_cast<uint8_t*>(RADIR_MALLOC(m_Label, m_BlockSize));
                // Bytes of the block that are not written here must still read as zeros.
                memset(block, 0, size_t(m_BlockSize));
            }
            memcpy(block + offset, in + done, size_t(piece));
        });
    if (position + length > m_Size)
        m_Size = position + length;
    return length;
}

void MultiBlocksMemoryFileData::SetLength(uint64_t length)
{
    Mutex::ScopedLock lock(m_Mutex);
    // Rounds up, so with 8192-byte blocks a length of 10000 keeps 2 blocks and a length of 0 keeps
    // none.
    size_t keep = size_t((length + m_BlockSize - 1) / m_BlockSize);
    for (size_t i = keep; i < m_Blocks.size(); ++i)
    {
        if (m_Blocks[i] != nullptr)
            FreeLabeled(m_Blocks[i], m_Label);
        m_Blocks[i] = nullptr;
    }
    // The tail of the last kept block must read as zeros if the file grows again.
    uint64_t tail = length % m_BlockSize;
    // For length 10000 the tail is 1808, so bytes 1808 to 8191 of block 1 are cleared. A nonzero
    // tail also means keep is at least 1, so keep - 1 cannot wrap.
    if (length < m_Size && tail != 0 && keep - 1 < m_Blocks.size() && m_Blocks[keep - 1] != nullptr)
        memset(m_Blocks[keep - 1] + tail, 0, size_t(m_BlockSize - tail));
    m_Size = length;
}

uint64_t MultiBlocksMemoryFileData::GetSize()
{
    Mutex::ScopedLock lock(m_Mutex);
    return m_Size;
}

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Serialization/Transfer/CacheWriterBase.h"

// Writes into blocks allocated on demand; MemoryCacherReadBlocks reads them back.
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr size_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;

    // Keeps (length / 256) + 1 blocks, so a length on a block boundary keeps one spare.
    bool SetLength(size_t length);
    bool CompleteWriting(size_t length) override { return SetLength(length); }
    bool WriteHeaderAndCloseFile(void*, size_t, size_t) override { return false; }
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int /*block*/) override { --m_LockCount; }
    size_t GetCacheSize() const override { return kBlockSize; }
    const char* GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Length; }
    void* GetAddressOfMemory() override { return m_Blocks.empty() ? nullptr : m_Blocks[0]; }

    uint8_t* const* GetBlocks() const { return m_Blocks.data(); }
    // Frees the blocks from `count` on, or allocates fresh ones up to it.
    void ResizeBlocks(size_t count);

private:
    dynamic_array<uint8_t*> m_Blocks;
    size_t m_Length = 0;
    int m_LockCount = 0;
    MemoryLabel m_Label;
};

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Files/MemoryFileData.h"

// Contents grown in fixed-size blocks that never move; a block is allocated the first time a
// byte of it is written, and an unwritten block reads as zeros.
class MultiBlocksMemoryFileData : public MemoryFileData
{
public:
    MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize);
    ~MultiBlocksMemoryFileData() override;

    bool LockData(void*& data) override;
    void UnlockData(void* data) override;
    uint64_t Read(uint64_t position, uint64_t length, void* buffer) override;
    uint64_t Write(uint64_t position, uint64_t length, const void* data) override;
    void SetLength(uint64_t length) override;
    uint64_t GetSize() override;

    uint64_t GetBlockSize() const { return m_BlockSize; }

private:
    uint64_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks; // null: never written
    uint64_t m_Size;
};

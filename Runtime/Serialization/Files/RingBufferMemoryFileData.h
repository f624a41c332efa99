#pragma once

#include "Platform/System/DispatchSemaphore.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Files/MemoryFileData.h"

// A sliding window over an endless stream, for one producer (writes, always at the end) and one
// consumer (reads and releases) on different threads. Released blocks are kept for reuse, so a
// long stream allocates only as many blocks as are held at the worst moment. With blocking on,
// a producer more than 7 blocks ahead waits for one release before writing on.
class RingBufferMemoryFileData : public MemoryFileData
{
public:
    static constexpr uint64_t kMaxBlocksAhead = 7;

    RingBufferMemoryFileData(MemoryLabel label, uint64_t blockSize);
    ~RingBufferMemoryFileData() override;

    bool LockData(void*& data) override;
    void UnlockData(void* data) override;
    // Never waits; returns what is held between the position and the end, possibly short.
    uint64_t Read(uint64_t position, uint64_t length, void* buffer) override;
    uint64_t Write(uint64_t position, uint64_t length, const void* data) override;
    void SetLength(uint64_t length) override;
    uint64_t GetSize() override;

    void SetBlocking(bool on);
    // Forgets the blocks that lie entirely before the position.
    void Release(uint64_t position);

    uint64_t GetBase();
    uint64_t GetHeldBytes();

private:
    uint64_t m_Base; // stream position of the first held block
    dynamic_array<uint8_t*> m_Held; // in stream order
    dynamic_array<uint8_t*> m_Free;
    uint64_t m_HeldBytes;
    uint64_t m_BlockSize;
    bool m_Closed;
    bool m_NonBlocking;
    DispatchSemaphore m_Semaphore;
};

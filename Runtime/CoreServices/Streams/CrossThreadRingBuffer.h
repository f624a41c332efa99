#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

class Semaphore;

// A byte stream from exactly one writer thread to exactly one reader thread, without locks
// (mode 0). Each side keeps its own position in the buffer and the running byte total at the
// buffer's start of its current lap (its base); it publishes base + position for the other side.
// A side that runs out of data or room spins first and then sleeps on its semaphore. The same
// reading and writing code serves one thread over a growable buffer (mode 2, for recording) or
// over memory that already holds a complete stream (mode 1, for replaying).
//
// Both sides reserve ranges of the same sizes and alignments in the same order, so they wrap to
// the buffer start at the same places:
//
//   writer: [size][chunk 1.........][1234]          [chunk 2 does not fit: starts over at 0]
//   reader:  follows the same reservations and wraps where the writer did
//
// Totals are 32-bit counts modulo 2^32; they are only ever compared by their difference.
//
// Threads: the writer owns the write state and the reader the read state; each reads only the
// other's published total and waiting flag.
class CrossThreadRingBuffer
{
public:
    enum Mode : int
    {
        kModeThreaded = 0,
        kModeReadOnly = 1,
        kModeGrowable = 2,
    };

    static constexpr uint32_t kMinimumGrowth = 8192;
    static constexpr int kSpinCount = 10000;
    static constexpr uint32_t kLargeBlockMarker = 1234;

    // Called while the reader spins; answers true when it did useful work.
    using IdleCallback = bool (*)(void* userData);
    // Called with true before a side sleeps, and with false, the side's accumulated and its
    // previous wait time (seconds) after it wakes.
    using WaitNotification = void (*)(void* userData, bool beforeWaiting, double totalSeconds, double previousSeconds);

    CrossThreadRingBuffer() = default;
    ~CrossThreadRingBuffer();
    CrossThreadRingBuffer(const CrossThreadRingBuffer&) = delete;
    CrossThreadRingBuffer& operator=(const CrossThreadRingBuffer&) = delete;

    // Mode 0 or 2 over a buffer of its own (label "Utility"; in mode 0 all of it resident from
    // here on); false for mode 1 or when the buffer cannot be allocated.
    bool Create(Mode mode, uint32_t size);
    // Mode 1: everything in `memory` is readable at once; the memory stays the caller's.
    void CreateOverExternalMemory(const void* memory, uint32_t size);
    // Frees what the buffer owns and returns to the defaults.
    void Destroy();
    void ResetReadWrite();

    Mode GetMode() const { return m_Mode; }
    uint32_t GetBufferSize() const { return m_Size; }
    const uint8_t* GetBuffer() const { return m_Buffer; }
    // Mode 2: the bytes written so far; else the buffer size.
    uint32_t GetUsedSize() const { return m_Mode == kModeGrowable ? m_WritePosition : m_Size; }
    uint32_t GetLargeBlockChunkSize() const { return m_Size / 2; }

    void SetReaderIdleCallback(IdleCallback callback, void* userData);
    void SetWaitNotifications(WaitNotification reader, WaitNotification writer, void* userData);
    double GetReaderWaitSeconds() const { return m_ReaderWaitSeconds; }
    double GetWriterWaitSeconds() const { return m_WriterWaitSeconds; }

    // Writer. A caller computes [start, end) from the write position; when end passes the write
    // limit, MakeWriteRoom makes the range writable, moving it to the buffer start when it would
    // cross the end, and waiting (mode 0) or growing (mode 2) until there is room. False when the
    // range can never fit (larger than the ring, beyond 4 GiB, or a read-only buffer).
    bool MakeWriteRoom(uint32_t& start, uint32_t& end);
    // Reserves `size` bytes at the next multiple of `alignment`, advances past them and returns
    // where to store them; null when the range can never fit.
    void* ReserveWrite(uint32_t size, uint32_t alignment = 4);
    template<class T> bool WriteValue(const T& value)
    {
        void* at = ReserveWrite(sizeof(T), alignof(T) < 4 ? 4 : alignof(T));
        if (at != nullptr)
            memcpy(at, &value, sizeof(T));
        return at != nullptr;
    }
    // Makes everything written so far visible to the reader.
    void PublishWritePosition();
    bool WriteLargeBlock(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    uint32_t GetWritePosition() const { return m_WritePosition; }
    uint32_t GetWriteLimit() const { return m_WriteLimit; }
    void SetWritePosition(uint32_t position) { m_WritePosition = position; }

    // Reader: the mirror image. WaitForReadData answers false when the range can never be read
    // (larger than the ring, or past the end of a one-thread buffer's data).
    bool WaitForReadData(uint32_t& start, uint32_t& end);
    const void* ReserveRead(uint32_t size, uint32_t alignment = 4);
    template<class T> bool ReadValue(T& value)
    {
        const void* at = ReserveRead(sizeof(T), alignof(T) < 4 ? 4 : alignof(T));
        if (at != nullptr)
            memcpy(&value, at, sizeof(T));
        return at != nullptr;
    }
    // Hands the space read so far back to the writer.
    void PublishReadPosition();
    // A null destination skips the block. False when the stream holds no block of `size` bytes
    // (another count, or a chunk without its marker).
    bool ReadLargeBlock(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetReadLimit() const { return m_ReadLimit; }
    void SetReadPosition(uint32_t position) { m_ReadPosition = position; }

private:
    bool Grow(uint32_t end, uint32_t rangeSize);
    void Sleep(std::atomic<int32_t>& ownFlag, uint32_t seenTotal, const std::atomic<uint32_t>& otherTotal,
        Semaphore* ownSemaphore, std::atomic<int32_t>& otherFlag, Semaphore* otherSemaphore,
        WaitNotification notification, double& waitSeconds);
    static void Publish(
        std::atomic<uint32_t>& total, uint32_t value, std::atomic<int32_t>& otherFlag, Semaphore* otherSemaphore);

    Mode m_Mode = kModeReadOnly;
    uint8_t* m_Buffer = nullptr;
    uint32_t m_Size = 0;
    Semaphore* m_WriterSemaphore = nullptr;
    Semaphore* m_ReaderSemaphore = nullptr;
    IdleCallback m_ReaderIdleCallback = nullptr;
    void* m_ReaderIdleUserData = nullptr;
    WaitNotification m_ReaderWaitNotification = nullptr;
    WaitNotification m_WriterWaitNotification = nullptr;
    void* m_WaitNotificationUserData = nullptr;

    // Reader side.
    alignas(64) uint32_t m_ReadPosition = 0;
    uint32_t m_ReadLimit = 0;
    uint32_t m_ReadBase = 0;
    double m_ReaderWaitSeconds = 0.0;
    std::atomic<uint32_t> m_PublishedReadTotal {0};
    std::atomic<int32_t> m_ReaderWaiting {0};

    // Writer side.
    alignas(64) uint32_t m_WritePosition = 0;
    uint32_t m_WriteLimit = 0;
    uint32_t m_WriteBase = 0;
    // The write total where the writer last wrapped to the buffer start.
    uint32_t m_WrapTotal = 0;
    double m_WriterWaitSeconds = 0.0;
    std::atomic<uint32_t> m_PublishedWriteTotal {0};
    std::atomic<int32_t> m_WriterWaiting {0};
};

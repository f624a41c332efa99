#include "Runtime/CoreServices/Streams/CrossThreadRingBuffer.h"

#include "Platform/System/MonotonicClock.h"
#include "Platform/System/Semaphore.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <algorithm>

namespace
{
constexpr size_t kBufferAlignment = 64;
// Totals are compared by their signed 32-bit difference, so a ring may span at most half the
// counter's range.
constexpr uint32_t kMaxThreadedSize = 0x80000000u;

uint64_t AlignUp(uint64_t value, uint32_t alignment)
{
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// [start, end) of `size` bytes at the first multiple of `alignment` from `position`; false when
// it would pass the 32-bit positions.
bool AlignedRange(uint32_t position, uint32_t size, uint32_t alignment, uint32_t& start, uint32_t& end)
{
    const uint64_t alignedStart = AlignUp(position, alignment);
    if (alignedStart + size > UINT32_MAX)
        return false;
    start = static_cast<uint32_t>(alignedStart);
    end = static_cast<uint32_t>(alignedStart + size);
    return true;
}

// How many bytes lie between `base` and `total`, wrap-safe; never negative.
uint32_t BytesAfter(uint32_t total, uint32_t base)
{
    int32_t difference = static_cast<int32_t>(total - base);
    return difference > 0 ? static_cast<uint32_t>(difference) : 0;
}

// Large-block chunks start at the block's alignment when it is above 4, else at 4, and are
// padded to a multiple of that, so the marker after them stays 4-aligned.
uint32_t ChunkAlignment(uint32_t alignment)
{
    return std::max<uint32_t>(alignment, 4);
}
} // namespace

CrossThreadRingBuffer::~CrossThreadRingBuffer()
{
    Destroy();
}

bool CrossThreadRingBuffer::Create(Mode mode, uint32_t size)
{
    Destroy();
    if (mode == kModeReadOnly || (mode == kModeThreaded && size > kMaxThreadedSize))
        return false;
    if (size > 0)
    {
        m_Buffer = static_cast<uint8_t*>(MallocLabeled(
            size, kBufferAlignment, kMemUtility, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        if (m_Buffer == nullptr)
            return false;
        // A threaded ring's writer goes round it for good, touching its pages one by one: its
        // resident size would creep up to its size over hours of play (a 1 MiB ring a few kB per
        // level load), which reads as memory kept. Committed here, it is resident from the start.
        if (mode == kModeThreaded)
            memset(m_Buffer, 0, size);
    }
    m_Mode = mode;
    m_Size = size;
    ResetReadWrite();
    if (mode == kModeThreaded)
    {
        m_WriterSemaphore = new Semaphore();
        m_ReaderSemaphore = new Semaphore();
    }
    return true;
}

void CrossThreadRingBuffer::CreateOverExternalMemory(const void* memory, uint32_t size)
{
    Destroy();
    // Never written through: mode 1 refuses every write.
    m_Buffer = static_cast<uint8_t*>(const_cast<void*>(memory));
    m_Size = size;
    m_Mode = kModeReadOnly;
    ResetReadWrite();
}

void CrossThreadRingBuffer::Destroy()
{
    if (m_Mode != kModeReadOnly && m_Buffer != nullptr)
        FreeLabeled(m_Buffer, kMemUtility);
    delete m_WriterSemaphore;
    delete m_ReaderSemaphore;
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
    m_Buffer = nullptr;
    m_Size = 0;
    m_Mode = kModeReadOnly;
    m_ReaderWaitSeconds = 0.0;
    m_WriterWaitSeconds = 0.0;
    ResetReadWrite();
}

void CrossThreadRingBuffer::ResetReadWrite()
{
    m_ReadPosition = 0;
    m_ReadBase = 0;
    m_WritePosition = 0;
    m_WriteBase = 0;
    m_WrapTotal = 0;
    m_PublishedReadTotal.store(0, std::memory_order_relaxed);
    // Over external memory the whole stream is there from the start, and nothing may be written.
    const bool readOnly = m_Mode == kModeReadOnly;
    m_WriteLimit = readOnly ? 0 : m_Size;
    const uint32_t written = readOnly ? m_Size : 0;
    m_ReadLimit = written;
    m_PublishedWriteTotal.store(written, std::memory_order_relaxed);
    m_ReaderWaiting.store(0, std::memory_order_relaxed);
    m_WriterWaiting.store(0, std::memory_order_relaxed);
}

void CrossThreadRingBuffer::SetReaderIdleCallback(IdleCallback callback, void* userData)
{
    m_ReaderIdleCallback = callback;
    m_ReaderIdleUserData = userData;
}

void CrossThreadRingBuffer::SetWaitNotifications(WaitNotification reader, WaitNotification writer, void* userData)
{
    m_ReaderWaitNotification = reader;
    m_WriterWaitNotification = writer;
    m_WaitNotificationUserData = userData;
}

void CrossThreadRingBuffer::Publish(
    std::atomic<uint32_t>& total, uint32_t value, std::atomic<int32_t>& otherFlag, Semaphore* otherSemaphore)
{
    // The bytes are stored before the total (the store releases them), and the total before the
    // look at the other side's flag: the side raising its flag does the mirror image, and both
    // pairs are sequentially consistent, so at least one of the two sees the other.
    total.store(value, std::memory_order_seq_cst);
    // Only a threaded ring's sides ever raise their flags.
    int32_t waiting = 1;
    if (otherSemaphore != nullptr && otherFlag.compare_exchange_strong(waiting, 0, std::memory_order_seq_cst))
        otherSemaphore->Signal();
}

void CrossThreadRingBuffer::PublishWritePosition()
{
    Publish(m_PublishedWriteTotal, m_WriteBase + m_WritePosition, m_ReaderWaiting, m_ReaderSemaphore);
}

void CrossThreadRingBuffer::PublishReadPosition()
{
    Publish(m_PublishedReadTotal, m_ReadBase + m_ReadPosition, m_WriterWaiting, m_WriterSemaphore);
}

// Raises this side's flag, then looks once more: a total that moved meanwhile (whose publisher
// may have missed the flag) signals our own semaphore, so the wait returns at once. The other
// side is woken in case both are about to sleep.
void CrossThreadRingBuffer::Sleep(std::atomic<int32_t>& ownFlag, uint32_t seenTotal,
    const std::atomic<uint32_t>& otherTotal, Semaphore* ownSemaphore, std::atomic<int32_t>& otherFlag,
    Semaphore* otherSemaphore, WaitNotification notification, double& waitSeconds)
{
    ownFlag.exchange(1, std::memory_order_seq_cst);
    if (otherTotal.load(std::memory_order_seq_cst) != seenTotal)
        ownSemaphore->Signal();
    int32_t waiting = 1;
    if (otherFlag.compare_exchange_strong(waiting, 0, std::memory_order_seq_cst))
        otherSemaphore->Signal();

    if (notification != nullptr)
        notification(m_WaitNotificationUserData, true, waitSeconds, 0.0);
    const double start = GetMonotonicSeconds();
    ownSemaphore->WaitForSignal();
    const double waited = GetMonotonicSeconds() - start;
    waitSeconds += waited;
    // A self-signal leaves the flag up; lowering it spares the other side a needless signal.
    ownFlag.store(0, std::memory_order_seq_cst);
    if (notification != nullptr)
        notification(m_WaitNotificationUserData, false, waitSeconds, waited);
}

bool CrossThreadRingBuffer::Grow(uint32_t end, uint32_t rangeSize)
{
    uint64_t size = uint64_t(m_Size) + std::max(rangeSize, kMinimumGrowth);
    size = std::max<uint64_t>(size, end);
    if (size > UINT32_MAX)
        return false;
    void* grown = ReallocLabeled(
        m_Buffer, size, kBufferAlignment, kMemUtility, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (grown == nullptr)
        return false;
    m_Buffer = static_cast<uint8_t*>(grown);
    m_Size = static_cast<uint32_t>(size);
    m_WriteLimit = m_Size;
    return true;
}

bool CrossThreadRingBuffer::MakeWriteRoom(uint32_t& start, uint32_t& end)
{
    if (end < start || m_Mode == kModeReadOnly)
        return false;
    const uint32_t rangeSize = end - start;
    if (m_Mode == kModeGrowable)
        return end <= m_WriteLimit || Grow(end, rangeSize);
    if (rangeSize > m_Size)
        return false;
    if (end > m_Size)
    {
        m_WrapTotal = m_WriteBase + m_WritePosition;
        start = 0;
        end = rangeSize;
        m_WritePosition = 0;
        m_WriteBase += m_Size;
    }

    for (int round = 0;; ++round)
    {
        const uint32_t readTotal = m_PublishedReadTotal.load(std::memory_order_acquire);
        // The writer may fill up to one whole buffer past what the reader has consumed. A reader
        // that has consumed everything before our last wrap will skip the unused tail of that
        // lap too: then the whole buffer is free, although its total has not reached our base.
        // (Without that, a range longer than the previous lap's data would wait forever.)
        m_WriteLimit
            = readTotal == m_WrapTotal ? m_Size : std::min(m_Size, BytesAfter(readTotal + m_Size, m_WriteBase));
        if (m_WriteLimit >= end)
            return true;
        if (round < kSpinCount)
        {
            Thread::YieldProcessor();
            continue;
        }
        Sleep(m_WriterWaiting, readTotal, m_PublishedReadTotal, m_WriterSemaphore, m_ReaderWaiting, m_ReaderSemaphore,
            m_WriterWaitNotification, m_WriterWaitSeconds);
    }
}

bool CrossThreadRingBuffer::WaitForReadData(uint32_t& start, uint32_t& end)
{
    if (end < start)
        return false;
    const uint32_t rangeSize = end - start;
    if (rangeSize > m_Size)
        return false;
    // Only the threaded ring wraps; on one thread, a range past the end is past the data.
    if (end > m_Size)
    {
        if (m_Mode != kModeThreaded)
            return false;
        start = 0;
        end = rangeSize;
        m_ReadPosition = 0;
        m_ReadBase += m_Size;
    }

    int round = 0;
    for (;;)
    {
        const uint32_t writeTotal = m_PublishedWriteTotal.load(std::memory_order_acquire);
        m_ReadLimit = std::min(m_Size, BytesAfter(writeTotal, m_ReadBase));
        if (m_ReadLimit >= end)
            return true;
        // On one thread nobody else can write what is missing.
        if (m_Mode != kModeThreaded)
            return false;
        if (round++ < kSpinCount)
        {
            if (m_ReaderIdleCallback != nullptr && m_ReaderIdleCallback(m_ReaderIdleUserData))
                round = 0;
            else
                Thread::YieldProcessor();
            continue;
        }
        Sleep(m_ReaderWaiting, writeTotal, m_PublishedWriteTotal, m_ReaderSemaphore, m_WriterWaiting, m_WriterSemaphore,
            m_ReaderWaitNotification, m_ReaderWaitSeconds);
    }
}

void* CrossThreadRingBuffer::ReserveWrite(uint32_t size, uint32_t alignment)
{
    uint32_t start, end;
    if (!AlignedRange(m_WritePosition, size, alignment, start, end))
        return nullptr;
    if (end > m_WriteLimit && !MakeWriteRoom(start, end))
        return nullptr;
    m_WritePosition = end;
    return m_Buffer + start;
}

const void* CrossThreadRingBuffer::ReserveRead(uint32_t size, uint32_t alignment)
{
    uint32_t start, end;
    if (!AlignedRange(m_ReadPosition, size, alignment, start, end))
        return nullptr;
    if (end > m_ReadLimit && !WaitForReadData(start, end))
        return nullptr;
    m_ReadPosition = end;
    return m_Buffer + start;
}

bool CrossThreadRingBuffer::WriteLargeBlock(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    const uint32_t chunkAlignment = ChunkAlignment(alignment);
    if (chunkSize == 0 || !WriteValue(size))
        return false;
    const uint8_t* source = static_cast<const uint8_t*>(data);
    for (uint32_t done = 0; done < size;)
    {
        const uint32_t chunk = std::min(chunkSize, size - done);
        const uint64_t padded = AlignUp(chunk, chunkAlignment);
        if (padded > UINT32_MAX)
            return false;
        void* at = ReserveWrite(static_cast<uint32_t>(padded), chunkAlignment);
        if (at == nullptr)
            return false;
        memcpy(at, source + done, chunk);
        if (!WriteValue(kLargeBlockMarker))
            return false;
        // Each chunk is published at once, so the reader can drain it while the next one waits
        // for room.
        PublishWritePosition();
        done += chunk;
    }
    PublishWritePosition();
    return true;
}

bool CrossThreadRingBuffer::ReadLargeBlock(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    const uint32_t chunkAlignment = ChunkAlignment(alignment);
    // A block of another size, or a chunk without its marker, means the two sides disagree
    // about the stream: nothing after it can be trusted.
    uint32_t written = 0;
    if (chunkSize == 0 || !ReadValue(written) || written != size)
        return false;
    uint8_t* target = static_cast<uint8_t*>(destination);
    for (uint32_t done = 0; done < size;)
    {
        const uint32_t chunk = std::min(chunkSize, size - done);
        const uint64_t padded = AlignUp(chunk, chunkAlignment);
        if (padded > UINT32_MAX)
            return false;
        const void* at = ReserveRead(static_cast<uint32_t>(padded), chunkAlignment);
        if (at == nullptr)
            return false;
        if (target != nullptr)
            memcpy(target + done, at, chunk);
        uint32_t marker = 0;
        if (!ReadValue(marker) || marker != kLargeBlockMarker)
            return false;
        PublishReadPosition();
        done += chunk;
    }
    return true;
}

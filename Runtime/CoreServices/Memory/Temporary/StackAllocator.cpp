/*
 * Serves temporary allocations from one reserved block, each preceded by a header that links to
 * the allocation below. m_Top is the newest one: freeing it also drops the already freed ones
 * directly beneath, while freeing a lower one only marks it. Requests that do not fit go to the
 * allocator behind the overflow label, and their bytes are counted. FrameMaintenance uses the peak
 * of that count to enlarge the block once everything has been freed. Nothing here locks, so an
 * instance must serve one thread at a time.
 */
#include "Runtime/CoreServices/Memory/Temporary/StackAllocator.h"

#include "Runtime/CoreServices/Memory/Heaps/LowLevelAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/MemoryPoisoning.h"

#include <cstring>

namespace
{
// The size word keeps a freed bit below 31 bits of size.
constexpr size_t kMaxStackAllocationSize = (size_t(1) << 31) - 1;
} // namespace

StackAllocator::StackAllocator(size_t blockSize, MemoryLabel overflowLabel, const char* name)
    : BaseAllocator(name)
    , m_OverflowLabel(overflowLabel)
{
    m_Block = static_cast<char*>(LowLevelAllocator::Malloc(blockSize));
    // After a failed reservation the size is 0, no request passes the fit test in Allocate, and
    // everything goes to the overflow allocator.
    m_BlockSize = m_Block != nullptr ? blockSize : 0;
    m_TotalReservedBytes = m_BlockSize;
    PoisonMemoryRegion(m_Block, m_BlockSize);
}

StackAllocator::~StackAllocator()
{
    // Poison marks would outlast this object, so they are lifted before the memory goes back for
    // others to use.
    UnpoisonMemoryRegion(m_Block, m_BlockSize);
    LowLevelAllocator::Free(m_Block, m_BlockSize);
}

BaseAllocator* StackAllocator::OverflowAllocator() const
{
    return GetMemoryManager().GetAllocator(m_OverflowLabel);
}

// Distance from the aligned start to the user pointer. Rounding it up to a larger alignment keeps
// the user pointer aligned too: at alignment 64 the distance is 64, and 100 bytes then need 192
// (164 rounded up).
size_t StackAllocator::HeaderSize(size_t alignment)
{
    return alignment <= sizeof(Header) ? sizeof(Header) : AlignSizeUp(sizeof(Header), alignment);
}

void* StackAllocator::Allocate(size_t size, size_t alignment)
{
    size_t headerSize = HeaderSize(alignment);
    uintptr_t freePosition = reinterpret_cast<uintptr_t>(FreePosition());
    uintptr_t candidate = AlignAddressUp(freePosition, alignment);
    uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_Block) + m_BlockSize;
    // An alignment beyond the block size could only wrap these sums around: overflow it.
    if (size <= kMaxStackAllocationSize && alignment <= m_BlockSize && candidate >= freePosition && candidate < blockEnd
        && blockEnd - candidate >= AlignSizeUp(size + headerSize, alignment))
    {
        char* user = reinterpret_cast<char*>(candidate + headerSize);
        UnpoisonMemoryRegion(user - sizeof(Header), size + sizeof(Header));
        Header* header = HeaderOf(user);
        header->previous = m_Top;
        // 100 bytes are stored as 200, and as 201 once freed out of order.
        header->sizeAndFreed = static_cast<uint32_t>(size << 1);
        m_Top = user;
        AddAllocationStatistics(size, sizeof(Header));
        return user;
    }

    BaseAllocator* overflow = OverflowAllocator();
    void* pointer = overflow != nullptr ? overflow->Allocate(size, RoundAllocatorAlignment(alignment)) : nullptr;
    if (pointer == nullptr)
        return nullptr;
    // Counts what the overflow allocator reports, not the requested size, because TryDeallocate
    // can only subtract what it reports.
    m_OverflowBytes += overflow->GetPtrSize(pointer);
    if (m_OverflowBytes > m_OverflowPeak)
        m_OverflowPeak = m_OverflowBytes;
    return pointer;
}

void StackAllocator::ReleaseInBlock(char* pointer)
{
    Header* header = HeaderOf(pointer);
    uint32_t word = header->sizeAndFreed;
    if ((word & 1) != 0)
        return; // already freed: a double free must not count twice
    size_t size = word >> 1;
    RemoveAllocationStatistics(size, sizeof(Header));
    // With A, B and C allocated in that order, freeing B only marks it, since C still lies above.
    // Freeing C then drops both and makes A the top. The statistics were already reduced when B
    // was marked, so the loop below leaves them alone.
    if (pointer != m_Top)
    {
        header->sizeAndFreed = word | 1;
        PoisonMemoryRegion(pointer, size);
        return;
    }
    // The top goes at once, and with it every block below that was freed out of order.
    char* top = header->previous;
    PoisonMemoryRegion(header, sizeof(Header) + size);
    while (top != nullptr && IsFreed(top))
    {
        Header* below = HeaderOf(top);
        top = below->previous;
        PoisonMemoryRegion(below, sizeof(Header));
    }
    m_Top = top;
}

bool StackAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    if (InBlock(pointer))
    {
        ReleaseInBlock(static_cast<char*>(pointer));
        return true;
    }
    // Outside the block: the overflow allocator's, which checks the pointer itself. Its Contains
    // is no test here, since the linear allocator cannot recognise the inner pointers of its own
    // spills.
    if (BaseAllocator* overflow = OverflowAllocator())
    {
        // Asked before the release, while the pointer is still valid.
        m_OverflowBytes -= overflow->GetPtrSize(pointer);
        overflow->Deallocate(pointer);
    }
    return true;
}

void* StackAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);

    if (!InBlock(pointer))
    {
        BaseAllocator* overflow = OverflowAllocator();
        if (overflow == nullptr)
            return nullptr;
        size_t oldSize = overflow->GetPtrSize(pointer);
        void* moved = overflow->Reallocate(pointer, size, RoundAllocatorAlignment(alignment));
        if (moved == nullptr)
            return nullptr;
        m_OverflowBytes = m_OverflowBytes - oldSize + overflow->GetPtrSize(moved);
        if (m_OverflowBytes > m_OverflowPeak)
            m_OverflowPeak = m_OverflowBytes;
        return moved;
    }

    char* user = static_cast<char*>(pointer);
    size_t oldSize = SizeOf(user);
    uintptr_t blockEnd = reinterpret_cast<uintptr_t>(m_Block) + m_BlockSize;
    uintptr_t topEnd = AlignAddressUp(reinterpret_cast<uintptr_t>(FreePosition()), alignment);
    size_t freeAfterTop = topEnd < blockEnd ? blockEnd - topEnd : 0;
    // A lower block can only shrink in place, because its neighbour follows it; the top may also
    // grow into the free space. With 100 bytes held and 50 free after them, the top can grow to
    // 149.
    bool fits = (oldSize >= size || user == m_Top) && oldSize + freeAfterTop > size;
    if (fits && size <= kMaxStackAllocationSize && IsAligned(reinterpret_cast<uintptr_t>(user), alignment))
    {
        Header* header = HeaderOf(user);
        header->sizeAndFreed = static_cast<uint32_t>(size << 1) | (header->sizeAndFreed & 1);
        m_TotalRequestedBytes = m_TotalRequestedBytes - oldSize + size;
        UpdatePeak();
        if (size > oldSize)
            UnpoisonMemoryRegion(user + oldSize, size - oldSize);
        else
            PoisonMemoryRegion(user + size, oldSize - size);
        return user;
    }

    // If this fails, the old allocation stays intact. The copy must precede the release, which
    // poisons the old bytes. When the new allocation lands in the block it becomes the top, so the
    // old one is only marked and its space returns later.
    void* moved = Allocate(size, alignment);
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, user, oldSize < size ? oldSize : size);
    ReleaseInBlock(user);
    return moved;
}

bool StackAllocator::Contains(const void* pointer)
{
    if (pointer != nullptr && (pointer == m_Top || (m_Top != nullptr && InBlock(pointer))))
        return true;
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr && overflow->Contains(pointer);
}

size_t StackAllocator::GetPtrSize(const void* pointer) const
{
    if (InBlock(pointer))
        return SizeOf(pointer);
    BaseAllocator* overflow = OverflowAllocator();
    return overflow != nullptr ? overflow->GetPtrSize(pointer) : 0;
}

// Doubles up to 2 MiB, then adds 1 MiB steps. A block of 65,536 with a peak of 10,000 wants 75,536
// and gets 131,072; one of 1,048,576 with a peak of 1,500,000 gets 3,145,728.
size_t StackAllocator::GrownBlockSize(size_t blockSize, size_t overflowPeak)
{
    constexpr size_t kDoublingLimit = 2097152;
    constexpr size_t kLinearStep = 1048576;
    size_t wanted = blockSize + overflowPeak;
    size_t size = 1;
    while (size < wanted && size < kDoublingLimit)
        size *= 2;
    while (size < wanted)
        size += kLinearStep;
    return size;
}

void StackAllocator::FrameMaintenance(bool)
{
    // Resizing waits until neither the block nor the overflow allocator holds anything. The peak
    // is cleared only after success, so a failed resize is tried again at the next call.
    if (m_Top != nullptr || m_OverflowBytes != 0 || m_OverflowPeak == 0)
        return;
    if (SetBlockSize(GrownBlockSize(m_BlockSize, m_OverflowPeak)))
        m_OverflowPeak = 0;
}

bool StackAllocator::SetBlockSize(size_t blockSize)
{
    // Live allocations point into the old block, so it cannot be replaced under them.
    if (m_Top != nullptr)
        return false;
    // The new block first: if it cannot be had, the old one keeps serving.
    char* block = static_cast<char*>(LowLevelAllocator::Malloc(blockSize));
    if (block == nullptr)
        return false;
    UnpoisonMemoryRegion(m_Block, m_BlockSize);
    LowLevelAllocator::Free(m_Block, m_BlockSize);
    m_Block = block;
    m_BlockSize = blockSize;
    m_TotalReservedBytes = blockSize;
    PoisonMemoryRegion(m_Block, m_BlockSize);
    return true;
}

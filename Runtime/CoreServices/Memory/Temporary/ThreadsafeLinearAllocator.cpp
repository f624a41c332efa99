/*
 * Hands out memory by advancing an atomic offset in a current block and counts the live
 * allocations of each block. Allocate claims a range, and Finish places the header and tag that
 * Deallocate later needs to find the block or the overflow range again. When a claim does not fit,
 * SelectNewBlock looks under the mutex for an empty block or reserves another; if neither can be
 * had, the current index becomes -1 and requests go to the overflow label. A free that empties a
 * block while the index is -1 makes that block current again.
 */
#include "Runtime/CoreServices/Memory/Temporary/ThreadsafeLinearAllocator.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/Heaps/LowLevelAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryAlignment.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>
#include <new>

namespace
{
// Both markers are seven hex digits, 28 bits, so shifted up by 32 they end just below the frame
// index at bit 60.
constexpr uint64_t kLiveMarker = 0xD06F00D;
constexpr uint64_t kFreedMarker = 0xDCDCDCD;
constexpr uint64_t kMarkerMask = 0xFFFFFFFull << 32;
constexpr uint64_t kOverflowBit = 1u << 8;
constexpr int kDistanceShift = 9;
constexpr uint64_t kDistanceMask = (1u << 23) - 1;
// The distance field holds 23 bits; larger alignments cannot be described by the tag.
constexpr size_t kMaxAlignment = size_t(1) << 22;

uint64_t MarkerOf(uint64_t tag)
{
    return (tag & kMarkerMask) >> 32;
}
} // namespace

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(uint32_t blockSize, uint32_t maxBlockCount, const char* name)
    : BaseAllocator(name)
    , m_BlockSize(blockSize)
    , m_MaxBlockCount(maxBlockCount)
{
    m_Blocks = static_cast<Block*>(LowLevelAllocator::Malloc(sizeof(Block) * maxBlockCount));
    if (m_Blocks == nullptr)
    {
        // With no block table the current index stays -1, so requests are served from the overflow
        // label.
        m_MaxBlockCount = 0;
        return;
    }
    // The table is raw storage, so each Block with its atomics has to be constructed in place.
    for (uint32_t i = 0; i < maxBlockCount; ++i)
        new (&m_Blocks[i]) Block {nullptr, {0}, {0}};
    Mutex::ScopedLock lock(m_Mutex);
    // Passing -1 excludes no block. Only the first block is reserved now; the others follow on
    // demand.
    SelectNewBlock(-1);
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    Mutex::ScopedLock lock(m_Mutex);
    // Only the first m_BlockCount entries own memory. Live counts are not consulted, so pointers
    // into the blocks are invalid afterwards.
    for (int i = 0; i < m_BlockCount.load(); ++i)
        LowLevelAllocator::Free(m_Blocks[i].memory, m_BlockSize);
    LowLevelAllocator::Free(m_Blocks, sizeof(Block) * m_MaxBlockCount);
    m_Blocks = nullptr;
    m_BlockCount = 0;
}

bool ThreadsafeLinearAllocator::SelectNewBlock(int current)
{
    int count = m_BlockCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
    {
        if (i != current && m_Blocks[i].allocationCount.load(std::memory_order_acquire) == 0)
        {
            // The offset is reset before the index is published with release order, so a thread
            // that loads the new index also sees the reset.
            m_Blocks[i].usedOffset.store(0, std::memory_order_relaxed);
            m_CurrentBlock.store(i, std::memory_order_release);
            return true;
        }
    }
    if (static_cast<uint32_t>(count) >= m_MaxBlockCount)
        return false;
    char* memory = static_cast<char*>(LowLevelAllocator::Malloc(m_BlockSize));
    if (memory == nullptr)
        return false;
    m_Blocks[count].memory = memory;
    m_Blocks[count].usedOffset.store(0, std::memory_order_relaxed);
    m_Blocks[count].allocationCount.store(0, std::memory_order_relaxed);
    m_TotalReservedBytes += m_BlockSize;
    // Published only after the entry is filled in, because Contains and the size queries walk the
    // blocks without the mutex.
    m_BlockCount.store(count + 1, std::memory_order_release);
    m_CurrentBlock.store(count, std::memory_order_release);
    return true;
}

void* ThreadsafeLinearAllocator::Finish(char* rangeStart, size_t size, size_t alignment, uint64_t blockBits)
{
    // Leaves room for the header and rounds down to the alignment. A range at 0x1000 with
    // alignment 64 gives 0x104F, rounded to 0x1040: distance 64, with the header at 0x1030.
    char* user = reinterpret_cast<char*>(
        AlignSizeDown(reinterpret_cast<uintptr_t>(rangeStart) + alignment + sizeof(Header) - 1, alignment));
    uint64_t distance = static_cast<uint64_t>(user - rangeStart);
    Header* header = HeaderOf(user);
    header->size = size;
    header->tag = blockBits | ((distance & kDistanceMask) << kDistanceShift) | (kLiveMarker << 32)
        | (static_cast<uint64_t>(m_FrameIndex.load(std::memory_order_relaxed)) << 60);
    return user;
}

void* ThreadsafeLinearAllocator::AllocateOverflow(size_t needed, size_t size, size_t alignment)
{
    // Raised before the range exists and lowered only after it is freed, because Contains skips
    // the overflow allocator while the count is zero.
    m_OverflowCount.fetch_add(1, std::memory_order_acq_rel);
    char* range = static_cast<char*>(MallocLabeled(needed, 16, kMemTempOverflow, 0, "", __LINE__));
    if (range == nullptr)
    {
        m_OverflowCount.fetch_sub(1, std::memory_order_acq_rel);
        return nullptr;
    }
    return Finish(range, size, alignment, kOverflowBit);
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, size_t alignment)
{
    // At the limit of 4194304 the distance is at most 4194319, which still fits the 23-bit field
    // (8388607).
    if (alignment > kMaxAlignment)
        return nullptr;
    // The worst case for any range start: 100 bytes at alignment 16 claim 100 + 16 + 16 - 1 = 131.
    // A sum smaller than size has wrapped around and is refused.
    size_t needed = size + alignment + sizeof(Header) - 1;
    if (needed < size)
        return nullptr;
    // Past this test needed is below the 32-bit block size, so the casts below lose nothing.
    if (needed >= m_BlockSize)
        return AllocateOverflow(needed, size, alignment);

    for (;;)
    {
        int index = m_CurrentBlock.load(std::memory_order_acquire);
        if (index < 0)
            return AllocateOverflow(needed, size, alignment);
        Block& block = m_Blocks[index];
        block.allocationCount.fetch_add(1, std::memory_order_acq_rel);
        uint32_t end = block.usedOffset.fetch_add(static_cast<uint32_t>(needed), std::memory_order_acq_rel)
            + static_cast<uint32_t>(needed);
        // With a block size of 1000 and 950 used, a claim of 131 ends at 1081 and fails. The
        // second test catches a sum that wraps: 4294967200 + 131 becomes 35, which is less than
        // 131.
        if (end <= m_BlockSize && end >= needed)
            return Finish(block.memory + end - needed, size, alignment, static_cast<uint64_t>(index));

        // Only the live count is given back; the offset stays advanced.
        block.allocationCount.fetch_sub(1, std::memory_order_acq_rel);
        Mutex::ScopedLock lock(m_Mutex);
        // Another thread may have switched blocks while this one waited for the mutex; then the
        // loop simply retries with the new block.
        if (m_CurrentBlock.load(std::memory_order_acquire) == index && !SelectNewBlock(index))
        {
            int expected = index;
            m_CurrentBlock.compare_exchange_strong(expected, -1, std::memory_order_acq_rel);
        }
    }
}

void ThreadsafeLinearAllocator::Deallocate(void* pointer)
{
    if (pointer == nullptr)
        return;
    Header* header = HeaderOf(pointer);
    // Claim the free atomically, so that two threads freeing the same pointer cannot both win.
    uint64_t tag = __atomic_load_n(&header->tag, __ATOMIC_ACQUIRE);
    uint64_t freed = 0;
    do
    {
        // A failed exchange reloads tag, so the loser of a race comes back here, finds the freed
        // marker and leaves without lowering the count again.
        if (MarkerOf(tag) != kLiveMarker)
        {
            WriteLogEntry("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!", 0, __FILE__,
                __LINE__, 1, 0);
            return;
        }
        freed = (tag & ~kMarkerMask) | (kFreedMarker << 32);
    } while (!__atomic_compare_exchange_n(&header->tag, &tag, freed, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE));

    if ((tag & kOverflowBit) != 0)
    {
        // The overflow label must get back the address it returned, not the user pointer. The
        // distance comes from the local tag copy.
        size_t distance = static_cast<size_t>((tag >> kDistanceShift) & kDistanceMask);
        FreeLabeled(static_cast<char*>(pointer) - distance, kMemTempOverflow);
        m_OverflowCount.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }

    int index = static_cast<int>(tag & 0xFF);
    Block& block = m_Blocks[index];
    // fetch_sub returns the old value, so 1 means this was the last live allocation. If a current
    // block exists, the emptied one is left for SelectNewBlock to find.
    if (block.allocationCount.fetch_sub(1, std::memory_order_acq_rel) == 1
        && m_CurrentBlock.load(std::memory_order_acquire) < 0)
    {
        // Every block was exhausted: this one is empty now, so serve from it again.
        Mutex::ScopedLock lock(m_Mutex);
        // Checked again under the mutex, since another thread may have installed a block in the
        // meantime.
        if (m_CurrentBlock.load(std::memory_order_acquire) < 0 && block.allocationCount.load() == 0)
        {
            block.usedOffset.store(0, std::memory_order_release);
            m_CurrentBlock.store(index, std::memory_order_release);
        }
    }
}

// This does not probe for ownership: the header in front of the pointer is read at once, so pass
// only null or pointers from this allocator.
bool ThreadsafeLinearAllocator::TryDeallocate(void* pointer)
{
    Deallocate(pointer);
    return true;
}

void* ThreadsafeLinearAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    size_t oldSize = GetPtrSize(pointer);
    // The stored size is not changed: 100 bytes reduced to 40 still report 100, and can grow back
    // to 80 in place.
    if (oldSize >= size && IsAligned(reinterpret_cast<uintptr_t>(pointer), alignment))
        return pointer;
    void* moved = Allocate(size, alignment);
    // On failure the old allocation is untouched and still belongs to the caller.
    if (moved == nullptr)
        return nullptr;
    memcpy(moved, pointer, oldSize < size ? oldSize : size);
    Deallocate(pointer);
    return moved;
}

bool ThreadsafeLinearAllocator::Contains(const void* pointer)
{
    const char* address = static_cast<const char*>(pointer);
    int count = m_BlockCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
        if (address >= m_Blocks[i].memory && address < m_Blocks[i].memory + m_BlockSize)
            return true;
    if (m_OverflowCount.load(std::memory_order_acquire) > 0)
    {
        BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
        // The comparison with this prevents endless recursion if the overflow label leads back to
        // this allocator.
        return overflow != nullptr && overflow != this && overflow->Contains(pointer);
    }
    return false;
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* pointer) const
{
    return static_cast<size_t>(HeaderOf(pointer)->size);
}

uint64_t ThreadsafeLinearAllocator::GetTag(const void* pointer)
{
    return __atomic_load_n(&HeaderOf(pointer)->tag, __ATOMIC_ACQUIRE);
}

// Counts the used range of each block that has a live allocation, including headers, padding and
// ranges already freed. Overflow memory is not included.
size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    size_t total = 0;
    int count = m_BlockCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
        if (m_Blocks[i].allocationCount.load(std::memory_order_relaxed) > 0)
            total += m_Blocks[i].usedOffset.load(std::memory_order_relaxed);
    return total;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize() const
{
    return static_cast<size_t>(m_BlockSize) * m_BlockCount.load(std::memory_order_acquire);
}

void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    // Runs 0, 1, 2, 3 and back to 0, so it fits the four top bits of the tag.
    m_FrameIndex.store((m_FrameIndex.load(std::memory_order_relaxed) + 1) % 4, std::memory_order_relaxed);
    if (!cleanup)
        return;
    int count = m_BlockCount.load(std::memory_order_acquire);
    for (int i = 0; i < count; ++i)
    {
        // The check only reports: nothing is freed, and the first block with live allocations ends
        // it, so a call logs at most once.
        if (m_Blocks[i].allocationCount.load(std::memory_order_acquire) > 0)
        {
            WriteLogEntry(
                "There are remaining Allocations on the JobTempAlloc. This is a leak, and will impact performance", 0,
                __FILE__, __LINE__, 1, 0);
            return;
        }
    }
}

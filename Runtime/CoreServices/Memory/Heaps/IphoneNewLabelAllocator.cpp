/*
 * Hands out system heap blocks and records each one in a page map, which decides ownership when a
 * pointer comes back. Allocation gets the block first and records it second; freeing and resizing
 * drop the record first and only then touch the block. The lock covers just the map access.
 */
#include "Runtime/CoreServices/Memory/Heaps/IphoneNewLabelAllocator.h"

#include "Runtime/CoreServices/Memory/MemoryAlignment.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
// What the system heap guarantees without being asked.
constexpr size_t kSystemAlignment = alignof(std::max_align_t);
// Far beyond any real request; also keeps the power-of-two rounding below in range.
constexpr size_t kMaxSystemAlignment = size_t(1) << 40;
} // namespace

void* IphoneNewLabelAllocator::SystemAllocate(size_t size, size_t alignment)
{
    if (alignment <= kSystemAlignment)
        return malloc(size);
    if (alignment > kMaxSystemAlignment)
        return nullptr;
    // The system call takes powers of two only; 48 gets 64, which keeps every power-of-two
    // factor of the request.
    if (!IsPowerOfTwo(alignment))
        alignment = size_t(1) << (64 - __builtin_clzll(alignment));
    void* pointer = nullptr;
    // The alignment is now a power of two above kSystemAlignment, hence also a multiple of the
    // pointer size, which the call demands.
    return posix_memalign(&pointer, alignment, size) == 0 ? pointer : nullptr;
}

bool IphoneNewLabelAllocator::Record(void* pointer)
{
    bool usedOverflowRegion = false;
    SpinLock::ScopedLock lock(m_Lock);
    return m_PageMap.Set(pointer, usedOverflowRegion);
}

bool IphoneNewLabelAllocator::Forget(void* pointer)
{
    // Test and clear share one lock hold, so of two threads returning the same pointer just one
    // gets true.
    SpinLock::ScopedLock lock(m_Lock);
    if (!m_PageMap.Test(pointer))
        return false;
    m_PageMap.Clear(pointer);
    return true;
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t alignment)
{
    void* pointer = SystemAllocate(size, alignment);
    if (pointer != nullptr && !Record(pointer))
    {
        // TryDeallocate would refuse a block without a record, so it goes back now.
        free(pointer);
        return nullptr;
    }
    return pointer;
}

void* IphoneNewLabelAllocator::Reallocate(void* pointer, size_t size, size_t alignment)
{
    if (pointer == nullptr)
        return Allocate(size, alignment);
    // Once freed, the address may be handed to another thread; clearing it later would erase that
    // thread's record.
    if (!Forget(pointer))
        return nullptr;
    void* moved = nullptr;
    if (size != 0 && alignment > kSystemAlignment)
    {
        // realloc promises no more than kSystemAlignment, so stricter requests get a new block and
        // a copy.
        moved = SystemAllocate(size, alignment);
        if (moved != nullptr)
        {
            size_t oldSize = malloc_usable_size(pointer);
            // With 40 usable bytes, growing to 100 copies 40 and shrinking to 24 copies 24.
            memcpy(moved, pointer, oldSize < size ? oldSize : size);
            free(pointer);
        }
    }
    else
    {
        moved = realloc(pointer, size);
    }
    if (moved == nullptr)
    {
        // The old block is untouched: keep owning it. A realloc to size 0 has freed it.
        if (size != 0)
            Record(pointer);
        return nullptr;
    }
    if (!Record(moved))
    {
        free(moved);
        return nullptr;
    }
    return moved;
}

void IphoneNewLabelAllocator::Deallocate(void* pointer)
{
    TryDeallocate(pointer);
}

bool IphoneNewLabelAllocator::TryDeallocate(void* pointer)
{
    if (pointer == nullptr)
        return true;
    if (!Forget(pointer))
        return false;
    free(pointer);
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* pointer)
{
    if (pointer == nullptr)
        return false;
    SpinLock::ScopedLock lock(m_Lock);
    return m_PageMap.Test(pointer);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* pointer) const
{
    return pointer != nullptr ? malloc_usable_size(const_cast<void*>(pointer)) : 0;
}

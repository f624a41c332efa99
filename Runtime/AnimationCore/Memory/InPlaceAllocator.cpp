#include "Runtime/AnimationCore/Memory/InPlaceAllocator.h"

namespace animrt::memory
{
void* InPlaceAllocator::Allocate(size_t size, size_t alignment)
{
    const uintptr_t mask = uintptr_t(alignment) - 1;
    const uintptr_t result = (reinterpret_cast<uintptr_t>(m_Cursor) + mask) & ~mask;
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Start) + m_Size;
    // Compared as distances, so a huge request cannot wrap around the address space.
    if (result > end || size > end - result)
        return nullptr;
    m_Cursor = reinterpret_cast<uint8_t*>(result + size);
    return reinterpret_cast<void*>(result);
}
} // namespace animrt::memory

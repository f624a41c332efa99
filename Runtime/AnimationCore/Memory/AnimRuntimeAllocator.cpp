/*
 * Passes allocation and release to the engine's labelled allocator, both under the label held by
 * the object.
 */
#include "Runtime/AnimationCore/Memory/AnimRuntimeAllocator.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

namespace animrt::memory
{
void* AnimRuntimeAllocator::Allocate(size_t size, size_t alignment)
{
    return MallocLabeled(size, alignment, m_Label, 0, __FILE__, __LINE__);
}

void AnimRuntimeAllocator::Deallocate(void* pointer)
{
    // Null never reaches the engine call.
    if (pointer != nullptr)
        FreeLabeled(pointer, m_Label);
}
} // namespace animrt::memory

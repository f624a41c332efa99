/*
 * Forwards the kit's allocations to the engine's memory manager; both directions must use the same
 * label, so change them together.
 */
#include "Runtime/Physics3D/NovodexAllocator.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

void* NovodexAllocator::Allocate(size_t size, const char* /*typeName*/, const char* /*file*/, int /*line*/)
{
    return MallocLabeled(size, 16, kMemPhysics, 0, __FILE__, __LINE__);
}

void NovodexAllocator::Deallocate(void* pointer)
{
    FreeLabeled(pointer, kMemPhysics);
}

// Global operator new and delete route through the memory manager with label "NewDelete". This
// object file must be linked into every binary that links CoreServices, or those binaries would
// use the C++ runtime's (or the sanitizer's) operators instead: nothing else references it, so
// the subsystem's CMake file asks the linker for RadirGlobalNewDeleteLinked, which lives here.
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>

extern "C" const int RadirGlobalNewDeleteLinked = 1;

namespace
{
void* AllocateOrThrow(size_t size, size_t alignment, const char* file)
{
    void* pointer = GetMemoryManager().Allocate(size == 0 ? 4 : size, alignment, kMemNewDelete, 0, file, 0);
    if (pointer == nullptr)
        throw std::bad_alloc();
    return pointer;
}
} // namespace

void* operator new(size_t size)
{
    return AllocateOrThrow(size, 16, "Overloaded New");
}

void* operator new[](size_t size)
{
    return AllocateOrThrow(size, 16, "Overloaded New[]");
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return GetMemoryManager().Allocate(size, 16, kMemNewDelete, 0, "Overloaded New", 0);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return GetMemoryManager().Allocate(size, 16, kMemNewDelete, 0, "Overloaded New[]", 0);
}

void* operator new(size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<size_t>(alignment), "Overloaded New");
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<size_t>(alignment), "Overloaded New[]");
}

void operator delete(void* pointer) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete[](void* pointer) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete(void* pointer, size_t) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete[](void* pointer, size_t) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete(void* pointer, std::align_val_t) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete[](void* pointer, std::align_val_t) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete(void* pointer, size_t, std::align_val_t) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

void operator delete[](void* pointer, size_t, std::align_val_t) noexcept
{
    GetMemoryManager().Deallocate(pointer, kMemNewDelete);
}

#pragma once

#include <cstddef>
#include <cstdint>

namespace Geo
{
// Every allocation of the kit goes through one installable allocator. Without one, the kit uses
// aligned system allocation. Allocation answers null on failure; the kit and its callers check.
class IGeoMemoryAllocator
{
public:
    virtual ~IGeoMemoryAllocator() = default;
    virtual void* Malloc(size_t size, size_t alignment, const char* description) = 0;
    virtual void Free(void* pointer, const char* description) = 0;
};

// The C library's aligned allocation; the default, and what an application installs to own the
// allocator object. Blocks of any AnsiAllocator may be freed through another.
class AnsiAllocator final : public IGeoMemoryAllocator
{
public:
    void* Malloc(size_t size, size_t alignment, const char* description) override;
    void Free(void* pointer, const char* description) override;
};

// Installs the allocator (null: the default). Install before the first kit allocation and keep
// it until the last block it made is freed.
void SetMemoryAllocator(IGeoMemoryAllocator* allocator);
IGeoMemoryAllocator* GetMemoryAllocator();

void* GeoAlignedMalloc(size_t size, size_t alignment, const char* description);
// Null does nothing.
void GeoAlignedFree(void* pointer, const char* description);

// Allocations made and not yet freed through the entry points above (any allocator).
int64_t GetLiveAllocationCount();
} // namespace Geo

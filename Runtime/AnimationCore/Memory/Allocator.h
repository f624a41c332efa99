#pragma once

#include <cstddef>

namespace animrt::memory
{
// Where every record of compiled animation data and of the animation runtime comes from: a
// creation function takes the record and its arrays from one allocator, and its destruction
// function is handed the same one. Not owned through this interface, hence no virtual destructor.
class Allocator
{
public:
    // alignment is a power of two; null when no memory can be had.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;

protected:
    Allocator() = default;
    ~Allocator() = default;
    Allocator(const Allocator&) = default;
    Allocator& operator=(const Allocator&) = default;
};
} // namespace animrt::memory

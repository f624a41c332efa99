#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"

#include <cstdint>

namespace animrt::memory
{
// Hands out memory from one range the caller already holds, so a record can be rebuilt inside
// its predecessor's memory. Never grows, never touches memory outside the range.
class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* start, size_t size)
        : m_Cursor(static_cast<uint8_t*>(start))
        , m_Start(static_cast<uint8_t*>(start))
        , m_Size(size)
    {
    }

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void*) override { }

    uint8_t* GetCursor() const { return m_Cursor; }

private:
    uint8_t* m_Cursor;
    uint8_t* m_Start;
    size_t m_Size;
};
} // namespace animrt::memory

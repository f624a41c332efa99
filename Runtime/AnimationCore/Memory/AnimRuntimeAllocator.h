#pragma once

#include "Runtime/AnimationCore/Memory/Allocator.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"

namespace animrt::memory
{
// Forwards to the engine allocator under one memory label.
class AnimRuntimeAllocator final : public Allocator
{
public:
    explicit AnimRuntimeAllocator(MemoryLabel label)
        : m_Label(label)
    {
    }

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
    MemoryLabel GetLabel() const { return m_Label; }

private:
    MemoryLabel m_Label;
};
} // namespace animrt::memory

#include "Runtime/CoreServices/Memory/BaseAllocator.h"

namespace
{
// Constant-initialised: allocators are built before any dynamic initialiser of this unit runs.
std::atomic<uint32_t> s_NextAllocatorIdentifier {1};
} // namespace

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name)
    , m_AllocatorIdentifier(s_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed))
{
}

BaseAllocator::~BaseAllocator() = default;

bool BaseAllocator::TryDeallocate(void* pointer)
{
    if (!Contains(pointer))
        return false;
    Deallocate(pointer);
    return true;
}

/*
 * Hands out 32-bit handles from one slot array whose free slots form a linked list starting at
 * m_FreeHead. Allocate takes the head or grows the array by one slot, and Free pushes the index
 * back. IsValid compares the whole handle with its slot, so a freed handle stops matching.
 */
#include "Runtime/CoreServices/Utilities/HandleAllocator.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

HandleAllocator::HandleAllocator(MemoryLabel label)
    : m_Slots(label)
{
    m_Slots.push_back(kIndexMask); // slot 0, reserved
}

uint32_t HandleAllocator::Allocate()
{
    const uint32_t index = m_FreeHead;
    if (index == m_Slots.size())
    {
        if (index >= kIndexMask)
        {
            WriteLogEntry("Handle allocator is full", 0, __FILE_NAME__, __LINE__, kLogModeError, 0);
            return kInvalidHandle;
        }
        m_Slots.push_back(index + 1); // generation 0, linked to the next fresh slot
    }
    const uint32_t slot = m_Slots[index];
    m_FreeHead = slot & kIndexMask;
    // Each allocation raises the generation: fresh slot 1 holds generation 0, so its first handle
    // is 0x01000001, and 255 is followed by 0.
    const uint32_t generation = ((slot >> kGenerationShift) + 1) & 0xFF;
    const uint32_t handle = index | generation << kGenerationShift;
    m_Slots[index] = handle;
    return handle;
}

void HandleAllocator::Free(uint32_t handle)
{
    if (!IsValid(handle))
        return;
    const uint32_t index = handle & kIndexMask;
    m_Slots[index] = (handle & ~kIndexMask) | m_FreeHead;
    m_FreeHead = index;
}

void HandleAllocator::FreeIndex(uint32_t index)
{
    // Only an allocated slot holds its own index in the low bits, so free slots are skipped.
    if (index == 0 || index >= m_Slots.size() || (m_Slots[index] & kIndexMask) != index)
        return;
    Free(m_Slots[index]);
}

void HandleAllocator::FreeAll()
{
    for (uint32_t index = 1; index < m_Slots.size(); ++index)
        FreeIndex(index);
}

bool HandleAllocator::IsValid(uint32_t handle) const
{
    const uint32_t index = handle & kIndexMask;
    return index != 0 && index < m_Slots.size() && m_Slots[index] == handle;
}

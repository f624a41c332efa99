/*
 * Gives back holds on a shared record and destroys it with the last one.
 */
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

void ThreadSharedObject::Releases(int32_t count, MemoryLabel label)
{
    // fetch_sub returns the count before the subtraction, so only the call that reaches zero
    // continues.
    if (count <= 0 || m_RefCount.fetch_sub(count, std::memory_order_seq_cst) != count)
        return;
    Destroy(label);
}

void ThreadSharedObject::Destroy(MemoryLabel label)
{
    this->~ThreadSharedObject();
    FreeLabeled(this, label);
}

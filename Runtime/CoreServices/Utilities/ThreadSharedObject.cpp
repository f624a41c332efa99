#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

void ThreadSharedObject::Release(MemoryLabel label)
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    Destroy(label);
}

void ThreadSharedObject::Destroy(MemoryLabel label)
{
    this->~ThreadSharedObject();
    FreeLabeled(this, label);
}

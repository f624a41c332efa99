#include "Runtime/Device/Threaded/ThreadedDisplayList.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>
#include <new>

ThreadedDisplayList::ThreadedDisplayList(const void* data, uint32_t size)
    : m_Data(kMemGfxDevice)
{
    m_Data.resize_uninitialized(size);
    if (size > 0)
        memcpy(m_Data.data(), data, size);
}

ThreadedDisplayList* NewThreadedDisplayList(const void* data, uint32_t size)
{
    void* memory = MallocLabeled(sizeof(ThreadedDisplayList), 16, kMemGfxDevice, 0, __FILE__, __LINE__);
    return new (memory) ThreadedDisplayList(data, size);
}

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

void ThreadedDisplayList::SetRecordedState(bool shadersSet, const bool* stageActive, int32_t stencilRefBits)
{
    m_ShadersSet = shadersSet;
    memcpy(m_StageActive, stageActive, sizeof(m_StageActive));
    m_StencilRefBits = stencilRefBits;
}

ThreadedDisplayList* NewThreadedDisplayList(
    const void* data, uint32_t size, bool shadersSet, const bool* stageActive, int32_t stencilRefBits)
{
    ThreadedDisplayList* list = NewThreadedDisplayList(data, size);
    list->SetRecordedState(shadersSet, stageActive, stencilRefBits);
    return list;
}

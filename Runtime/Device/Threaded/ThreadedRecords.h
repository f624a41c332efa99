#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <new>
#include <utility>

// Client records live on the graphics-thread label at 16-byte alignment, so that whichever
// thread ends a record frees it the same way.
template<class Record, class... Args> Record* NewThreadedRecord(Args&&... args)
{
    void* memory = MallocLabeled(sizeof(Record), 16, kMemGfxThread, 0, __FILE__, __LINE__);
    return new (memory) Record(std::forward<Args>(args)...);
}

template<class Record> void DeleteThreadedRecord(Record* record)
{
    if (record == nullptr)
        return;
    record->~Record();
    FreeLabeled(record, kMemGfxThread);
}

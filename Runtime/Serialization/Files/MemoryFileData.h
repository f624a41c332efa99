#pragma once

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"

#include <cstdint>

// The contents of an in-memory file, shared by every MemoryFile open on it, the memory file
// system's node and archive code. Reference-counted: the last Release (with the label of the
// data) frees it.
//
// Threads: every operation holds m_Mutex for its duration; LockData holds it until UnlockData.
class MemoryFileData : public ThreadSharedObject
{
public:
    explicit MemoryFileData(MemoryLabel label)
        : m_Label(label)
    {
    }

    // The whole content as one contiguous piece (null when empty). True when locked.
    virtual bool LockData(void*& data) = 0;
    virtual void UnlockData(void* data) = 0;
    // Callers keep the position below the size.
    virtual uint64_t Read(uint64_t position, uint64_t length, void* buffer) = 0;
    virtual uint64_t Write(uint64_t position, uint64_t length, const void* data) = 0;
    virtual void SetLength(uint64_t length) = 0;
    virtual uint64_t GetSize() = 0;

    MemoryLabel GetMemoryLabel() const { return m_Label; }

protected:
    MemoryLabel m_Label;
    Mutex m_Mutex;
};

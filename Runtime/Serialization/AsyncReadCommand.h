#pragma once

#include "Platform/System/DispatchSemaphore.h"
#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

// One file read handed to the AsyncReadManager. The caller owns it and keeps it alive until it
// has completed; it may be submitted again afterwards.
struct AsyncReadCommand
{
    enum Status : int32_t
    {
        kStatusDone = 0,
        kStatusQueued = 1,
        kStatusFailed = 2,
        kStatusIdle = 3, // never submitted
    };
    enum Kind : int32_t
    {
        kKindRead = 0,
        kKindCloseFile = 1,
        kKindCloseAllFiles = 2,
    };

    CoreString filePath;
    void* destination = nullptr;
    uint64_t byteCount = 0;
    uint64_t fileOffset = 0;
    // Status and waiting flag are written under the manager's mutex; a caller polling the status
    // while the command may be in flight reads it through GetStatus.
    int32_t status = kStatusIdle;
    int32_t kind = kKindRead;
    bool waiting = false;
    DispatchSemaphore completion;

    int32_t GetStatus() const { return __atomic_load_n(&status, __ATOMIC_ACQUIRE); }
};

#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

// A byte range of another file that the owning class loads itself.
struct StreamingInfo
{
    uint32_t offset = 0;
    uint32_t size = 0;
    CoreString path;

    static const char* GetTypeString() { return "StreamingInfo"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(offset, "offset");
        transfer.Transfer(size, "size");
        transfer.Transfer(path, "path");
        transfer.Align();
    }
};

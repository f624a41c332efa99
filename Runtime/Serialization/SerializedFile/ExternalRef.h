#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

// Another file that objects of a serialized file refer to; file id n of a reference is external n - 1.
struct ExternalRef
{
    CoreString path;
    uint32_t guid[4] = {0, 0, 0, 0};
    int32_t type = 0;
};

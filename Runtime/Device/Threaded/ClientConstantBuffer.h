#pragma once

#include "Runtime/Device/ComputeTypes.h"

#include <cstdint>

// The client's record of a compute constant buffer: its size, and the real device's handle,
// which the worker fills when it creates the buffer.
struct ClientConstantBuffer
{
    ConstantBufferHandle realHandle;
    uint32_t size = 0;
};

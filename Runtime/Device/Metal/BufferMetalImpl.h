#pragma once

#include "Platform/MetalFake/MetalObjects.h"
#include "Runtime/Device/GfxBuffer.h"

// A device buffer over one shared Metal buffer; DrawBuffers binds its current Metal buffer.
template<class Base> class BufferMetalImpl : public Base
{
public:
    mtl::BufferRef buffer;
};

#pragma once

#include "Platform/MetalFake/MetalDevice.h"
#include "Runtime/Device/GfxBuffer.h"

#include <cstdint>

// The Metal side of a device buffer: shared Metal buffers. One the engine rewrites frame after
// frame keeps four copies and moves to the next at the first write of a frame, so the CPU never
// writes what the GPU may still read; DrawBuffers binds the current copy.
struct MetalBufferCopies
{
    static constexpr int kCopyCount = 4;

    struct Copy
    {
        mtl::BufferRef buffer;
        int64_t mappedOffset = -1;
        int64_t mappedSize = -1;
        int32_t frame = 0; // of the copy's last use
    };

    const mtl::BufferRef& CurrentBuffer() const { return copies[currentIndex].buffer; }

    mtl::Device* device = nullptr;
    Copy copies[kCopyCount];
    bool multiCopy = false; // the last UpdateBuffer had a usage other than static
    int32_t currentIndex = 0;
    int32_t lastRotationFrame = 0;
};

template<class Base> class BufferMetalImpl : public Base, public MetalBufferCopies
{
public:
    explicit BufferMetalImpl(mtl::Device* metalDevice) { device = metalDevice; }
    ~BufferMetalImpl() override = default;

    // A new, empty Metal buffer of the buffer's size takes the current copy's place.
    void RenewStorage() override
    {
        if (device != nullptr)
            copies[currentIndex].buffer = device->newBufferWithLength(size_t(this->size), 0);
    }
};

inline MetalBufferCopies* MetalCopiesOf(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    if (buffer->kind == kGfxBufferIndex)
        return static_cast<BufferMetalImpl<IndexBuffer>*>(buffer);
    return static_cast<BufferMetalImpl<VertexBuffer>*>(buffer);
}

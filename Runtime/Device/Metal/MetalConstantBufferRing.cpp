#include "Runtime/Device/Metal/MetalConstantBufferRing.h"

#include "Platform/MetalFake/MetalDevice.h"

#include <cstdio>
#include <cstring>

namespace
{
int32_t RoundUpToArea(int32_t size)
{
    const int32_t a = MetalConstantBufferRing::kAreaAlignment;
    return (size + a - 1) / a * a;
}
} // namespace

void MetalConstantBufferRing::StartBuffer(mtl::Device& device, int32_t frame, int32_t completedFrame)
{
    mtl::BufferRef& buffer = buffers[currentIndex];
    if (buffer == nullptr || bufferFrame[currentIndex] > completedFrame)
    {
        // Metal keeps the old buffer alive while command buffers still use it.
        buffer = device.newBufferWithLength(kBufferSize, 0);
        char label[32];
        std::snprintf(label, sizeof(label), "ConstBuffer_%i", frame);
        buffer->label = label;
    }
    bufferFrame[currentIndex] = frame;
    contents = static_cast<uint8_t*>(buffer->contents());
    usedBytes = 0;
}

void MetalConstantBufferRing::Advance(mtl::Device& device, int32_t frame, int32_t completedFrame)
{
    currentIndex = (currentIndex + 1) % kBufferCount;
    StartBuffer(device, frame, completedFrame);
    areaSize = 0;
    std::memset(stageOffsets, 0, sizeof(stageOffsets));
}

void MetalConstantBufferRing::BeginArea()
{
    usedBytes += areaSize;
    areaSize = 0;
    std::memset(stageOffsets, 0, sizeof(stageOffsets));
}

void MetalConstantBufferRing::ReserveStage(int stage, int32_t size)
{
    stageOffsets[stage] = areaSize;
    areaSize = RoundUpToArea(areaSize + size);
}

void MetalConstantBufferRing::FinishLayout(mtl::Device& device, int32_t frame)
{
    areaSize = RoundUpToArea(areaSize);
    // An area never splits across buffers: the rest of this one is left unused.
    if (usedBytes + areaSize > kBufferSize)
        StartBuffer(device, frame, frame - 1);
}

void MetalConstantBufferRing::CloseArea(mtl::Device& device, int32_t frame)
{
    if (areaSize <= 0)
        return;
    uint8_t* const area = contents + usedBytes;
    usedBytes += areaSize;
    if (usedBytes + areaSize > kBufferSize)
    {
        // The overflowing area moves to a fresh buffer with its contents; the old one stays
        // alive until the copy is done and then as long as the command buffer holds it.
        const mtl::BufferRef previous = buffers[currentIndex];
        StartBuffer(device, frame, frame - 1);
        std::memcpy(contents, area, size_t(areaSize));
        return;
    }
    std::memmove(contents + usedBytes, area, size_t(areaSize));
}

void MetalConstantBufferRing::Release()
{
    for (mtl::BufferRef& buffer : buffers)
        buffer.reset();
    contents = nullptr;
}

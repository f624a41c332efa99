#pragma once

#include "Platform/MetalFake/MetalTypes.h"

#include <cstdint>

// The uniform values of a frame: four 512 KiB shared buffers used in turn, one per host frame.
// Every draw gets its own area in the current buffer, laid out per stage at multiples of 256
// bytes, and the area is carried forward to the next draw so a draw writes only what changed.
// A buffer the GPU may still read is replaced, never waited for. Main thread only.
class MetalConstantBufferRing
{
public:
    static constexpr int32_t kBufferSize = 0x80000;
    static constexpr int kBufferCount = 4;
    static constexpr int32_t kAreaAlignment = 256;

    // Starts buffer `currentIndex`: reused only when the GPU completed its last frame.
    void StartBuffer(mtl::Device& device, int32_t frame, int32_t completedFrame);
    // Once per host frame.
    void Advance(mtl::Device& device, int32_t frame, int32_t completedFrame);
    void BeginArea();
    void ReserveStage(int stage, int32_t size);
    void FinishLayout(mtl::Device& device, int32_t frame);
    // Where a stage's constants of the current area start in CPU memory.
    uint8_t* StageData(int stage) const { return contents + usedBytes + stageOffsets[stage]; }
    size_t StageOffset(int stage) const { return size_t(usedBytes + stageOffsets[stage]); }
    const mtl::BufferRef& CurrentBuffer() const { return buffers[currentIndex]; }
    // After a draw's bindings: the next area starts with this area's values.
    void CloseArea(mtl::Device& device, int32_t frame);
    void Release();

    int32_t usedBytes = 0;
    int32_t stageOffsets[6] = {};
    int32_t areaSize = 0;
    mtl::BufferRef buffers[kBufferCount];
    uint8_t* contents = nullptr;
    int32_t currentIndex = 0;
    int32_t bufferFrame[kBufferCount] = {};
};

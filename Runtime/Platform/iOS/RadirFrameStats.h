#pragma once

#include <cstdint>

// What a present reports to the host: the graphics device's frame counters and rendering
// statistics. All zero while no graphics device exists.
struct RadirFrameStats
{
    uint64_t mainThreadCpuTime;
    uint64_t mainThreadActiveTime;
    uint64_t mainThreadWaitTime;
    uint64_t renderThreadCpuTime;
    uint64_t renderThreadActiveTime;
    uint64_t renderThreadWaitTime;
    uint64_t gpuTime;
    uint64_t frameStartTime;
    uint64_t presentTime;
    int32_t drawCalls;
    int32_t batches;
    uint64_t triangles;
    int32_t renderTextureChanges;
    int32_t setPassCalls;
    int32_t shadowCasters;
    uint64_t vertices;
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t screenBytes;
    int32_t renderTextureCount;
    int32_t renderTextureBytes;
    int32_t usedTextureCount;
    int32_t usedTextureBytes;
    int32_t vboCount;
};

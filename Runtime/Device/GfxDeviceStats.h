#pragma once

#include <cstddef>
#include <cstdint>

// What a frame costs the device. The player loop resets the per-frame counters once per frame,
// the back ends and the render code add to them, the presenting device reports them. Updated on
// the thread that runs the device; nothing is atomic.
class GfxDeviceStats
{
public:
    GfxDeviceStats() = default;
    virtual void SetScreenParams(
        int width, int height, int backBufferBytes, int frontBufferBytes, int depthBytes, int samples);
    virtual ~GfxDeviceStats() = default;

    // Clears the per-frame counters; leaves the screen values, renderTextureBytes and timing.
    void Reset();
    // The per-frame counters, the further values and both frame times.
    void CopyFrom(const GfxDeviceStats& other);
    void ResetClientCounters();
    // One upload of `bytes` into an index buffer (or else a vertex buffer).
    void AddBufferUpload(bool indexBuffer, size_t bytes);
    void BeginFrameStats();
    void EndFrameStats();
    void EndRenderThreadFrameStats();

    int32_t renderTargetChanges = 0;
    int32_t vertexBufferUploads = 0;
    int32_t vertexBufferUploadBytes = 0;
    int32_t indexBufferUploads = 0;
    int32_t indexBufferUploadBytes = 0;
    int32_t batches = 0; // DrawBuffers calls
    int32_t drawCalls = 0; // per draw range
    int32_t triangles = 0;
    int32_t primitives = 0;
    int32_t vertices = 0;
    int32_t dynamicBatchStats[4] = {}; // batches, objects, primitives, vertices
    int32_t staticBatchStats[4] = {};
    int32_t setPassCalls = 0;
    int32_t skinnedMeshes = 0; // skinned on the device
    int32_t skinnedVertices = 0;
    int32_t shadowCasters = 0; // caster parts drawn into shadow maps
    int32_t grabs = 0; // render-texture grabs of the bound target
    int64_t dynamicBatchingTime = 0; // system clock ticks
    // Further per-frame values no device operation writes; the 64-bit counters reach the frame
    // report.
    int64_t furtherCounter0 = 0;
    int64_t furtherValue = 0;
    int32_t furtherInt0 = 0;
    int32_t furtherInt1 = 0; // kept by Reset
    int64_t furtherCounter1 = 0;
    int64_t furtherCounter2 = 0;
    int32_t screenWidth = 64;
    int32_t screenHeight = 64;
    int32_t frontBufferBytes = 4;
    int32_t backBufferBytes = 4;
    int32_t depthBufferBytes = 4;
    int32_t screenSamples = 0;
    int32_t screenBytes = 64 * 64 * (4 + 1 * (4 + 4));
    int64_t renderTextureBytes = 0; // kept by the render-texture code
    uint8_t furtherBlock[64] = {};
    double frameTimeStart = 0;
    float frameTime = 0; // seconds between BeginFrameStats and EndFrameStats, accumulated
    float renderThreadTime = 0;
    bool timing = false;

private:
    void CopyCounters(const GfxDeviceStats& other);
};

// The frame report the presenting device hands to the host.
struct RadirFrameStats
{
    uint64_t phaseTimes[7];
    uint64_t furtherCounters[2];
    int32_t timingValue;
    int32_t batches;
    uint64_t dynamicBatchingTime;
    int32_t drawCalls;
    int32_t triangles;
    int32_t vertices;
    uint64_t firstFurtherCounter;
    int32_t dynamicBatchStats[4];
    int32_t staticBatchStats[4];
};

// The frame report of the device's counters for the frame, with the player loop's phase times
// as they stand.
RadirFrameStats MakeFrameReport(const GfxDeviceStats& frame);

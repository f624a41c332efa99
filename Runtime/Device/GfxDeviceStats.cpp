/*
 * Keeps one running tally of a frame's device work and turns it into the report for the host.
 * Callers add to the counters during a frame, Reset clears most of them for the next one, and
 * MakeFrameReport reads them together with the player loop's phase times. The two end-of-frame
 * methods measure from the one start time that BeginFrameStats stores, so it has to run before
 * either of them. Screen sizes form a separate group that survives Reset and the copies.
 */
#include "Runtime/Device/GfxDeviceStats.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/Player/PlayerLoop.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void GfxDeviceStats::SetScreenParams(int width, int height, int backBytes, int frontBytes, int depthBytes, int samples)
{
    screenWidth = width;
    screenHeight = height;
    // A negative size means unknown: the size from an earlier call stays and still enters the
    // total below.
    if (frontBytes >= 0)
        frontBufferBytes = frontBytes;
    if (backBytes >= 0)
        backBufferBytes = backBytes;
    if (depthBytes >= 0)
        depthBufferBytes = depthBytes;
    // A negative sample count likewise falls back to the stored one, while zero is stored as given
    // and counted as one below.
    if (samples < 0)
        samples = screenSamples;
    else
        screenSamples = samples;
    // The front buffer holds one sample per pixel, back and depth buffers hold one per sample.
    // With 64 x 64 pixels, 4 bytes each and 4 samples this gives 4096 * (4 + 4 * 8) = 147456.
    screenBytes = height * width * (frontBufferBytes + std::max(1, samples) * (backBufferBytes + depthBufferBytes));
}

void GfxDeviceStats::Reset()
{
    renderTargetChanges = 0;
    vertexBufferUploads = vertexBufferUploadBytes = 0;
    indexBufferUploads = indexBufferUploadBytes = 0;
    batches = drawCalls = triangles = primitives = vertices = 0;
    std::fill(std::begin(dynamicBatchStats), std::end(dynamicBatchStats), 0);
    std::fill(std::begin(staticBatchStats), std::end(staticBatchStats), 0);
    setPassCalls = 0;
    skinnedMeshes = skinnedVertices = shadowCasters = grabs = 0;
    dynamicBatchingTime = 0;
    furtherCounter0 = furtherValue = 0;
    furtherInt0 = 0;
    furtherCounter1 = furtherCounter2 = 0;
    std::fill(std::begin(furtherBlock), std::end(furtherBlock), uint8_t(0));
}

// Unlike Reset, this also carries furtherInt1 over. Screen values, renderTextureBytes,
// frameTimeStart and the timing flag stay those of the destination.
void GfxDeviceStats::CopyCounters(const GfxDeviceStats& other)
{
    renderTargetChanges = other.renderTargetChanges;
    vertexBufferUploads = other.vertexBufferUploads;
    vertexBufferUploadBytes = other.vertexBufferUploadBytes;
    indexBufferUploads = other.indexBufferUploads;
    indexBufferUploadBytes = other.indexBufferUploadBytes;
    batches = other.batches;
    drawCalls = other.drawCalls;
    triangles = other.triangles;
    primitives = other.primitives;
    vertices = other.vertices;
    std::copy(std::begin(other.dynamicBatchStats), std::end(other.dynamicBatchStats), dynamicBatchStats);
    std::copy(std::begin(other.staticBatchStats), std::end(other.staticBatchStats), staticBatchStats);
    setPassCalls = other.setPassCalls;
    skinnedMeshes = other.skinnedMeshes;
    skinnedVertices = other.skinnedVertices;
    shadowCasters = other.shadowCasters;
    grabs = other.grabs;
    dynamicBatchingTime = other.dynamicBatchingTime;
    furtherCounter0 = other.furtherCounter0;
    furtherValue = other.furtherValue;
    furtherInt0 = other.furtherInt0;
    furtherInt1 = other.furtherInt1;
    furtherCounter1 = other.furtherCounter1;
    furtherCounter2 = other.furtherCounter2;
    std::memcpy(furtherBlock, other.furtherBlock, sizeof(furtherBlock));
}

void GfxDeviceStats::CopyFrom(const GfxDeviceStats& other)
{
    CopyCounters(other);
    frameTime = other.frameTime;
    renderThreadTime = other.renderThreadTime;
}

void GfxDeviceStats::ResetClientCounters()
{
    furtherInt0 = 0;
    furtherCounter1 = furtherCounter2 = 0;
    frameTime = 0;
}

// An upload of zero bytes still counts as one. Sizes are narrowed to 32 bits, so a frame's sum has
// to fit in int32_t.
void GfxDeviceStats::AddBufferUpload(bool indexBuffer, size_t bytes)
{
    if (indexBuffer)
    {
        indexBufferUploads += 1;
        indexBufferUploadBytes += int32_t(bytes);
    }
    else
    {
        vertexBufferUploads += 1;
        vertexBufferUploadBytes += int32_t(bytes);
    }
}

void GfxDeviceStats::BeginFrameStats()
{
    timing = true;
    frameTimeStart = GetMonotonicSeconds();
}

void GfxDeviceStats::EndFrameStats()
{
    timing = false;
    // Added rather than assigned, so two timed spans of 4 ms and 3 ms leave 0.007 until
    // ResetClientCounters clears it.
    frameTime += float(GetMonotonicSeconds() - frameTimeStart);
}

void GfxDeviceStats::EndRenderThreadFrameStats()
{
    timing = false;
    renderThreadTime += float(GetMonotonicSeconds() - frameTimeStart);
}

RadirFrameStats MakeFrameReport(const GfxDeviceStats& frame)
{
    RadirFrameStats stats = {};
    // The player loop's phase times of the frame being presented, as they stand.
    const FrameTimingStats& timing = GetFrameTimingStats();
    // The order here fixes the meaning of each phaseTimes slot, from fixed behaviour in slot 0 to
    // rendering in slot 6.
    const uint64_t phases[7] = {timing.fixedBehaviourTicks, timing.physicsTicks, timing.behaviourTicks,
        timing.coroutineTicks, timing.skinningTicks, timing.animationTicks, timing.renderTicks};
    std::copy(phases, phases + 7, stats.phaseTimes);
    stats.timingValue = timing.fixedStepCount;
    stats.furtherCounters[0] = uint64_t(frame.furtherCounter1);
    stats.furtherCounters[1] = uint64_t(frame.furtherCounter2);
    stats.batches = frame.batches;
    stats.dynamicBatchingTime = uint64_t(frame.dynamicBatchingTime);
    stats.drawCalls = frame.drawCalls;
    stats.triangles = frame.triangles;
    stats.vertices = frame.vertices;
    stats.firstFurtherCounter = uint64_t(frame.furtherCounter0);
    for (int i = 0; i < 4; ++i)
    {
        stats.dynamicBatchStats[i] = frame.dynamicBatchStats[i];
        stats.staticBatchStats[i] = frame.staticBatchStats[i];
    }
    return stats;
}

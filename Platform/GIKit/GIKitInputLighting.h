#pragma once

#include "Platform/GIKit/GIKitBlocks.h"
#include "Platform/GIKit/MultithreadCpuUpdateManager.h"

// What a system's input points receive, for inspection: a copy of the system's input lighting
// taken on the update thread, and per-point debug records read from it and the input workspace.
namespace Enlighten
{
// The input lighting of one system as of the copy. The stand-in's lighting is a rule of the
// system's id and the environment intensity (InputPointLighting), so the copy keeps only those.
struct InputLightingBuffer
{
    Geo::GeoGuid systemId;
    float intensity = 1.0f;
};

// Six words of debug data per input point.
struct InputWorkspaceDebugPoint
{
    float position[3];
    uint32_t flags;
    uint32_t index;
    uint32_t valid;
};

struct InputWorkspaceLitDebugPoint
{
    uint32_t flags;
    float colour[3];
};

// Parameters of CopyInputLightingBuffer: the system and where the copy's address goes (null when
// the kit holds no such system). The copy comes from the kit's allocator; free it with
// FreeInputLightingBuffer.
struct CopyInputLightingBufferInfo
{
    Geo::GeoGuid systemId;
    InputLightingBuffer** result = nullptr;
};

// A worker function (WorkerFunctionParameterCommand<CopyInputLightingBufferInfo>).
void CopyInputLightingBuffer(MultithreadCpuUpdateManager& worker, const CopyInputLightingBufferInfo& info);
void FreeInputLightingBuffer(InputLightingBuffer* buffer);

// Point `index` of `count`: intensity x (0.25 + 0.5 index / count, 0.5, id byte / 255).
void InputPointLighting(const Geo::GeoGuid& systemId, int32_t index, int32_t count, float intensity, float colour[3]);

// False for a missing workspace or buffer, or an index outside the workspace's points.
bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, int32_t index, InputWorkspaceDebugPoint* point);
bool GetInputWorkspaceLitDebugPoint(const InputWorkspace* workspace, const InputLightingBuffer* lighting, int32_t index,
    InputWorkspaceLitDebugPoint* point);
} // namespace Enlighten

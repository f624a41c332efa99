/*
 * Takes a snapshot of one system's lighting inputs on the update thread, then builds debug records
 * for input points without going back to the manager. The snapshot holds just the system id and
 * environment intensity, so a lit record recomputes its colour from these and the point's index.
 * Unlit records need the workspace alone.
 */
#include "Platform/GIKit/GIKitInputLighting.h"

#include "Platform/GIKit/GeoAllocator.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Enlighten
{
namespace
{
constexpr const char* kBufferDescription = "InputLightingBuffer";

bool HasPoint(const InputWorkspace* workspace, int32_t index)
{
    return workspace != nullptr && workspace->points != nullptr && index >= 0
        && uint32_t(index) < workspace->pointCount;
}

uint32_t PointFlags(const InputWorkspace& workspace, int32_t index)
{
    uint32_t flags = 0;
    // The flags word follows the three position floats, hence the 12 bytes; memcpy makes no demand
    // on the alignment of the raw block.
    std::memcpy(&flags, static_cast<const uint8_t*>(workspace.points) + size_t(index) * kInputPointBytes + 12, 4);
    return flags;
}
} // namespace

void CopyInputLightingBuffer(MultithreadCpuUpdateManager& worker, const CopyInputLightingBufferInfo& info)
{
    if (info.result == nullptr)
        return;
    *info.result = nullptr;
    // The lookup is just an existence check: for an unknown system the caller's pointer stays
    // null.
    if (worker.FindSystemOnUpdateThread(info.systemId) == nullptr)
        return;
    void* memory = Geo::GeoAlignedMalloc(sizeof(InputLightingBuffer), 16, kBufferDescription);
    if (memory == nullptr)
        return;
    auto* buffer = new (memory) InputLightingBuffer();
    buffer->systemId = info.systemId;
    buffer->intensity = worker.GetEnvironmentIntensityOnUpdateThread();
    *info.result = buffer;
}

void FreeInputLightingBuffer(InputLightingBuffer* buffer)
{
    Geo::GeoAlignedFree(buffer, kBufferDescription);
}

void InputPointLighting(const Geo::GeoGuid& systemId, int32_t index, int32_t count, float intensity, float colour[3])
{
    // Red rises with the index: at intensity 2, point 2 of 4 gets 2 x (0.25 + 0.5 x 2 / 4) = 1.0.
    // Raising the count to at least 1 avoids a division by zero.
    colour[0] = intensity * (0.25f + 0.5f * float(index) / float(std::max(count, 1)));
    colour[1] = intensity * 0.5f;
    colour[2] = intensity * float(systemId.A & 0xFF) / 255.0f;
}

bool GetInputWorkspaceDebugPoint(const InputWorkspace* workspace, int32_t index, InputWorkspaceDebugPoint* point)
{
    if (!HasPoint(workspace, index) || point == nullptr)
        return false;
    std::memcpy(point->position, static_cast<const uint8_t*>(workspace->points) + size_t(index) * kInputPointBytes, 12);
    point->flags = PointFlags(*workspace, index);
    point->index = uint32_t(index);
    point->valid = 1;
    return true;
}

bool GetInputWorkspaceLitDebugPoint(const InputWorkspace* workspace, const InputLightingBuffer* lighting, int32_t index,
    InputWorkspaceLitDebugPoint* point)
{
    if (!HasPoint(workspace, index) || lighting == nullptr || point == nullptr)
        return false;
    point->flags = PointFlags(*workspace, index);
    InputPointLighting(lighting->systemId, index, int32_t(workspace->pointCount), lighting->intensity, point->colour);
    return true;
}
} // namespace Enlighten

#pragma once

#include "Platform/GIKit/GIKitBlocks.h"

#include <cstddef>

// Sizes and builders of the per-system workspaces the kit's albedo and emission updates use, and
// the size queries of the blocks. A builder constructs its workspace in caller memory of at least
// the calculated size (16-byte aligned) and answers null for a null block or memory.
namespace Enlighten
{
// Per cluster, after the header: 4 floats of albedo, 4 floats of dynamic emission and one byte
// telling whether the cluster's emission is dynamic (set through the material functions).
struct DynamicMaterialWorkspace
{
    uint32_t clusterCount;
    float* clusterAlbedo;
    float* clusterEmissive;
    uint8_t* clusterDynamic;
};

// Albedo and emissive buffers: 4 floats per input point, right after the header.
struct AlbedoBuffer
{
    uint32_t pointCount;
    float* values;
};

struct EmissiveBuffer
{
    uint32_t pointCount;
    float* values;
};

size_t CalcDynamicMaterialWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* materialData);
DynamicMaterialWorkspace* CreateDynamicMaterialWorkspace(
    const ClusterAlbedoWorkspaceMaterialData* materialData, void* memory);
size_t CalcAlbedoBufferSize(const InputWorkspace* inputWorkspace);
AlbedoBuffer* CreateAlbedoBuffer(const InputWorkspace* inputWorkspace, void* memory);
size_t CalcEmissiveBufferSize(const InputWorkspace* inputWorkspace);
EmissiveBuffer* CreateEmissiveBuffer(const InputWorkspace* inputWorkspace, void* memory);

// The system's output size, each side shifted right by `shift`. False without a core.
bool GetTextureSize(const RadSystemCore* core, int shift, int32_t& width, int32_t& height);
// -1 without a workspace.
int32_t GetNumberOfPointsInInputWorkspace(const InputWorkspace* inputWorkspace);
} // namespace Enlighten

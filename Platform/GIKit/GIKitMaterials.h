#pragma once

#include "Platform/GIKit/GIKitWorkspaces.h"
#include "Platform/GIKit/GeoTypes.h"

#include <cstddef>
#include <cstdint>

// The kit's albedo and emission inputs of a system: its albedo and emissive buffers built from
// the engine's rendered images, and emission set per instance without an image.
//
// Stand-in layout: input point i reads texel i mod (width x height) of an image (rows of `pitch`
// bytes, 4 bytes red, green, blue, alpha per texel) as byte / 255, alpha 1, and belongs to
// cluster i mod cluster count. A cluster belongs to the instance whose hash's first 32 bits equal
// its material id. Emission clamps to the fixed-point maximum; a cluster made dynamic keeps the
// colour set for it instead of its texels.
namespace Enlighten
{
struct MaterialTexture
{
    const void* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
};

// False on a null argument or an empty image.
bool InitialiseAlbedoBufferFromTexture(DynamicMaterialWorkspace* workspace,
    const ClusterAlbedoWorkspaceMaterialData* materialData, const MaterialTexture& texture, int32_t samples,
    AlbedoBuffer* buffer);
bool InitialiseEmissiveBufferFromTexture(DynamicMaterialWorkspace* workspace,
    const ClusterAlbedoWorkspaceMaterialData* materialData, const MaterialTexture& texture, int32_t samples,
    EmissiveBuffer* buffer, float fixedPointMaximum);

// Scratch memory the instance lookups below need (16-byte aligned); 0 without material data.
size_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* materialData);
// Marks the instance's clusters dynamic; all-ones mesh and material ids match any. False when
// no cluster belongs to the instance or an argument is null.
bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace,
    const ClusterAlbedoWorkspaceMaterialData* materialData, const Geo::GeoGuid& instance, const Geo::GeoGuid& mesh,
    const Geo::GeoGuid& material, void* lookupWorkspace);
// The linear colour (4 floats) of the instance's dynamic clusters; false as above or when none
// of them is dynamic.
bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace,
    const ClusterAlbedoWorkspaceMaterialData* materialData, const Geo::GeoGuid& instance, const Geo::GeoGuid& mesh,
    const Geo::GeoGuid& material, void* lookupWorkspace, const float* colour);

// Bring the buffers up to date with the dynamic clusters (emission); false on a null argument.
bool UpdateAlbedoBuffer(
    DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData, AlbedoBuffer* buffer);
bool UpdateEmissiveBuffer(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
    EmissiveBuffer* buffer);
} // namespace Enlighten

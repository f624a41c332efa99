/*
 * Fills a system's per-point albedo and emission from images and lets chosen clusters replace
 * their image emission with a set colour. Dynamic state lives in the material workspace: clusters
 * are first marked dynamic, then given a colour, and the emissive buffer sees that colour when it
 * is next initialised or updated. Both instance functions share one cluster search, which needs
 * scratch memory from the caller. Points and clusters are paired by index modulo the cluster
 * count, so no table links them.
 */
#include "Platform/GIKit/GIKitMaterials.h"

#include <algorithm>
#include <cstring>

namespace Enlighten
{
namespace
{
bool ValidTexture(const MaterialTexture& texture)
{
    // The pitch may exceed the row's texel bytes, as padded rows do, but a shorter one would make
    // rows overlap.
    return texture.data != nullptr && texture.width > 0 && texture.height > 0 && texture.pitch >= texture.width * 4;
}

void SampleTexel(const MaterialTexture& texture, uint32_t point, float* out)
{
    const uint64_t texels = uint64_t(texture.width) * uint64_t(texture.height);
    // Points beyond the last texel wrap round. In a 4 x 2 image with pitch 20, point 13 becomes
    // index 5, which is row 1, column 1, at byte 20 + 4 = 24.
    const uint64_t index = point % texels;
    const uint8_t* texel = static_cast<const uint8_t*>(texture.data) + (index / texture.width) * texture.pitch
        + (index % texture.width) * 4;
    for (int channel = 0; channel < 3; ++channel)
        out[channel] = float(texel[channel]) / 255.0f;
    // The image's own alpha byte is ignored.
    out[3] = 1.0f;
}

void ApplyDynamicEmission(const DynamicMaterialWorkspace& workspace, EmissiveBuffer& buffer)
{
    // Without clusters the modulo below would divide by zero.
    if (workspace.clusterCount == 0)
        return;
    for (uint32_t point = 0; point < buffer.pointCount; ++point)
    {
        const uint32_t cluster = point % workspace.clusterCount;
        // With 3 clusters, point 7 takes its colour from cluster 1. Points of other clusters keep
        // the value already in the buffer. A cluster marked dynamic but not yet given a colour
        // writes the zeros its workspace was created with.
        if (workspace.clusterDynamic[cluster] != 0)
            std::memcpy(buffer.values + size_t(point) * 4, workspace.clusterEmissive + size_t(cluster) * 4, 16);
    }
}

bool MatchesAny(const Geo::GeoGuid& id)
{
    return id.A == ~uint64_t(0) && id.B == ~uint64_t(0);
}

// Calls `visit` for each cluster of the instance; answers how many there were.
template<class Visit>
int ForEachInstanceCluster(DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData,
    const Geo::GeoGuid& instance, const Geo::GeoGuid& mesh, const Geo::GeoGuid& material, void* lookupWorkspace,
    Visit visit)
{
    // The mesh and material ids are not searched for: unless both are all ones, the result is zero
    // clusters.
    if (workspace == nullptr || materialData == nullptr || lookupWorkspace == nullptr || !MatchesAny(mesh)
        || !MatchesAny(material))
        return 0;
    // The smaller count keeps the loop inside both the workspace's tables and the material list.
    const uint32_t count = std::min(workspace->clusterCount, materialData->clusterCount);
    // The lookup table: the clusters of the instance, found once.
    uint32_t* found = static_cast<uint32_t*>(lookupWorkspace);
    uint32_t matches = 0;
    for (uint32_t cluster = 0; cluster < count; ++cluster)
        if (materialData->clusterMaterials[cluster] == uint32_t(instance.A))
            found[matches++] = cluster;
    for (uint32_t i = 0; i < matches; ++i)
        visit(found[i]);
    return int(matches);
}
} // namespace

bool InitialiseAlbedoBufferFromTexture(DynamicMaterialWorkspace* workspace,
    const ClusterAlbedoWorkspaceMaterialData* materialData, const MaterialTexture& texture, int32_t samples,
    AlbedoBuffer* buffer)
{
    if (workspace == nullptr || materialData == nullptr || buffer == nullptr || samples < 1 || !ValidTexture(texture))
        return false;
    for (uint32_t point = 0; point < buffer->pointCount; ++point)
        SampleTexel(texture, point, buffer->values + size_t(point) * 4);
    return true;
}

bool InitialiseEmissiveBufferFromTexture(DynamicMaterialWorkspace* workspace,
    const ClusterAlbedoWorkspaceMaterialData* materialData, const MaterialTexture& texture, int32_t samples,
    EmissiveBuffer* buffer, float fixedPointMaximum)
{
    if (workspace == nullptr || materialData == nullptr || buffer == nullptr || samples < 1 || !ValidTexture(texture))
        return false;
    for (uint32_t point = 0; point < buffer->pointCount; ++point)
    {
        float* value = buffer->values + size_t(point) * 4;
        SampleTexel(texture, point, value);
        for (int channel = 0; channel < 3; ++channel)
            value[channel] = std::min(value[channel], fixedPointMaximum);
    }
    // This has to follow the sampling loop, which would otherwise overwrite the dynamic colours.
    // Coming after the clamp, those colours are not limited by the fixed-point maximum.
    ApplyDynamicEmission(*workspace, *buffer);
    return true;
}

size_t CalcMaterialGuidsLookupWorkspaceSize(const ClusterAlbedoWorkspaceMaterialData* materialData)
{
    // Room for one 32-bit index per cluster, the case where all of them match, rounded up to 16
    // bytes, plus 16: 5 clusters need 20, rounded to 32, so 48 in total.
    return materialData != nullptr ? 16 + ((size_t(materialData->clusterCount) * 4 + 15) & ~size_t(15)) : 0;
}

bool InitialiseMaterialEmissiveAsDynamic(DynamicMaterialWorkspace* workspace,
    const ClusterAlbedoWorkspaceMaterialData* materialData, const Geo::GeoGuid& instance, const Geo::GeoGuid& mesh,
    const Geo::GeoGuid& material, void* lookupWorkspace)
{
    // Marking leaves the stored colour alone, so repeating the call does no harm to a colour set
    // earlier.
    return ForEachInstanceCluster(workspace, materialData, instance, mesh, material, lookupWorkspace,
               [&](uint32_t cluster) { workspace->clusterDynamic[cluster] = 1; })
        > 0;
}

bool SetMaterialEmissiveColour(DynamicMaterialWorkspace* workspace,
    const ClusterAlbedoWorkspaceMaterialData* materialData, const Geo::GeoGuid& instance, const Geo::GeoGuid& mesh,
    const Geo::GeoGuid& material, void* lookupWorkspace, const float* colour)
{
    if (colour == nullptr)
        return false;
    int dynamic = 0;
    ForEachInstanceCluster(workspace, materialData, instance, mesh, material, lookupWorkspace,
        [&](uint32_t cluster)
        {
            // Clusters not marked beforehand are passed over and do not count towards success.
            if (workspace->clusterDynamic[cluster] == 0)
                return;
            std::memcpy(workspace->clusterEmissive + size_t(cluster) * 4, colour, 16);
            ++dynamic;
        });
    return dynamic > 0;
}

bool UpdateAlbedoBuffer(
    DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData, AlbedoBuffer* buffer)
{
    // Albedo has no dynamic part in the stand-in.
    return workspace != nullptr && materialData != nullptr && buffer != nullptr;
}

bool UpdateEmissiveBuffer(
    DynamicMaterialWorkspace* workspace, const ClusterAlbedoWorkspaceMaterialData* materialData, EmissiveBuffer* buffer)
{
    if (workspace == nullptr || materialData == nullptr || buffer == nullptr)
        return false;
    // This overwrites points in place and does not restore image values; those come back only by
    // initialising from the texture again.
    ApplyDynamicEmission(*workspace, *buffer);
    return true;
}
} // namespace Enlighten

/*
 * Manages the memory of one radiosity system: its precomputed blocks, and the albedo and emissive
 * workspaces derived from them. The workspaces are made on first use, when a getter finds its
 * pointer null and calls CreateAlbedoWorkspaces, which needs the system, material data and input
 * workspace to be present. A null pointer therefore means not made yet, and the release functions
 * restore that state.
 */
#include "Runtime/GlobalIllumination/RadiosityData.h"

#include "Platform/GIKit/GIKitBlockReaders.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/GlobalIllumination/GIBlockReaders.h"

#include <cstring>

namespace
{
template<class Workspace, class Source>
Workspace* CreateWorkspace(
    const Source* source, size_t size, const char* description, Workspace* (*create)(const Source*, void*))
{
    // The kit builds the workspace inside memory supplied here. ReleaseAlbedoWorkspaces later
    // frees the workspace pointer itself, so create has to return the address it was given.
    void* memory = Geo::GeoAlignedMalloc(size, 16, description);
    if (memory == nullptr)
        return nullptr;
    Workspace* workspace = create(source, memory);
    // Without a workspace nobody would hold the block, so it is freed here and the caller sees one
    // kind of failure, null.
    if (workspace == nullptr)
        Geo::GeoAlignedFree(memory, description);
    return workspace;
}

uint8_t* CreateImage(int32_t width, int32_t height)
{
    // Negative sizes count as 0, and widening to size_t before multiplying keeps the product out
    // of 32-bit signed arithmetic. A 64 x 32 image takes 64 * 32 * 4 = 8192 bytes.
    const size_t bytes = size_t(width > 0 ? width : 0) * size_t(height > 0 ? height : 0) * 4;
    void* image = Geo::GeoAlignedMalloc(bytes, 16, "width*height*4 16");
    if (image != nullptr)
        std::memset(image, 0, bytes);
    return static_cast<uint8_t*>(image);
}
} // namespace

void RadiosityData::Release()
{
    Enlighten::FreeInputWorkspace(inputWorkspace);
    Enlighten::FreePrecomputedVisibilityData(visibilityData);
    Enlighten::FreeRadSystemCore(system);
    Enlighten::FreeClusterAlbedoWorkspaceMaterialData(materialData);
    DestroyRGBXTexture(rgbxTexture);
    DestroyEcmData(ecmData);
    inputWorkspace = nullptr;
    visibilityData = nullptr;
    system = nullptr;
    materialData = nullptr;
    rgbxTexture = nullptr;
    ecmData = nullptr;
    // The workspaces were built from the blocks just freed, so they cannot outlive them; a later
    // getter call returns null until new blocks are set.
    ReleaseAlbedoWorkspaces();
}

void RadiosityData::ReleaseAlbedoWorkspaces()
{
    // The description strings repeat those used when the memory was allocated; change them in
    // pairs.
    Geo::GeoAlignedFree(dynamicMaterialWorkspace, "dynamicMaterialWorkspaceSize 16");
    Geo::GeoAlignedFree(albedoBuffer, "albedoBuffersSize 16");
    Geo::GeoAlignedFree(emissiveBuffer, "emissiveBuffersSize 16");
    Geo::GeoAlignedFree(albedoTextureData, "width*height*4 16");
    Geo::GeoAlignedFree(emissiveTextureData, "width*height*4 16");
    dynamicMaterialWorkspace = nullptr;
    albedoBuffer = nullptr;
    emissiveBuffer = nullptr;
    albedoTextureData = nullptr;
    emissiveTextureData = nullptr;
}

bool RadiosityData::CreateAlbedoWorkspaces()
{
    if (system == nullptr || materialData == nullptr || inputWorkspace == nullptr)
        return false;
    // The three workspaces are made only where missing, so after a partial failure another call
    // keeps what succeeded and retries the rest.
    if (dynamicMaterialWorkspace == nullptr)
        dynamicMaterialWorkspace
            = CreateWorkspace(materialData, Enlighten::CalcDynamicMaterialWorkspaceSize(materialData),
                "dynamicMaterialWorkspaceSize 16", &Enlighten::CreateDynamicMaterialWorkspace);
    if (albedoBuffer == nullptr)
        albedoBuffer = CreateWorkspace(inputWorkspace, Enlighten::CalcAlbedoBufferSize(inputWorkspace),
            "albedoBuffersSize 16", &Enlighten::CreateAlbedoBuffer);
    if (emissiveBuffer == nullptr)
        emissiveBuffer = CreateWorkspace(inputWorkspace, Enlighten::CalcEmissiveBufferSize(inputWorkspace),
            "emissiveBuffersSize 16", &Enlighten::CreateEmissiveBuffer);
    int32_t width = 0;
    int32_t height = 0;
    Enlighten::GetTextureSize(system, 1, width, height);
    // Unlike the workspaces, both images are replaced on every call that gets this far. Their
    // earlier contents are lost, and pointers handed out by the two texture getters become
    // invalid.
    Geo::GeoAlignedFree(albedoTextureData, "width*height*4 16");
    Geo::GeoAlignedFree(emissiveTextureData, "width*height*4 16");
    albedoTextureData = CreateImage(width, height);
    emissiveTextureData = CreateImage(width, height);
    return dynamicMaterialWorkspace != nullptr && albedoBuffer != nullptr && emissiveBuffer != nullptr
        && albedoTextureData != nullptr && emissiveTextureData != nullptr;
}

uint8_t* RadiosityData::GetAlbedoTextureData()
{
    // The result of the creation call is ignored on purpose of this pointer alone: it may have
    // succeeded even if another workspace failed. Null is still possible, so callers must check.
    if (albedoTextureData == nullptr)
        CreateAlbedoWorkspaces();
    return albedoTextureData;
}

uint8_t* RadiosityData::GetEmissiveTextureData()
{
    if (emissiveTextureData == nullptr)
        CreateAlbedoWorkspaces();
    return emissiveTextureData;
}

Enlighten::AlbedoBuffer* RadiosityData::GetAlbedoBuffer()
{
    // Creating a missing buffer here also renews both images, so fetch the buffers before holding
    // on to image pointers.
    if (albedoBuffer == nullptr)
        CreateAlbedoWorkspaces();
    return albedoBuffer;
}

Enlighten::EmissiveBuffer* RadiosityData::GetEmissiveBuffer()
{
    if (emissiveBuffer == nullptr)
        CreateAlbedoWorkspaces();
    return emissiveBuffer;
}

Enlighten::DynamicMaterialWorkspace* RadiosityData::GetDynamicMaterialWorkspace()
{
    if (dynamicMaterialWorkspace == nullptr)
        CreateAlbedoWorkspaces();
    return dynamicMaterialWorkspace;
}

bool RadiosityData::GetAlbedoTextureSize(int32_t& width, int32_t& height) const
{
    // This is the same query that sizes the images in CreateAlbedoWorkspaces, so the result
    // matches their dimensions while the system stays the same.
    return Enlighten::GetTextureSize(system, 1, width, height);
}

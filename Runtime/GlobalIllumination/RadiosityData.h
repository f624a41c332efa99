#pragma once

#include "Platform/GIKit/GIKitBlocks.h"
#include "Platform/GIKit/GIKitWorkspaces.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Runtime/GlobalIllumination/GIPrecomputedBlocks.h"

// Everything loaded or made for one system hash: its precomputed blocks and, from its first
// albedo or emission update on, the workspaces and the two rendered images. Every field starts
// null and is filled by its own loader or creator.
struct RadiosityData
{
    Enlighten::InputWorkspace* inputWorkspace = nullptr;
    Enlighten::PrecomputedVisibilityData* visibilityData = nullptr;
    Enlighten::RadSystemCore* system = nullptr;
    Enlighten::ClusterAlbedoWorkspaceMaterialData* materialData = nullptr;
    Geo::GeoRGBXTexture* rgbxTexture = nullptr;
    EcmData* ecmData = nullptr;
    uint8_t* albedoTextureData = nullptr;
    uint8_t* emissiveTextureData = nullptr;
    Enlighten::DynamicMaterialWorkspace* dynamicMaterialWorkspace = nullptr;
    Enlighten::AlbedoBuffer* albedoBuffer = nullptr;
    Enlighten::EmissiveBuffer* emissiveBuffer = nullptr;

    // Frees every block and workspace; every field is null afterwards.
    void Release();
    void ReleaseAlbedoWorkspaces();
    // Needs the core, the material data and the input workspace; true when all five workspaces
    // and images exist afterwards (those made before a failure stay).
    bool CreateAlbedoWorkspaces();

    uint8_t* GetAlbedoTextureData();
    uint8_t* GetEmissiveTextureData();
    Enlighten::AlbedoBuffer* GetAlbedoBuffer();
    Enlighten::EmissiveBuffer* GetEmissiveBuffer();
    Enlighten::DynamicMaterialWorkspace* GetDynamicMaterialWorkspace();
    // Without creating them.
    uint8_t* PeekAlbedoTextureData() const { return albedoTextureData; }
    uint8_t* PeekEmissiveTextureData() const { return emissiveTextureData; }

    // Half the core's output size; false without a core.
    bool GetAlbedoTextureSize(int32_t& width, int32_t& height) const;
};

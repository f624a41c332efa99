#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <cstdint>
#include <type_traits>

// Reads a basic field only when the stored layout has it; false (value untouched) when it has
// not. Only the version-tolerant reader can tell, so only upgrade paths ask.
template<class T> bool ReadStoredFieldIfPresent(TypeTreeReadTransfer& transfer, T& value, const char* name)
{
    StoredValueConverter converter = nullptr;
    const int found = transfer.BeginTransfer(name, BasicTypeName<T>(), &converter, false);
    if (found == kNotFound)
        return false;
    const bool read = found > 0 || converter != nullptr;
    if (found > 0)
        value = transfer.ReadStoredValue<T>();
    else if (converter != nullptr)
        converter(&value, transfer);
    transfer.EndTransfer();
    return read;
}

// One quality level: the rendering trade-offs the other subsystems read from the current level.
// The member initialisers are the values of a newly constructed level ("Fastest").
struct QualitySetting
{
    static constexpr int kClassVersion = 2;
    static constexpr TransferMetaFlags kMetaLevelField = 0x800;

    CoreString name {"Fastest"};
    int32_t pixelLightCount = 0;
    int32_t shadows = 0; // 0..2
    int32_t shadowResolution = 0; // 0..3
    int32_t shadowProjection = 1; // 0..1
    int32_t shadowCascades = 1; // 1, 2 or 4
    float shadowDistance = 15.0f;
    float shadowNearPlaneOffset = 2.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split {0.06666667f, 0.2f, 0.46666667f};
    int32_t blendWeights = 1; // 1, 2 or 4
    int32_t textureQuality = 1; // top mip levels skipped on upload, 0..10
    int32_t anisotropicTextures = 0; // 0 off, 1 per texture, 2 forced on
    int32_t antiAliasing = 0; // 0, 2, 4 or 8 samples
    // Kept and clamped with the level; frame pacing does not read it.
    int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0; // 0..7
    int32_t particleRaycastBudget = 4;
    int32_t asyncUploadTimeSlice = 2;
    int32_t asyncUploadBufferSize = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    // Brings every field into its range (QualitySettings::CheckConsistency).
    void Clamp();
};


template<class TransferFunction> void QualitySetting::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kField = kMetaLevelField;
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(name, "name", kField);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kField);
    transfer.Transfer(shadows, "shadows", kField);
    transfer.Transfer(shadowResolution, "shadowResolution", kField);
    transfer.Transfer(shadowProjection, "shadowProjection", kField);
    transfer.Transfer(shadowCascades, "shadowCascades", kField);
    transfer.Transfer(shadowDistance, "shadowDistance", kField);
    transfer.Transfer(shadowNearPlaneOffset, "shadowNearPlaneOffset", kField);
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split", kField);
    Vector3fTransferProxy splits {shadowCascade4Split};
    transfer.Transfer(splits, "shadowCascade4Split", kField | 0x200000);
    transfer.Transfer(blendWeights, "blendWeights", kField);
    transfer.Transfer(textureQuality, "textureQuality", kField);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kField);
    transfer.Transfer(antiAliasing, "antiAliasing", kField);
    transfer.Transfer(softParticles, "softParticles", kField);
    transfer.Transfer(softVegetation, "softVegetation", kField | kMetaHideInEditor);
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes", kField);
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition", kField);
    transfer.Align();
    // Stored after the four flags, unlike its place in memory.
    transfer.Transfer(vSyncCount, "vSyncCount", kField);
    transfer.Transfer(lodBias, "lodBias", kField);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kField);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kField);
    transfer.Transfer(asyncUploadTimeSlice, "asyncUploadTimeSlice", kField);
    transfer.Transfer(asyncUploadBufferSize, "asyncUploadBufferSize", kField);

    if constexpr (std::is_same_v<TransferFunction, TypeTreeReadTransfer>)
    {
        // Version 1 kept a single vertical-sync switch.
        bool syncToVBL = false;
        if (transfer.IsStoredVersionAtMost(1) && ReadStoredFieldIfPresent(transfer, syncToVBL, "syncToVBL"))
            vSyncCount = syncToVBL ? 1 : 0;
    }
}

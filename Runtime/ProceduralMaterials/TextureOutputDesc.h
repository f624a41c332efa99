#pragma once

#include <cstdint>

// Upload states of a procedural texture (2 is not used).
enum ProceduralTextureUploadState : int32_t
{
    kNotUploaded = 0,
    kPlaceholderUploaded = 1,
    kBakedDataUploaded = 3,
    kGeneratedUploaded = 4,
};

// One texture output of a procedural material; the texture embeds one and the material's data
// keeps a list of them.
struct TextureOutputDesc
{
    static constexpr int32_t kFlagHasDeviceTexture = 0x2;
    static constexpr int32_t kFlagRepointProperties = 0x4;

    int32_t textureInstanceID = 0;
    int32_t type = 0;
    int32_t outputFlags = 0;
    int32_t alphaSource = 0;
    int32_t linkedUID = 0;
    int32_t engineFormat = 0;
    int32_t format = 0;
    bool alphaSourceIsGrayscale = true;
    bool alphaSourceIsInverted = false;
    int32_t mipmaps = 0;
    uint64_t substanceTextureUID = 0;
    uint64_t alphaSourceUID = 0;
    int32_t uploadState = kNotUploaded;
    bool hasData = false;
    int32_t usageMode = 0;

    // The output's UID inside its package: the high half of the 64-bit UID.
    uint32_t GetPackageUID() const { return static_cast<uint32_t>(substanceTextureUID >> 32); }
};

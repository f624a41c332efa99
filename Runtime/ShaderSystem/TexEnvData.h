#pragma once

#include <cstdint>

// Texture dimensions as texture properties record them.
enum TextureDimension : int32_t
{
    kTexDimNone = 0,
    kTexDim1D = 1,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
};

const char* GetTextureDimensionName(int32_t dimension);

// Reports a texture of `assigned` dimension given to a property declared `declared` (any
// accepts every dimension; taking nothing away is never reported); the caller assigns anyway.
void CheckTextureDimension(int32_t declared, int32_t assigned, int32_t textureID, int32_t propertyName);

// The value of a texture property: seven int32 in this order. The three companion offsets point
// at vectors of the same sheet ("_ST", "_TexelSize", "_HDR"), -1 until created.
struct TexEnvData
{
    int32_t textureID = 0; // device texture id, 0 none
    int32_t dimension = kTexDimNone; // of the assigned texture
    int32_t declaredDimension = kTexDimAny; // what the shader declares
    int32_t defaultTextureName = -1; // FastPropertyName of the shader's default texture
    int32_t scaleOffsetIndex = -1;
    int32_t texelSizeIndex = -1;
    int32_t hdrIndex = -1;

    // Stores the texture; a dimension that contradicts the declared one is reported with the
    // property's name and stays assigned.
    void SetTexture(int32_t newTextureID, int32_t newDimension, int32_t propertyName);
};

static_assert(sizeof(TexEnvData) == 28, "flattened sheets and the device's built-in slots rely on it");

#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"

#include <cstdint>

// A built-in texture slot: the texture binding record of the material system.
struct TextureBinding
{
    int32_t textureID = 0;
    int32_t dimension = 0;
    int32_t declaredDimension = 5; // any
    int32_t texelSizeIndex = -1;
};
static_assert(sizeof(TextureBinding) == 16);

// Where a GPU program takes one per-draw matrix; parameter index -1 = not used.
struct BuiltinMatrixBinding
{
    int32_t parameterIndex = -1;
    int16_t rows = 0;
    int16_t columns = 0;
    int32_t constantBufferKey = 0;
};
static_assert(sizeof(BuiltinMatrixBinding) == 12, "part of every program's parameter set");

// The values shaders read that no material sets, indexed like the built-in name tables; the
// property-name registry's tagged ids address them. One block inside every device.
struct BuiltinShaderParams
{
    Vector4f vectors[kBuiltinVectorCount];
    Matrix4x4f matrices[kBuiltinMatrixCount];
    TextureBinding textures[kBuiltinTextureCount];

    BuiltinShaderParams() { Reset(); }
    // Everything zero but the light positions' x (1.0) and the texture slots' defaults.
    void Reset();
};

enum BuiltinVectorIndex : int
{
    kBuiltinVectorLightPosition0 = 8,
    kBuiltinVectorProjectionParams = 38,
    kBuiltinVectorLODFade = 60,
};

enum BuiltinMatrixIndex : int
{
    kBuiltinMatrixView = 0,
    kBuiltinMatrixProjection = 1,
    kBuiltinMatrixViewProjection = 2,
};

// Stores {index, rows, columns, key} in the binding of `name` when it is a per-draw matrix name
// and answers true; otherwise changes nothing and answers false.
bool SetBuiltinMatrixBinding(BuiltinMatrixBinding (&bindings)[kBuiltinPerDrawMatrixCount], const char* name, int index,
    int rows, int columns, int constantBufferKey);

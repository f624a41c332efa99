#pragma once

#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstdint>

class Texture;

// What a property sheet records of a texture it is given: device id, dimension, texel size
// (1/width, 1/height, width, height) and the decode values of its usage mode.
ShaderTextureInfo GetShaderTextureInfo(const Texture& texture);
// Sets a texture property of the sheet with scale (1, 1) and offset (0, 0): how the render loops
// and grab passes publish their intermediate textures.
void SetTextureUnitScaleOffset(ShaderPropertySheet& sheet, int32_t name, const Texture& texture);

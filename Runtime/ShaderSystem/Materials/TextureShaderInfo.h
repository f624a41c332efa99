#pragma once

#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

class Texture;

// What a property sheet records of a texture it is given: device id, dimension, texel size
// (1/width, 1/height, width, height) and the decode values of its usage mode.
ShaderTextureInfo GetShaderTextureInfo(const Texture& texture);

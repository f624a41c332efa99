#pragma once

#include "Runtime/CoreServices/Math/Vector4f.h"

// The vector shaders decode an encoded texture with (multiplier, exponent, offset, 0), from the
// texture's usage mode; linear is the stored colour space under linear rendering, else 0.
Vector4f GetTextureDecodeValues(int usageMode, int linear);
// The same for a texture scaled by an intensity (reflection textures).
Vector4f GetTextureDecodeValuesScaled(int usageMode, int linear, float intensity);

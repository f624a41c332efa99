#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Vector2f.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

class GfxDevice;
class VertexDeclaration;

// The vertex of halos and lens flares: a view-space position, a colour and one texture
// coordinate (channels position, colour and texture coordinate 0, mask 0x0D).
struct EffectVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(EffectVertex) == 24);

constexpr uint32_t kEffectVertexChannels = 0x0D;

// The declaration of that layout in one stream: the mesh layer's cached vertex format of the
// channel mask once it installed its function (a program always does), else the device's own of
// the same layout.
VertexDeclaration* GetEffectVertexDeclaration(GfxDevice& device);
using EffectVertexDeclarationFunction = VertexDeclaration* (*)(uint32_t channelMask);
void SetEffectVertexDeclarationFunction(EffectVertexDeclarationFunction function);

// The byte colour of a float colour, each channel clamped to 0..1, times 255, plus 0.5, truncated.
ColorRGBA32 EffectColorToBytes(float r, float g, float b, float a);
// In linear colour space the red, green and blue bytes converted from sRGB to linear.
ColorRGBA32 EffectColorForColorSpace(ColorRGBA32 color, bool linear);

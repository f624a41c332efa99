/*
 * Supplies the vertex declaration and the byte colours for EffectVertex. The layout built here,
 * the struct and the channel mask describe the same 24 bytes and must change together.
 */
#include "Runtime/Cameras/Effects/EffectVertex.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/VertexDeclaration.h"
#include "Runtime/ShaderSystem/ShaderColorSpace.h"

#include <algorithm>

namespace
{
// Main thread; set at program start-up.
EffectVertexDeclarationFunction gEffectVertexDeclaration = nullptr;
} // namespace

void SetEffectVertexDeclarationFunction(EffectVertexDeclarationFunction function)
{
    gEffectVertexDeclaration = function;
}

VertexDeclaration* GetEffectVertexDeclaration(GfxDevice& device)
{
    if (gEffectVertexDeclaration != nullptr)
        return gEffectVertexDeclaration(kEffectVertexChannels);
    VertexChannelsLayout layout;
    // Three position floats fill bytes 0 to 11, the colour bytes 12 to 15 and two texture floats
    // 16 to 23; slots 0, 2 and 3 are the bits of mask 0x0D.
    layout.channels[0] = ChannelInfo {0, 0, kVertexFormatFloat, 3};
    layout.channels[2] = ChannelInfo {0, 12, kVertexFormatUNorm8, 4};
    layout.channels[3] = ChannelInfo {0, 16, kVertexFormatFloat, 2};
    return device.GetVertexDeclaration(layout);
}

namespace
{
uint8_t EffectChannelByte(float value)
{
    // Adding 0.5 makes the truncation round to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives
    // 255.5, cut to 255.
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

ColorRGBA32 EffectColorToBytes(float r, float g, float b, float a)
{
    return ColorRGBA32(EffectChannelByte(r), EffectChannelByte(g), EffectChannelByte(b), EffectChannelByte(a));
}

ColorRGBA32 EffectColorForColorSpace(ColorRGBA32 color, bool linear)
{
    if (!linear)
        return color;
    // Byte 128 becomes about 0.216 in linear space and so byte 55. Alpha is coverage rather than
    // colour and passes through unchanged.
    auto toLinear = [](uint8_t value) { return EffectChannelByte(GammaToLinearSpace(float(value) / 255.0f)); };
    return ColorRGBA32(toLinear(color.r), toLinear(color.g), toLinear(color.b), color.a);
}

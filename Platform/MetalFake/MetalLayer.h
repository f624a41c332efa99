#pragma once

#include "Platform/MetalFake/MetalObjects.h"

#include <memory>

// The presentable layer of a Metal view and the drawables it hands out. A drawable's texture is a
// plain stand-in texture of the layer's drawable size and pixel format. Tests starve the layer
// (no drawable, or a drawable without a texture) through its switches.
namespace mtl
{
class Drawable
{
public:
    explicit Drawable(TextureRef drawableTexture)
        : m_Texture(std::move(drawableTexture))
    {
    }
    const TextureRef& texture() const { return m_Texture; }

private:
    TextureRef m_Texture;
};

class MetalLayer
{
public:
    // Null without a device, at a zero drawable size or when no drawable is left.
    DrawableRef nextDrawable();

    Device* device = nullptr;
    uint64_t pixelFormat = kPixelFormatBGRA8Unorm;
    bool framebufferOnly = true;
    bool presentsWithTransaction = true;
    bool drawsAsynchronously = false;
    float backgroundColor[4] = {0, 0, 0, 0};
    int drawableWidth = 0;
    int drawableHeight = 0;

    // How many more drawables the layer gives; negative: without limit.
    int drawablesLeft = -1;
    bool drawablesHaveTextures = true;
    int drawablesGiven = 0;
};
} // namespace mtl

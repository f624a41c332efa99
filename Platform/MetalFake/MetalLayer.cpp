/*
 * Gives out a drawable per call, backed by a texture made through the layer's device, and counts
 * it in drawablesGiven.
 */
#include "Platform/MetalFake/MetalLayer.h"

#include "Platform/MetalFake/MetalDevice.h"

namespace mtl
{
DrawableRef MetalLayer::nextDrawable()
{
    if (device == nullptr || drawableWidth < 1 || drawableHeight < 1 || drawablesLeft == 0)
        return nullptr;
    // A negative count means no limit and must stay as it is; 1 falls to 0, and the next call
    // returns null.
    if (drawablesLeft > 0)
        --drawablesLeft;
    ++drawablesGiven;
    if (!drawablesHaveTextures)
        return std::make_shared<Drawable>(nullptr);
    TextureDescriptor desc;
    desc.textureType = kTextureType2D;
    desc.pixelFormat = pixelFormat;
    desc.width = drawableWidth;
    desc.height = drawableHeight;
    TextureRef texture = device->newTextureWithDescriptor(desc);
    if (texture != nullptr)
        texture->label = "drawable";
    return std::make_shared<Drawable>(std::move(texture));
}
} // namespace mtl

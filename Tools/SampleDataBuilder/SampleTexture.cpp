#include "Tools/SampleDataBuilder/SampleTexture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/MeshRendering/Sprite.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Tools/SampleDataBuilder/SampleDataSession.h"

void SampleTexturePixel(int x, int y, uint8_t (&rgba)[4])
{
    rgba[0] = uint8_t(x * 16);
    rgba[1] = uint8_t(y * 16);
    rgba[2] = ((x / 4 + y / 4) % 2) != 0 ? 255 : 0;
    rgba[3] = 255;
}

Texture2D* CreateSampleTexture(SampleDataSession& session)
{
    Texture2D* texture = session.Create<Texture2D>();
    if (texture == nullptr
        || !texture->InitTexture(kSampleTextureSize, kSampleTextureSize, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    texture->SetName(kSampleTextureName);
    // Colour texels, stored sRGB-encoded: sampling decodes them where rendering is linear.
    texture->SetStoredColorSpaceNoDirty(1);
    // Exact texels: a pattern to compare after read-back.
    texture->GetSettings().m_FilterMode = 0;
    uint8_t* pixel = texture->GetTextureData()->GetPixels();
    for (int y = 0; y < kSampleTextureSize; ++y)
        for (int x = 0; x < kSampleTextureSize; ++x, pixel += 4)
        {
            uint8_t rgba[4];
            SampleTexturePixel(x, y, rgba);
            for (int c = 0; c < 4; ++c)
                pixel[c] = rgba[c];
        }
    return texture;
}

Sprite* CreateSampleSprite(SampleDataSession& session, Texture2D& texture)
{
    Sprite* sprite = session.Create<Sprite>();
    if (sprite == nullptr)
        return nullptr;
    sprite->SetName(kSampleSpriteName);
    sprite->CreateFromTexture(&texture, Rectf(0.0f, 0.0f, float(kSampleTextureSize), float(kSampleTextureSize)),
        Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), kSampleSpritePixelsPerUnit);
    return sprite;
}

namespace
{
// An RGBA32 texture of `width` x `height` texels, its texels from `texel` (x, y, rgba).
template<class Texel>
Texture2D* CreateFilledTexture(SampleDataSession& session, int width, int height, const char* name, Texel texel)
{
    Texture2D* texture = session.Create<Texture2D>();
    if (texture == nullptr || !texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    texture->SetName(name);
    uint8_t* pixel = texture->GetTextureData()->GetPixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += 4)
            texel(x, y, pixel);
    return texture;
}

// That texture and the sprite over it, one unit high, pivot in the middle.
template<class Texel>
Sprite* CreateRectSprite(
    SampleDataSession& session, int width, int height, const char* name, Texture2D*& texture, Texel texel)
{
    texture = CreateFilledTexture(session, width, height, name, texel);
    Sprite* sprite = texture != nullptr ? session.Create<Sprite>() : nullptr;
    if (sprite == nullptr)
        return nullptr;
    sprite->SetName(name);
    sprite->CreateFromTexture(
        texture, Rectf(0.0f, 0.0f, float(width), float(height)), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), float(height));
    return sprite;
}

template<class Texel>
Sprite* CreateSquareSprite(SampleDataSession& session, int size, const char* name, Texture2D*& texture, Texel texel)
{
    return CreateRectSprite(session, size, size, name, texture, texel);
}

// The alpha of a disc of `radius` texels around (cx, cy) at texel (x, y), fading over its rim's
// last texel.
uint8_t DiscAlpha(int x, int y, float cx, float cy, float radius)
{
    const float distance = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
    return uint8_t(std::lround(std::clamp(radius - distance, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Sprite* CreateSampleWhiteSprite(SampleDataSession& session, Texture2D*& texture)
{
    Sprite* sprite = CreateSquareSprite(session, 4, kSampleWhiteSpriteName, texture,
        [](int, int, uint8_t* rgba) { std::fill(rgba, rgba + 4, uint8_t(255)); });
    if (sprite != nullptr)
        texture->GetSettings().m_FilterMode = 0;
    return sprite;
}

Sprite* CreateSampleCircleSprite(SampleDataSession& session, Texture2D*& texture)
{
    constexpr int kSize = 64;
    constexpr float kRadius = kSize / 2.0f;
    return CreateSquareSprite(session, kSize, kSampleCircleSpriteName, texture,
        [](int x, int y, uint8_t* rgba)
        {
            rgba[0] = rgba[1] = rgba[2] = 255;
            rgba[3] = DiscAlpha(x, y, kRadius, kRadius, kRadius);
        });
}

Sprite* CreateSampleMedalSprite(SampleDataSession& session, int count, Texture2D*& texture)
{
    constexpr int kCell = kSampleMedalCellTexels;
    const std::string name = "Medals " + std::to_string(count);
    return CreateRectSprite(session, kCell * kSampleMedalSlots, kCell, name.c_str(), texture,
        [count](int x, int y, uint8_t* rgba)
        {
            const int cell = x / kCell;
            rgba[0] = rgba[1] = rgba[2] = 255;
            rgba[3] = cell < count ? DiscAlpha(x % kCell, y, kCell / 2.0f, kCell / 2.0f, kCell / 2.0f - 4.0f) : 0;
        });
}

Texture2D* CreateSampleRingTexture(SampleDataSession& session)
{
    constexpr int kSize = 64;
    constexpr float kCentre = kSize / 2.0f;
    // Two texels clear of the edges, which a sampler filtering at the border would otherwise
    // draw as straight cuts across the ring.
    constexpr float kRadius = kCentre - 2.0f;
    return CreateFilledTexture(session, kSize, kSize, "Ring",
        [](int x, int y, uint8_t* rgba)
        {
            rgba[0] = rgba[1] = rgba[2] = 255;
            rgba[3] = uint8_t(DiscAlpha(x, y, kCentre, kCentre, kRadius)
                - DiscAlpha(x, y, kCentre, kCentre, kRadius - kSampleRingTexels));
        });
}

Texture2D* CreateSampleVignetteTexture(SampleDataSession& session, float corner)
{
    constexpr int kSize = 64;
    constexpr float kCentre = kSize / 2.0f;
    // Clear out to 0.55 of the way to a corner, then rising smoothly to `corner` there.
    constexpr float kClear = 0.55f;
    Texture2D* texture = CreateFilledTexture(session, kSize, kSize, "Vignette",
        [corner](int x, int y, uint8_t* rgba)
        {
            const float reach = std::hypot(x + 0.5f - kCentre, y + 0.5f - kCentre) / std::hypot(kCentre, kCentre);
            const float t = std::clamp((reach - kClear) / (1.0f - kClear), 0.0f, 1.0f);
            rgba[0] = rgba[1] = rgba[2] = 0;
            rgba[3] = uint8_t(std::lround(std::clamp(corner, 0.0f, 1.0f) * t * t * (3.0f - 2.0f * t) * 255.0f));
        });
    // Stretched over the screen: the edges clamp, so no corner's darkness wraps to another.
    if (texture != nullptr)
        texture->GetSettings().m_WrapMode = 1;
    return texture;
}

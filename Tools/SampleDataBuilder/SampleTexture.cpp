#include "Tools/SampleDataBuilder/SampleTexture.h"

#include <algorithm>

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

Sprite* CreateSampleWhiteSprite(SampleDataSession& session, Texture2D*& texture)
{
    constexpr int kSize = 4;
    texture = session.Create<Texture2D>();
    Sprite* sprite = session.Create<Sprite>();
    if (texture == nullptr || sprite == nullptr
        || !texture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1, -1, nullptr))
        return nullptr;
    texture->SetName(kSampleWhiteSpriteName);
    texture->GetSettings().m_FilterMode = 0;
    uint8_t* pixels = texture->GetTextureData()->GetPixels();
    std::fill(pixels, pixels + kSize * kSize * 4, uint8_t(255));
    sprite->SetName(kSampleWhiteSpriteName);
    sprite->CreateFromTexture(
        texture, Rectf(0.0f, 0.0f, float(kSize), float(kSize)), Vector2f(0.5f, 0.5f), 0, 0, Vector4f(), float(kSize));
    return sprite;
}

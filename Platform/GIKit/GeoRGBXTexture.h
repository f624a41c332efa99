#pragma once

#include "Platform/GIKit/GeoTypes.h"

#include <cstdint>

namespace Geo
{
// A 32-bit-per-texel image the kit stores beside a system (its directionality data). Stored as
// int32 width, int32 height, then width x height texels of 4 bytes, row by row.
class GeoRGBXTexture : public NonCopyable
{
public:
    static constexpr int32_t kMaxSize = 8192;

    GeoRGBXTexture() = default;
    ~GeoRGBXTexture() { Release(); }

    // False for a damaged header, a failed allocation or a short read; the texture is then empty.
    bool Load(IGeoStream& stream);
    // Frees the texels; the texture is empty afterwards.
    void Release();

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    const uint32_t* GetTexels() const { return m_Texels; }

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    uint32_t* m_Texels = nullptr;
};
} // namespace Geo

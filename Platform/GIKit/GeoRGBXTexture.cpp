/*
 * Reads a size header and then the texels from a stream into one aligned block that the texture
 * owns until it is released or loaded again.
 */
#include "Platform/GIKit/GeoRGBXTexture.h"

#include "Platform/GIKit/GeoAllocator.h"

namespace Geo
{
bool GeoRGBXTexture::Load(IGeoStream& stream)
{
    Release();
    int32_t size[2] = {0, 0};
    if (stream.Read(size, 4, 2) != 2 || size[0] < 0 || size[1] < 0 || size[0] > kMaxSize || size[1] > kMaxSize)
        return false;
    // Multiplied in 64 bits; at the limit, 8192 x 8192 texels of 4 bytes take 268435456 bytes.
    const uint64_t texels = uint64_t(size[0]) * uint64_t(size[1]);
    if (texels != 0)
    {
        m_Texels = static_cast<uint32_t*>(GeoAlignedMalloc(texels * 4, 16, "GeoRGBXTexture"));
        if (m_Texels == nullptr || stream.Read(m_Texels, 4, texels) != texels || !stream.IsOk())
        {
            Release();
            return false;
        }
    }
    m_Width = size[0];
    m_Height = size[1];
    return true;
}

void GeoRGBXTexture::Release()
{
    GeoAlignedFree(m_Texels, "GeoRGBXTexture");
    m_Texels = nullptr;
    m_Width = 0;
    m_Height = 0;
}
} // namespace Geo

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Utilities/ThreadSharedObject.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/Image/TextureFormat.h"

#include <cstdint>

// The CPU pixels of a 2D texture or cubemap: image after image, each a mip chain, then padding.
// The device and the asynchronous uploader hold references; writers copy it first (copy-on-write).
class SharedTextureData : public ThreadSharedObject
{
public:
    // Allocation: 257 allocates and fills with 0xCD, 256 allocates only, 1 leaves the array empty.
    static SharedTextureData* Create(MemoryLabel pixelLabel, int32_t width, int32_t height, TextureFormat format,
        int32_t imageSize, int32_t imageCount, int32_t mipCount, int allocation);
    // A unique copy with the same bytes and sizes.
    SharedTextureData* Clone() const;
    void Release() { ThreadSharedObject::Release(kMemTexture); }

    uint8_t* GetPixels() { return m_Pixels.data(); }
    const uint8_t* GetPixels() const { return m_Pixels.data(); }
    size_t GetPixelBytes() const { return m_Pixels.size(); }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    TextureFormat GetFormat() const { return m_Format; }
    int32_t GetImageSize() const { return m_ImageSize; }
    int32_t GetImageCount() const { return m_ImageCount; }
    int32_t GetMipCount() const { return m_MipCount; }

    int32_t GetLevelWidth(int level) const { return m_Width >> level > 1 ? m_Width >> level : 1; }
    int32_t GetLevelHeight(int level) const { return m_Height >> level > 1 ? m_Height >> level : 1; }
    // Start of a level of an image; null when the array does not hold it.
    uint8_t* GetLevelData(int image, int level) const;
    // Bytes from the start of a level to the end of its image.
    size_t GetLevelBytesInImage(int image, int level) const;
    // A view of an uncompressed level; false for an empty array, a compressed or unknown format.
    bool GetImageReference(int image, int level, ImageReference& view) const;

private:
    SharedTextureData(MemoryLabel pixelLabel, int32_t width, int32_t height, TextureFormat format, int32_t imageSize,
        int32_t imageCount, int32_t mipCount);
    ~SharedTextureData() override = default;

    dynamic_array<uint8_t> m_Pixels;
    int32_t m_Width;
    int32_t m_Height;
    TextureFormat m_Format;
    int32_t m_ImageSize;
    int32_t m_ImageCount;
    int32_t m_MipCount;
};

// One spare pixel after uncompressed data (row readers may touch it); none after blocks.
int32_t GetTextureDataPaddingBytes(TextureFormat format);

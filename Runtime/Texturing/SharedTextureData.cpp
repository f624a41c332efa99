/*
 * Creates, copies and addresses the block of CPU pixels behind a texture. Create sizes a single
 * array for the images and their padding, and Clone goes through Create before copying the bytes.
 * GetLevelData turns an image and a level into a bounds-checked pointer, which GetImageReference
 * wraps in a view. Offsets within an image come from CalculateMipChainSize, so the image size
 * given to Create must follow the same layout.
 */
#include "Runtime/Texturing/SharedTextureData.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstring>
#include <new>

SharedTextureData::SharedTextureData(MemoryLabel pixelLabel, int32_t width, int32_t height, TextureFormat format,
    int32_t imageSize, int32_t imageCount, int32_t mipCount)
    : m_Pixels(pixelLabel)
    , m_Width(width)
    , m_Height(height)
    , m_Format(format)
    , m_ImageSize(imageSize)
    , m_ImageCount(imageCount)
    , m_MipCount(mipCount)
{
}

SharedTextureData* SharedTextureData::Create(MemoryLabel pixelLabel, int32_t width, int32_t height,
    TextureFormat format, int32_t imageSize, int32_t imageCount, int32_t mipCount, int allocation)
{
    // Allocated under kMemTexture because Release in the header frees with that label; the pixel
    // label covers the array alone.
    void* memory = MallocLabeled(sizeof(SharedTextureData), 16, kMemTexture, 0, __FILE_NAME__, __LINE__);
    auto* data = new (memory) SharedTextureData(pixelLabel, width, height, format, imageSize, imageCount, mipCount);
    // The high byte asks for storage and the low byte for the fill: 257 is 0x101 and does both,
    // 256 is 0x100, and 1 has no high byte, so its fill bit has no effect.
    if ((allocation & 0xFF00) != 0)
    {
        // Widening before the multiplication keeps large cubemaps from overflowing 32 bits.
        const size_t bytes = size_t(imageCount) * size_t(imageSize) + size_t(GetTextureDataPaddingBytes(format));
        data->m_Pixels.resize_uninitialized(bytes);
        if ((allocation & 0xFF) != 0)
            std::memset(data->m_Pixels.data(), 0xCD, bytes);
    }
    return data;
}

SharedTextureData* SharedTextureData::Clone() const
{
    // Allocation 1 leaves the array empty, so assign sizes it once and brings the padding along.
    SharedTextureData* copy
        = Create(m_Pixels.get_memory_label(), m_Width, m_Height, m_Format, m_ImageSize, m_ImageCount, m_MipCount, 1);
    copy->m_Pixels.assign(m_Pixels.begin(), m_Pixels.end());
    return copy;
}

int32_t GetTextureDataPaddingBytes(TextureFormat format)
{
    return IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixel(format);
}

uint8_t* SharedTextureData::GetLevelData(int image, int level) const
{
    if (image < 0 || image >= m_ImageCount || level < 0 || level >= m_MipCount)
        return nullptr;
    const size_t offset
        = size_t(image) * size_t(m_ImageSize) + size_t(CalculateMipChainSize(m_Width, m_Height, m_Format, level));
    const size_t levelBytes = size_t(CalculateImageSize(GetLevelWidth(level), GetLevelHeight(level), m_Format));
    // Valid indices are not enough: an array created with allocation 1 is still empty here.
    if (offset + levelBytes > m_Pixels.size())
        return nullptr;
    return const_cast<uint8_t*>(m_Pixels.data()) + offset;
}

size_t SharedTextureData::GetLevelBytesInImage(int image, int level) const
{
    const size_t levelStart = size_t(CalculateMipChainSize(m_Width, m_Height, m_Format, level));
    (void)image;
    // The sizes are unsigned, so subtracting past the end would wrap to a huge count; the result
    // is 0 instead.
    return size_t(m_ImageSize) > levelStart ? size_t(m_ImageSize) - levelStart : 0;
}

bool SharedTextureData::GetImageReference(int image, int level, ImageReference& view) const
{
    if (m_Pixels.empty() || IsCompressedTextureFormat(m_Format) || !ImageReference::IsImageFormat(m_Format))
        return false;
    uint8_t* data = GetLevelData(image, level);
    if (data == nullptr)
        return false;
    const int32_t width = GetLevelWidth(level);
    view = ImageReference(width, GetLevelHeight(level), width * GetBytesPerPixel(m_Format), m_Format, data);
    return true;
}

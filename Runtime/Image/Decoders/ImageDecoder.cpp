/*
 * Feeds encoded bytes to a decoder: the source is stored first, because ReadHeader already reads
 * from it.
 */
#include "Runtime/Image/Decoders/ImageDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

size_t ReadImageFromMemory(void* context, void* destination, size_t count)
{
    ImageMemoryReader& reader = *static_cast<ImageMemoryReader*>(context);
    const size_t delivered = std::min(count, reader.remaining);
    memcpy(destination, reader.data, delivered);
    reader.data += delivered;
    reader.remaining -= delivered;
    return delivered;
}

void ImageDecoder::SetReader(ImageReadFunction read, void* context)
{
    m_Read = read;
    m_ReadContext = context;
    ReadHeader();
}

void ImageDecoder::SetMemorySource(const void* data, size_t size)
{
    if (data == nullptr)
    {
        MarkFailed();
        return;
    }
    // Only the pointer is kept, so the memory must stay valid until decoding ends.
    m_MemoryReader = {static_cast<const uint8_t*>(data), size};
    SetReader(&ReadImageFromMemory, &m_MemoryReader);
}

bool ImageDecoder::AcceptSize(uint32_t width, uint32_t height)
{
    // The product is taken in 64 bits, not 32: 23170 x 23170 needs 2147395600 bytes and passes,
    // 23171 x 23171 does not.
    return width > 0 && height > 0 && uint64_t(width) * height * 4 <= uint64_t(std::numeric_limits<int32_t>::max());
}

#pragma once

#include "Runtime/Image/TextureFormat.h"

#include <cstddef>
#include <cstdint>

// Where encoded bytes come from: (context, destination, count) → bytes delivered.
using ImageReadFunction = size_t (*)(void* context, void* destination, size_t count);

// An in-memory source: delivers min(count, remaining) bytes and advances.
struct ImageMemoryReader
{
    const uint8_t* data;
    size_t remaining;
};
size_t ReadImageFromMemory(void* context, void* destination, size_t count);

// A PNG or JPEG decoder over libpng or libjpeg. Any error marks it failed with size 0, frees
// the library state, and makes every later call do nothing.
class ImageDecoder
{
public:
    virtual ~ImageDecoder() = default;

    // Stores the source and reads the header (width and height).
    virtual void SetReader(ImageReadFunction read, void* context);
    // Reads from memory through the decoder's own memory reader; a null pointer fails.
    void SetMemorySource(const void* data, size_t size);

    virtual void ReadHeader() = 0;
    // Decodes into height rows of rowBytes bytes; with flip the picture's top row is written
    // last, so the first row in memory is the picture's bottom row.
    virtual void Decode(uint8_t* pixels, int32_t rowBytes, bool flip, TextureFormat format) = 0;

    bool HasFailed() const { return m_Failed; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }

    // Called by the libraries' source callbacks.
    size_t ReadBytes(void* destination, size_t count) { return m_Read(m_ReadContext, destination, count); }

protected:
    void MarkFailed()
    {
        m_Failed = true;
        m_Width = 0;
        m_Height = 0;
    }
    // Header sizes whose RGBA32 image could not be held by an image buffer are refused.
    bool AcceptSize(uint32_t width, uint32_t height);

    bool m_Failed = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    ImageReadFunction m_Read = nullptr;
    void* m_ReadContext = nullptr;
    ImageMemoryReader m_MemoryReader = {nullptr, 0};
};

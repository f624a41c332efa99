#pragma once

#include "Runtime/Image/Decoders/ImageDecoder.h"

struct JpegDecoderState;

// JPEG through libjpeg (interface 62, libjpeg-turbo's extended colour spaces): RGB24, RGBA32,
// ARGB32, BGR24 or BGRA32 pixels. A file that ends early is completed with an end-of-image
// marker, so a truncated picture decodes as far as it goes.
class JpegDecoder : public ImageDecoder
{
public:
    ~JpegDecoder() override;

    void ReadHeader() override;
    void Decode(uint8_t* pixels, int32_t rowBytes, bool flip, TextureFormat format) override;

private:
    void DestroyState();

    JpegDecoderState* m_State = nullptr;
};

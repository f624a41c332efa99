#pragma once

#include "Runtime/Image/Decoders/ImageDecoder.h"

// PNG through libpng: any bit depth, palette, grey, tRNS and interlaced files come out as
// 8-bit BGRA32, ARGB32 or RGBA32 pixels.
class PngDecoder : public ImageDecoder
{
public:
    ~PngDecoder() override;

    void ReadHeader() override;
    void Decode(uint8_t* pixels, int32_t rowBytes, bool flip, TextureFormat format) override;

    // When false, libpng ignores CRC errors; by default a bad CRC of a critical chunk fails
    // the decode (ancillary chunks with a bad CRC are skipped by libpng).
    void SetCheckCRC(bool check) { m_CheckCRC = check; }

private:
    void DestroyState();

    void* m_Png = nullptr; // png_structp
    void* m_Info = nullptr; // png_infop
    bool m_CheckCRC = true;
};

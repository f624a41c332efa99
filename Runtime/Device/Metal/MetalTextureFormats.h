#pragma once

#include <cstdint>

// Engine texture and render-texture formats in Metal's terms.

// The pixel format a texture of `format` is stored in, and the engine format its data is
// converted to first (the format itself when none is needed). Invalid (0) for formats Metal has
// no pixel format for.
struct MetalUploadFormat
{
    uint64_t pixelFormat = 0;
    int uploadFormat = 0;
};
MetalUploadFormat MetalTextureUploadFormat(int format, bool sRGB);

// The smallest mip edge stored of an upload format: the levels below one block are not stored.
int MetalUploadBlockSize(int uploadFormat, bool cube);

// The pixel format of a colour surface of render-texture `format`.
uint64_t MetalRenderTexturePixelFormat(int format, bool sRGB);

// The engine texture format of pixels read back from a texture of `pixelFormat`.
int MetalReadbackTextureFormat(uint64_t pixelFormat);

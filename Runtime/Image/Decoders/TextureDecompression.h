#pragma once

#include "Runtime/Image/TextureFormat.h"

#include <cstddef>
#include <cstdint>

// True for a compressed format the device cannot sample. supportsTextureFormat is the
// device's table of kTexFormatTotalCount flags (GraphicsCaps), passed in because the caps live
// above this library.
bool IsCompressedFormatUnsupported(TextureFormat format, const bool* supportsTextureFormat);
void PrintDecompressionWarning(TextureFormat format);

// Decodes a compressed level into RGBA32 rows of destinationWidth · 4 bytes (PVRTC, ETC1/ETC2,
// ASTC). sourceBytes is the size of the level's data; no block beyond it is read. False, with
// nothing written, for a format without a software decoder (DXT, ATC, EAC, crunch).
bool DecompressNativeTextureFormat(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
    size_t sourceBytes, int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination);
// The pixel-read variant: the level argument is not used.
bool DecompressNativeTextureFormat(TextureFormat format, int32_t width, int32_t height, int32_t level,
    const uint8_t* source, size_t sourceBytes, int32_t destinationWidth, int32_t destinationHeight,
    uint8_t* destination);

// The uploader's software path: DecompressNativeTextureFormat plus DXT1, DXT3 and DXT5 (whose
// DXT3/DXT5 pixels come out byte-reversed, see DXTDecoder.h). False, with nothing written, for a
// format without a software decoder (ATC, EAC, crunch).
bool DecompressTextureImage(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
    size_t sourceBytes, int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination);
// The same, with the pixels always in RGBA32 byte order (DXT3 and DXT5 turned around).
bool DecompressTextureImageToRGBA32(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
    size_t sourceBytes, int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination);

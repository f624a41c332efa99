/*
 * Picks the software decoder for a compressed texture format and tells callers when one is needed.
 * The decode functions are layered: DecompressTextureImageToRGBA32 calls DecompressTextureImage,
 * which handles DXT itself and hands the other formats to DecompressNativeTextureFormat. A false
 * result means no decoder took the format or, for ASTC, that its decoder reported failure. Nothing
 * is kept between calls, and the destination buffer belongs to the caller.
 */
#include "Runtime/Image/Decoders/TextureDecompression.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Image/Decoders/ASTCDecoder.h"
#include "Runtime/Image/Decoders/DXTDecoder.h"
#include "Runtime/Image/Decoders/ETCDecoder.h"
#include "Runtime/Image/Decoders/PVRTCDecoder.h"

#include <algorithm>

bool IsCompressedFormatUnsupported(TextureFormat format, const bool* supportsTextureFormat)
{
    if (!IsCompressedTextureFormat(format))
        return false;
    // A missing table counts as no support, and so does a format outside it. The range tests have
    // to come before the lookup, which uses the format as an index.
    return supportsTextureFormat == nullptr || format < 0 || format >= kTexFormatTotalCount ||
        !supportsTextureFormat[format];
}

void PrintDecompressionWarning(TextureFormat format)
{
    // The range tests below rely on the formats of a family having neighbouring enum values. A
    // format that matches no family is reported by its number.
    const char* family = nullptr;
    if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
        family = "DXT";
    else if (IsPVRTCFormat(format))
        family = "PVRTC";
    else if (format == kTexFormatETC1_RGB)
        family = "ETC";
    else if (format == kTexFormatATC_RGB || format == kTexFormatATC_RGBA)
        family = "ATC";
    else if (format >= kTexFormatEAC_R11 && format <= kTexFormatEAC_RG11_SIGNED)
        family = "EAC";
    else if (format >= kTexFormatETC2_RGB8 && format <= kTexFormatETC2_RGBA8)
        family = "ETC2";
    else if (IsASTCFormat(format))
        family = "ASTC";
    else if (format == kTexFormatCrunch28 || format == kTexFormatCrunch29)
        family = "Crunch";
    if (family != nullptr)
        PrintToConsole("WARNING: %s texture format is not supported, decompressing texture\n", family);
    else
        PrintToConsole("WARNING: Compressed texture format (%d) is not supported, decompressing texture\n", format);
}

bool DecompressNativeTextureFormat(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
    size_t sourceBytes, int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    // The decoders take their read limit from sourceBytes, so a null source must not arrive with a
    // size above zero.
    if (source == nullptr)
        sourceBytes = 0;
    switch (format)
    {
    case kTexFormatPVRTC_RGB_2BPP:
    case kTexFormatPVRTC_RGBA_2BPP:
        DecodePVRTC(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight, true);
        return true;
    case kTexFormatPVRTC_RGB_4BPP:
    case kTexFormatPVRTC_RGBA_4BPP:
        DecodePVRTC(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight, false);
        return true;
    // ETC2 extends ETC1 so that ETC1 blocks remain valid ETC2 RGB blocks, which lets one decoder
    // serve both formats.
    case kTexFormatETC1_RGB:
    case kTexFormatETC2_RGB8:
        DecodeETC_RGB(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight);
        return true;
    case kTexFormatETC2_RGB8A1:
        DecodeETC2_RGB8A1(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight);
        return true;
    case kTexFormatETC2_RGBA8:
        DecodeETC2_RGBA8(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight);
        return true;
    default:
        break;
    }
    // A block size of 0 means the format is not ASTC. The blocks handled here are square, so the
    // one side is passed as both block width and block height.
    if (const int32_t side = GetASTCBlockSize(format); side != 0)
        return DecompressASTC(source, sourceBytes, width, height, destinationWidth, destinationHeight, destination, side, side);
    return false;
}

bool DecompressNativeTextureFormat(TextureFormat format, int32_t width, int32_t height, int32_t /*level*/,
    const uint8_t* source, size_t sourceBytes, int32_t destinationWidth, int32_t destinationHeight,
    uint8_t* destination)
{
    // Leaving out the level argument selects the overload above, so this does not call itself.
    return DecompressNativeTextureFormat(
        format, width, height, source, sourceBytes, destinationWidth, destinationHeight, destination);
}

bool DecompressTextureImage(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
    size_t sourceBytes, int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    if (source == nullptr)
        sourceBytes = 0;
    switch (format)
    {
    case kTexFormatDXT1:
        DecodeDXT1(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight);
        return true;
    case kTexFormatDXT3:
        DecodeDXT3(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight);
        return true;
    case kTexFormatDXT5:
        DecodeDXT5(destination, source, sourceBytes, width, height, destinationWidth, destinationHeight);
        return true;
    default:
        // DXT has to be caught before this point, since the native function has no case for it and
        // would return false.
        return DecompressNativeTextureFormat(
            format, width, height, source, sourceBytes, destinationWidth, destinationHeight, destination);
    }
}

bool DecompressTextureImageToRGBA32(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
    size_t sourceBytes, int32_t destinationWidth, int32_t destinationHeight, uint8_t* destination)
{
    if (!DecompressTextureImage(
            format, width, height, source, sourceBytes, destinationWidth, destinationHeight, destination))
        return false;
    // DXT3 and DXT5 pixels arrive as A, B, G, R. Reversing each group of four bytes in place gives
    // R, G, B, A; DXT1 is left out because it is not byte-reversed.
    if (format == kTexFormatDXT3 || format == kTexFormatDXT5)
    {
        const size_t pixels = size_t(destinationWidth) * size_t(destinationHeight);
        for (size_t i = 0; i < pixels; ++i)
            std::reverse(destination + i * 4, destination + i * 4 + 4);
    }
    return true;
}

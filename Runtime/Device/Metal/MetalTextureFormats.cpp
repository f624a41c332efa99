/*
 * Translates the engine's texture and render-texture format numbers into Metal pixel formats, and
 * Metal pixel formats back into engine ones for readback. An upload first picks its pixel format
 * together with the engine format its data must be in, and that second format is what the block
 * size is then asked for. Texture formats go through a switch and render-texture formats through a
 * table indexed by number, but both use the same pair of linear and sRGB formats and the same
 * fallback. Nothing here keeps state, and an unknown format gives a default answer, not an error.
 */
#include "Runtime/Device/Metal/MetalTextureFormats.h"

#include "Platform/MetalFake/MetalTypes.h"
#include "Runtime/Image/TextureFormat.h"

namespace
{
// Both users take `srgb` only when sRGB is asked for and the field is not 0, so a row of two zeros
// gives 0, the invalid format, either way.
struct FormatRow
{
    uint64_t linear;
    uint64_t srgb; // 0: the linear format serves both
};

// Engine formats that share a row need not share a memory layout: RGB24 and ARGB32 sit with RGBA32
// because MetalTextureUploadFormat has their data converted to it first. A format moved to another
// row may need its conversion changed there too.
FormatRow TextureRow(int format)
{
    using namespace mtl;
    switch (format)
    {
    case kTexFormatAlpha8:
        return {kPixelFormatA8Unorm, 0};
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
        return {kPixelFormatABGR4Unorm, 0};
    case kTexFormatRGB24:
    case kTexFormatARGB32:
    case kTexFormatBGR24:
    case kTexFormatRGBA32:
        return {kPixelFormatRGBA8Unorm, kPixelFormatRGBA8Unorm_sRGB};
    case kTexFormatARGBFloat:
    case kTexFormatRGBAFloat:
        return {kPixelFormatRGBA32Float, 0};
    // Metal names its packed 16-bit formats from the lowest bits up, so B5G6R5 is the layout with
    // red in the top bits.
    case kTexFormatRGB565:
        return {kPixelFormatB5G6R5Unorm, 0};
    case kTexFormatR16:
        return {kPixelFormatR16Unorm, 0};
    case kTexFormatBGRA32:
        return {kPixelFormatBGRA8Unorm, kPixelFormatBGRA8Unorm_sRGB};
    case kTexFormatRHalf:
        return {kPixelFormatR16Float, 0};
    case kTexFormatRGHalf:
        return {kPixelFormatRG16Float, 0};
    case kTexFormatRGBAHalf:
        return {kPixelFormatRGBA16Float, 0};
    case kTexFormatRFloat:
        return {kPixelFormatR32Float, 0};
    case kTexFormatRGFloat:
        return {kPixelFormatRG32Float, 0};
    case kTexFormatPVRTC_RGB_2BPP:
        return {kPixelFormatPVRTC_RGB_2BPP, kPixelFormatPVRTC_RGB_2BPP_sRGB};
    case kTexFormatPVRTC_RGBA_2BPP:
        return {kPixelFormatPVRTC_RGBA_2BPP, kPixelFormatPVRTC_RGBA_2BPP_sRGB};
    case kTexFormatPVRTC_RGB_4BPP:
        return {kPixelFormatPVRTC_RGB_4BPP, kPixelFormatPVRTC_RGB_4BPP_sRGB};
    case kTexFormatPVRTC_RGBA_4BPP:
        return {kPixelFormatPVRTC_RGBA_4BPP, kPixelFormatPVRTC_RGBA_4BPP_sRGB};
    case kTexFormatEAC_R11:
        return {kPixelFormatEAC_R11Unorm, 0};
    case kTexFormatEAC_R11_SIGNED:
        return {kPixelFormatEAC_R11Snorm, 0};
    case kTexFormatEAC_RG11:
        return {kPixelFormatEAC_RG11Unorm, 0};
    case kTexFormatEAC_RG11_SIGNED:
        return {kPixelFormatEAC_RG11Snorm, 0};
    case kTexFormatETC2_RGB8:
        return {kPixelFormatETC2_RGB8, kPixelFormatETC2_RGB8_sRGB};
    case kTexFormatETC2_RGB8A1:
        return {kPixelFormatETC2_RGB8A1, kPixelFormatETC2_RGB8A1_sRGB};
    case kTexFormatETC2_RGBA8:
        return {kPixelFormatEAC_RGBA8, kPixelFormatEAC_RGBA8_sRGB};
    // ASTC stores each block's use of alpha in the block itself, so the RGB and RGBA variants of a
    // block size need only one pixel format.
    case kTexFormatASTC_RGB_4x4:
    case kTexFormatASTC_RGBA_4x4:
        return {kPixelFormatASTC_4x4_LDR, kPixelFormatASTC_4x4_sRGB};
    case kTexFormatASTC_RGB_5x5:
    case kTexFormatASTC_RGBA_5x5:
        return {kPixelFormatASTC_5x5_LDR, kPixelFormatASTC_5x5_sRGB};
    case kTexFormatASTC_RGB_6x6:
    case kTexFormatASTC_RGBA_6x6:
        return {kPixelFormatASTC_6x6_LDR, kPixelFormatASTC_6x6_sRGB};
    case kTexFormatASTC_RGB_8x8:
    case kTexFormatASTC_RGBA_8x8:
        return {kPixelFormatASTC_8x8_LDR, kPixelFormatASTC_8x8_sRGB};
    case kTexFormatASTC_RGB_10x10:
    case kTexFormatASTC_RGBA_10x10:
        return {kPixelFormatASTC_10x10_LDR, kPixelFormatASTC_10x10_sRGB};
    case kTexFormatASTC_RGB_12x12:
    case kTexFormatASTC_RGBA_12x12:
        return {kPixelFormatASTC_12x12_LDR, kPixelFormatASTC_12x12_sRGB};
    // Callers can tell an unsupported format by the zero pixel format.
    default:
        return {kPixelFormatInvalid, 0};
    }
}
} // namespace

// For example, ARGB32 with sRGB gives RGBA8Unorm_sRGB and data converted to RGBA32, while Alpha8
// with sRGB gives plain A8Unorm and unconverted data.
MetalUploadFormat MetalTextureUploadFormat(int format, bool sRGB)
{
    const FormatRow row = TextureRow(format);
    MetalUploadFormat result;
    // A request for sRGB on a format without such a variant quietly falls back to the linear one.
    result.pixelFormat = sRGB && row.srgb != 0 ? row.srgb : row.linear;
    switch (format)
    {
    case kTexFormatARGB4444:
        result.uploadFormat = kTexFormatRGBA4444;
        break;
    // Metal has no 24-bit pixel formats, so three-byte pixels are widened to four; ARGB32 only has
    // its bytes reordered.
    case kTexFormatRGB24:
    case kTexFormatARGB32:
    case kTexFormatBGR24:
        result.uploadFormat = kTexFormatRGBA32;
        break;
    default:
        // An unsupported format also comes through here unchanged, so only `pixelFormat` shows
        // that it can't be stored.
        result.uploadFormat = format;
        break;
    }
    return result;
}

// Takes the format after conversion, that is `uploadFormat` and not the texture's own. The cube
// flag matters only to the 4-bit PVRTC formats, whose smallest edge goes from 8 to 16.
int MetalUploadBlockSize(int uploadFormat, bool cube)
{
    if (uploadFormat == kTexFormatPVRTC_RGB_2BPP || uploadFormat == kTexFormatPVRTC_RGBA_2BPP)
        return 16;
    if (uploadFormat == kTexFormatPVRTC_RGB_4BPP || uploadFormat == kTexFormatPVRTC_RGBA_4BPP)
        return cube ? 16 : 8;
    // The ranges compare raw engine format numbers, so they hold only while that numbering does.
    // 37 to 40 are cut out of the second range: 36 and 41 give 4, but 38 falls through to 1.
    if ((uploadFormat >= 10 && uploadFormat <= 12)
        || (uploadFormat >= 34 && uploadFormat <= 47 && !(uploadFormat >= 37 && uploadFormat <= 40)))
        return 4;
    return 1;
}

// The format number is the index into the table, so rows must keep their order and unused numbers
// need a zero row. Format 7 with sRGB gives RGBA8Unorm_sRGB, format 9 gives RG11B10Float with or
// without it, and format 1 gives 0.
uint64_t MetalRenderTexturePixelFormat(int format, bool sRGB)
{
    using namespace mtl;
    static const FormatRow kRows[22] = {{kPixelFormatBGRA8Unorm, kPixelFormatBGRA8Unorm_sRGB}, {0, 0},
        {kPixelFormatRGBA16Float, 0}, {0, 0}, {kPixelFormatB5G6R5Unorm, 0}, {kPixelFormatABGR4Unorm, 0},
        {kPixelFormatA1BGR5Unorm, 0}, {kPixelFormatRGBA8Unorm, kPixelFormatRGBA8Unorm_sRGB},
        {kPixelFormatRGB10A2Unorm, 0}, {kPixelFormatRG11B10Float, 0}, {0, 0}, {kPixelFormatRGBA32Float, 0},
        {kPixelFormatRG32Float, 0}, {kPixelFormatRG16Float, 0}, {kPixelFormatR32Float, 0}, {kPixelFormatR16Float, 0},
        {kPixelFormatR8Unorm, kPixelFormatR8Unorm_sRGB}, {kPixelFormatRGBA32Uint, 0}, {kPixelFormatRG32Uint, 0},
        {kPixelFormatR32Uint, 0}, {kPixelFormatBGRA8Unorm, kPixelFormatBGRA8Unorm_sRGB}, {0, 0}};
    // Keeps the index inside the 22 rows; a new row needs both this bound and the array size
    // raised.
    if (format < 0 || format >= 22)
        return kPixelFormatInvalid;
    return sRGB && kRows[format].srgb != 0 ? kRows[format].srgb : kRows[format].linear;
}

// The linear and sRGB variants of RGBA8 give the same answer because they differ in how values are
// interpreted, not in byte layout. Whatever has no case is reported as BGRA32, whether or not its
// pixels are laid out so.
int MetalReadbackTextureFormat(uint64_t pixelFormat)
{
    switch (pixelFormat)
    {
    case mtl::kPixelFormatRGBA8Unorm:
    case mtl::kPixelFormatRGBA8Unorm_sRGB:
        return kTexFormatRGBA32;
    case mtl::kPixelFormatRGBA16Float:
        return kTexFormatRGBAHalf;
    case mtl::kPixelFormatRGBA32Float:
        return kTexFormatRGBAFloat;
    default:
        return kTexFormatBGRA32;
    }
}

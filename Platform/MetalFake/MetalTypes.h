#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The value codes of the Metal API as the back end passes them. Objects are shared: a holder
// keeps a strong reference (a shared pointer), as Metal's reference counting does.
namespace mtl
{
enum LoadAction : int
{
    kLoadDontCare = 0,
    kLoadLoad = 1,
    kLoadClear = 2,
};

enum StoreAction : int
{
    kStoreDontCare = 0,
    kStoreStore = 1,
    kStoreMultisampleResolve = 2,
};

// The incoming value stands on the left: under kCompareLess 0.3 passes against a stored 0.5. The
// codes combine as bits, less 1, equal 2 and greater 4, so kCompareLessEqual is 1 + 2 = 3 and
// kCompareNotEqual is 1 + 4 = 5.
enum CompareFunction : int
{
    kCompareNever = 0,
    kCompareLess = 1,
    kCompareEqual = 2,
    kCompareLessEqual = 3,
    kCompareGreater = 4,
    kCompareNotEqual = 5,
    kCompareGreaterEqual = 6,
    kCompareAlways = 7,
};

// Clamp and wrap differ at the ends of the range: in an 8-bit stencil, 255 incremented stays 255
// with clamp and becomes 0 with wrap.
enum StencilOperation : int
{
    kStencilKeep = 0,
    kStencilZero = 1,
    kStencilReplace = 2,
    kStencilIncrementClamp = 3,
    kStencilDecrementClamp = 4,
    kStencilInvert = 5,
    kStencilIncrementWrap = 6,
    kStencilDecrementWrap = 7,
};

enum BlendFactor : int
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSourceColor = 2,
    kBlendOneMinusSourceColor = 3,
    kBlendSourceAlpha = 4,
    kBlendOneMinusSourceAlpha = 5,
    kBlendDestinationColor = 6,
    kBlendOneMinusDestinationColor = 7,
    kBlendDestinationAlpha = 8,
    kBlendOneMinusDestinationAlpha = 9,
    // For colour this is the smaller of source alpha and one minus destination alpha; for alpha it
    // is 1.
    kBlendSourceAlphaSaturated = 10,
};

// Subtract takes destination from source, and reverse subtract takes source from destination. Min
// and max compare the unscaled colours, so blend factors have no effect on them.
enum BlendOperation : int
{
    kBlendOpAdd = 0,
    kBlendOpSubtract = 1,
    kBlendOpReverseSubtract = 2,
    kBlendOpMin = 3,
    kBlendOpMax = 4,
};

enum CullMode : int
{
    kCullNone = 0,
    kCullFront = 1,
    kCullBack = 2,
};

enum Winding : int
{
    kWindingClockwise = 0,
    kWindingCounterClockwise = 1,
};

enum TriangleFillMode : int
{
    kFillFill = 0,
    kFillLines = 1,
};

enum PrimitiveType : int
{
    kPrimitivePoint = 0,
    kPrimitiveLine = 1,
    kPrimitiveLineStrip = 2,
    kPrimitiveTriangle = 3,
    kPrimitiveTriangleStrip = 4,
};

enum IndexType : int
{
    kIndexUInt16 = 0,
    kIndexUInt32 = 1,
};

enum VertexFormat : int
{
    kVertexInvalid = 0,
    kVertexUChar2 = 1,
    kVertexUChar3 = 2,
    kVertexUChar4 = 3,
    // Normalized maps 0..255 to 0..1, so 255 reads as 1.0; kVertexUChar4 delivers the integer 255.
    kVertexUChar4Normalized = 9,
    kVertexHalf2 = 25,
    kVertexHalf3 = 26,
    kVertexHalf4 = 27,
    kVertexFloat = 28,
    kVertexFloat2 = 29,
    kVertexFloat3 = 30,
    kVertexFloat4 = 31,
};

enum VertexStepFunction : int
{
    kStepConstant = 0,
    kStepPerVertex = 1,
};

// The numbering has gaps, so each value must be written out. The 64-bit type matches the uint64_t
// in which the layer and BytesPerPixelOf take a format.
enum PixelFormat : uint64_t
{
    kPixelFormatInvalid = 0,
    kPixelFormatA8Unorm = 1,
    kPixelFormatR8Unorm = 10,
    kPixelFormatR8Unorm_sRGB = 11,
    kPixelFormatR16Unorm = 20,
    kPixelFormatR16Float = 25,
    kPixelFormatB5G6R5Unorm = 40,
    kPixelFormatA1BGR5Unorm = 41,
    kPixelFormatABGR4Unorm = 42,
    kPixelFormatR32Uint = 53,
    kPixelFormatR32Float = 55,
    kPixelFormatRG16Float = 65,
    kPixelFormatRGBA8Unorm = 70,
    kPixelFormatRGBA8Unorm_sRGB = 71,
    kPixelFormatBGRA8Unorm = 80,
    kPixelFormatBGRA8Unorm_sRGB = 81,
    kPixelFormatRGB10A2Unorm = 90,
    kPixelFormatRG11B10Float = 92,
    kPixelFormatRG32Uint = 103,
    kPixelFormatRG32Float = 105,
    kPixelFormatRGBA16Float = 115,
    kPixelFormatRGBA32Uint = 123,
    kPixelFormatRGBA32Float = 125,
    // From here to the last ASTC entry the formats are block-compressed: BytesPerPixelOf answers 0
    // and textures keep no texels.
    kPixelFormatPVRTC_RGB_2BPP = 160,
    kPixelFormatPVRTC_RGB_2BPP_sRGB = 161,
    kPixelFormatPVRTC_RGB_4BPP = 162,
    kPixelFormatPVRTC_RGB_4BPP_sRGB = 163,
    kPixelFormatPVRTC_RGBA_2BPP = 164,
    kPixelFormatPVRTC_RGBA_2BPP_sRGB = 165,
    kPixelFormatPVRTC_RGBA_4BPP = 166,
    kPixelFormatPVRTC_RGBA_4BPP_sRGB = 167,
    kPixelFormatEAC_R11Unorm = 170,
    kPixelFormatEAC_R11Snorm = 172,
    kPixelFormatEAC_RG11Unorm = 174,
    kPixelFormatEAC_RG11Snorm = 176,
    kPixelFormatEAC_RGBA8 = 178,
    kPixelFormatEAC_RGBA8_sRGB = 179,
    kPixelFormatETC2_RGB8 = 180,
    kPixelFormatETC2_RGB8_sRGB = 181,
    kPixelFormatETC2_RGB8A1 = 182,
    kPixelFormatETC2_RGB8A1_sRGB = 183,
    kPixelFormatASTC_4x4_sRGB = 186,
    kPixelFormatASTC_5x5_sRGB = 188,
    kPixelFormatASTC_6x6_sRGB = 190,
    kPixelFormatASTC_8x8_sRGB = 194,
    kPixelFormatASTC_10x10_sRGB = 198,
    kPixelFormatASTC_12x12_sRGB = 200,
    kPixelFormatASTC_4x4_LDR = 204,
    kPixelFormatASTC_5x5_LDR = 206,
    kPixelFormatASTC_6x6_LDR = 208,
    kPixelFormatASTC_8x8_LDR = 212,
    kPixelFormatASTC_10x10_LDR = 216,
    kPixelFormatASTC_12x12_LDR = 218,
    kPixelFormatDepth32Float = 252,
    kPixelFormatStencil8 = 253,
};

// Bytes of one pixel of an uncompressed pixel format; 0 for block-compressed and unknown ones.
int BytesPerPixelOf(uint64_t pixelFormat);

// The cube and 3D types change how Texture lays out memory: a cube gets six slices, and a 3D
// texture's depth halves per level.
enum TextureType : int
{
    kTextureType2D = 2,
    kTextureType2DMultisample = 4,
    kTextureTypeCube = 5,
    kTextureType3D = 7,
};

enum SamplerFilter : int
{
    kSamplerFilterNearest = 0,
    kSamplerFilterLinear = 1,
};

enum SamplerMipFilter : int
{
    kSamplerMipFilterNotMipmapped = 0,
    kSamplerMipFilterNearest = 1,
    kSamplerMipFilterLinear = 2,
};

// A coordinate of 1.25 samples the edge texel when clamped and position 0.25 when repeated.
enum SamplerAddressMode : int
{
    kAddressClampToEdge = 0,
    kAddressRepeat = 2,
};

// A box of texels: origin and size.
struct Region
{
    int x = 0;
    int y = 0;
    int z = 0;
    int width = 0;
    int height = 0;
    // One layer by default, so a 2D region need not set it; width and height of 0 make a default
    // region empty.
    int depth = 1;
};

// A string-valued error as Metal reports one.
struct Error
{
    std::string localizedDescription;
    std::string localizedFailureReason;
};

class Buffer;
class Texture;
class Function;
class Library;
class RenderPipelineState;
class DepthStencilState;
class SamplerState;
class CommandQueue;
class CommandBuffer;
class RenderCommandEncoder;
class BlitCommandEncoder;
class Device;
class Drawable;

using BufferRef = std::shared_ptr<Buffer>;
using TextureRef = std::shared_ptr<Texture>;
using FunctionRef = std::shared_ptr<Function>;
using LibraryRef = std::shared_ptr<Library>;
using PipelineStateRef = std::shared_ptr<RenderPipelineState>;
using DepthStencilStateRef = std::shared_ptr<DepthStencilState>;
using SamplerStateRef = std::shared_ptr<SamplerState>;
using CommandQueueRef = std::shared_ptr<CommandQueue>;
using CommandBufferRef = std::shared_ptr<CommandBuffer>;
using RenderEncoderRef = std::shared_ptr<RenderCommandEncoder>;
using BlitEncoderRef = std::shared_ptr<BlitCommandEncoder>;
using DeviceRef = std::shared_ptr<Device>;
using DrawableRef = std::shared_ptr<Drawable>;
} // namespace mtl

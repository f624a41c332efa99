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
    kBlendSourceAlphaSaturated = 10,
};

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

enum PixelFormat : uint64_t
{
    kPixelFormatInvalid = 0,
    kPixelFormatRGBA8Unorm = 70,
    kPixelFormatBGRA8Unorm = 80,
    kPixelFormatRGBA16Float = 115,
    kPixelFormatDepth32Float = 252,
    kPixelFormatStencil8 = 253,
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
class CommandQueue;
class CommandBuffer;
class RenderCommandEncoder;
class BlitCommandEncoder;
class Device;

using BufferRef = std::shared_ptr<Buffer>;
using TextureRef = std::shared_ptr<Texture>;
using FunctionRef = std::shared_ptr<Function>;
using LibraryRef = std::shared_ptr<Library>;
using PipelineStateRef = std::shared_ptr<RenderPipelineState>;
using DepthStencilStateRef = std::shared_ptr<DepthStencilState>;
using CommandQueueRef = std::shared_ptr<CommandQueue>;
using CommandBufferRef = std::shared_ptr<CommandBuffer>;
using RenderEncoderRef = std::shared_ptr<RenderCommandEncoder>;
using BlitEncoderRef = std::shared_ptr<BlitCommandEncoder>;
using DeviceRef = std::shared_ptr<Device>;
} // namespace mtl

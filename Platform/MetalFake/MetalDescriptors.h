/*
 * Holds the settings from which passes, pipelines, depth-stencil states, textures and samplers are
 * made. The records only carry data: a caller starts from the defaults, changes what it needs and
 * passes the record on. Optional parts sit in fixed arrays or members beside a flag that says
 * whether they count, so setting an attachment without its flag leaves it marked absent. Textures
 * and functions are held by reference, so copying a record shares them.
 */
#pragma once

#include "Platform/MetalFake/MetalTypes.h"

#include <string>

// The descriptor records the API takes to make passes and state objects: plain values, copied
// by whoever keeps them.
namespace mtl
{
// The default clear colour is opaque black; it matters only when the load action is a clear.
struct RenderPassColorAttachmentDescriptor
{
    TextureRef texture;
    TextureRef resolveTexture;
    int slice = 0;
    int level = 0;
    double clearColor[4] = {0, 0, 0, 1};
    // Don't-care leaves the contents undefined, so a pass that needs the old pixels or must keep
    // the new ones has to say so.
    int loadAction = kLoadDontCare;
    int storeAction = kStoreDontCare;
};

struct RenderPassDepthAttachmentDescriptor
{
    TextureRef texture;
    int slice = 0;
    // 1.0 is the far end of the depth range, so with a less-than test anything nearer passes.
    double clearDepth = 1.0;
    int loadAction = kLoadDontCare;
    int storeAction = kStoreDontCare;
};

struct RenderPassStencilAttachmentDescriptor
{
    TextureRef texture;
    int slice = 0;
    uint32_t clearStencil = 0;
    int loadAction = kLoadDontCare;
    int storeAction = kStoreDontCare;
};

struct RenderPassDescriptor
{
    static constexpr int kMaxColorAttachments = 8;
    // Index i here belongs to colorAttachments[i]; gaps are possible, as with 0 and 2 set but not
    // 1.
    bool hasColor[kMaxColorAttachments] = {};
    RenderPassColorAttachmentDescriptor colorAttachments[kMaxColorAttachments];
    bool hasDepth = false;
    RenderPassDepthAttachmentDescriptor depthAttachment;
    bool hasStencil = false;
    RenderPassStencilAttachmentDescriptor stencilAttachment;
};

struct RenderPipelineColorAttachmentDescriptor
{
    uint64_t pixelFormat = kPixelFormatInvalid;
    bool blendingEnabled = false;
    int rgbBlendOperation = kBlendOpAdd;
    int alphaBlendOperation = kBlendOpAdd;
    // With these factors the result is source times 1 plus destination times 0, so turning
    // blending on alone still replaces the old colour.
    int sourceRGBBlendFactor = kBlendOne;
    int sourceAlphaBlendFactor = kBlendOne;
    int destinationRGBBlendFactor = kBlendZero;
    int destinationAlphaBlendFactor = kBlendZero;
    // All four channel bits set: red, green, blue and alpha are written.
    int writeMask = 15;
};

// Where one attribute is read: bufferIndex picks the buffer and offset is counted from the start
// of a vertex. With a stride of 20 and an offset of 12, vertex 3 reads at byte 72.
struct VertexAttributeDescriptor
{
    bool present = false;
    int format = kVertexInvalid;
    int offset = 0;
    int bufferIndex = 0;
};

struct VertexBufferLayoutDescriptor
{
    bool present = false;
    int stride = 0;
    int stepFunction = kStepPerVertex;
    int stepRate = 1;
};

struct VertexDescriptor
{
    static constexpr int kMaxAttributes = 16;
    static constexpr int kMaxLayouts = 8;
    VertexAttributeDescriptor attributes[kMaxAttributes];
    VertexBufferLayoutDescriptor layouts[kMaxLayouts];
};

struct RenderPipelineDescriptor
{
    static constexpr int kMaxColorAttachments = 8;
    bool hasColor[kMaxColorAttachments] = {};
    RenderPipelineColorAttachmentDescriptor colorAttachments[kMaxColorAttachments];
    uint64_t depthAttachmentPixelFormat = kPixelFormatInvalid;
    uint64_t stencilAttachmentPixelFormat = kPixelFormatInvalid;
    int sampleCount = 1;
    FunctionRef vertexFunction;
    FunctionRef fragmentFunction;
    std::string label;
    VertexDescriptor vertexDescriptor;
};

// The defaults pass every fragment and leave the stencil value as it was.
struct StencilDescriptor
{
    int stencilCompareFunction = kCompareAlways;
    int stencilFailureOperation = kStencilKeep;
    int depthFailureOperation = kStencilKeep;
    int depthStencilPassOperation = kStencilKeep;
    uint32_t readMask = 0xFF;
    uint32_t writeMask = 0xFF;
};

struct DepthStencilDescriptor
{
    // Always passing and never writing amounts to no depth test.
    int depthCompareFunction = kCompareAlways;
    bool depthWriteEnabled = false;
    bool hasFrontStencil = false;
    StencilDescriptor frontFaceStencil;
    bool hasBackStencil = false;
    StencilDescriptor backFaceStencil;
    std::string label;
};

struct TextureDescriptor
{
    int textureType = kTextureType2D;
    uint64_t pixelFormat = kPixelFormatRGBA8Unorm;
    int width = 1;
    int height = 1;
    int depth = 1;
    int sampleCount = 1;
    // One level means the base image alone; a mipmapped texture must ask for more.
    int mipmapLevelCount = 1;
    int arrayLength = 1;
};

struct SamplerDescriptor
{
    int minFilter = kSamplerFilterNearest;
    int magFilter = kSamplerFilterNearest;
    // Not mipmapped: only the base level is sampled, whatever levels the texture has.
    int mipFilter = kSamplerMipFilterNotMipmapped;
    int sAddressMode = kAddressClampToEdge;
    int tAddressMode = kAddressClampToEdge;
    int rAddressMode = kAddressClampToEdge;
    int maxAnisotropy = 1;
    std::string label;
};
} // namespace mtl

/*
 * Turns engine state codes into Metal values and builds pipeline and depth-stencil states from
 * them, one for each distinct key. On a miss a descriptor is filled from the key, the object is
 * created and stored, and a raw pointer to it is returned; an equal key later finds the same
 * object. The caches own what they return, so callers must not use a pointer after Clear unless
 * they hold their own reference. Keys name descriptors by address, which works because each
 * distinct descriptor is stored once.
 */
#include "Runtime/Device/Metal/MetalStateCaches.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Device/Metal/GpuProgramMetal.h"

#include <cstdio>

namespace
{
// The table's length comes from its type, so adding an entry widens the accepted range by itself.
// With the three cull modes, codes 3 and -1 both give the fallback.
template<size_t N> int FromTable(const int (&table)[N], int code, int fallback)
{
    return code >= 0 && size_t(code) < N ? table[code] : fallback;
}

void FillColorAttachment(
    mtl::RenderPipelineColorAttachmentDescriptor& color, const MetalPipelineKey& key, uint64_t format)
{
    color.pixelFormat = format;
    // A slot without a format or blend descriptor keeps the attachment's default blend settings.
    if (key.blend == nullptr || format == 0)
        return;
    const BlendStateDesc& blend = *key.blend;
    // IsOpaqueBlend also demands the full write mask, so a partial mask goes on to the assignments
    // below even when the factors are one and zero.
    color.blendingEnabled = !IsOpaqueBlend(blend);
    if (!color.blendingEnabled)
        return;
    color.rgbBlendOperation = MetalBlendOperation(blend.colorOperation);
    color.alphaBlendOperation = MetalBlendOperation(blend.alphaOperation);
    color.sourceRGBBlendFactor = MetalBlendFactor(blend.sourceColor);
    color.sourceAlphaBlendFactor = MetalBlendFactor(blend.sourceAlpha);
    color.destinationRGBBlendFactor = MetalBlendFactor(blend.destinationColor);
    color.destinationAlphaBlendFactor = MetalBlendFactor(blend.destinationAlpha);
    color.writeMask = int(blend.writeMask);
}

// Attribute i reads the declaration's channel feeding generic slot 12 + i, or the default
// stream (4, four floats 1.0 at buffer 5) when that channel is missing.
void FillVertexDescriptor(mtl::VertexDescriptor& vertex, const MetalPipelineKey& key, const ChannelInfo& defaultChannel)
{
    // Entries 0 to 3 are the mesh streams, entry 4 the default stream.
    bool streamUsed[5] = {};
    for (int i = 0; i < 16; ++i)
    {
        const int slot = 12 + i;
        if ((key.channels.targetMask & (1u << slot)) == 0)
            continue;
        const int channel = key.channels.channelPerSlot[slot];
        // The default stands in when the channel index is out of range, there is no declaration,
        // or the channel has dimension 0. An attribute the shader reads but the descriptor lacks
        // would make pipeline creation fail.
        ChannelInfo info = defaultChannel;
        if (channel >= 0 && channel < kShaderChannelCount && key.declaration != nullptr
            && key.declaration->layout.channels[channel].dimension != 0)
            info = key.declaration->layout.channels[channel];
        mtl::VertexAttributeDescriptor& attribute = vertex.attributes[i];
        attribute.present = true;
        attribute.format = MetalVertexFormat(info.format, info.dimension);
        attribute.offset = info.offset;
        // Stream s is read from buffer s + 1; the layouts below use the same shift and must change
        // with it.
        attribute.bufferIndex = info.stream + 1;
        if (info.stream < 5)
            streamUsed[info.stream] = true;
    }
    for (int stream = 0; stream < 4; ++stream)
    {
        if (!streamUsed[stream] || key.streamStrides[stream] == 0)
            continue;
        mtl::VertexBufferLayoutDescriptor& layout = vertex.layouts[stream + 1];
        layout = {true, key.streamStrides[stream], mtl::kStepPerVertex, 1};
    }
    // A constant step gives every vertex the same 16 bytes, and Metal requires step rate 0 with
    // it.
    if (streamUsed[4])
        vertex.layouts[5] = {true, 16, mtl::kStepConstant, 0};
}

// Serves both faces, which have their own operations but share the read and write masks. The
// operations come in the order pass, fail, depth fail; all are plain ints, so a swapped pair would
// still compile.
void FillStencil(
    mtl::StencilDescriptor& out, int compare, int pass, int fail, int depthFail, const StencilStateDesc& desc)
{
    out.stencilCompareFunction = MetalCompareFunction(compare);
    out.stencilFailureOperation = MetalStencilOperation(fail);
    out.depthFailureOperation = MetalStencilOperation(depthFail);
    out.depthStencilPassOperation = MetalStencilOperation(pass);
    out.readMask = desc.readMask;
    out.writeMask = desc.writeMask;
}
} // namespace

// Codes 0 and 8 both give always; code 4 gives less-or-equal. For stencil faces DepthStencilState
// treats 0 as "no test" before it gets here.
int MetalCompareFunction(int code)
{
    static const int kTable[]
        = {mtl::kCompareAlways, mtl::kCompareNever, mtl::kCompareLess, mtl::kCompareEqual, mtl::kCompareLessEqual,
            mtl::kCompareGreater, mtl::kCompareNotEqual, mtl::kCompareGreaterEqual, mtl::kCompareAlways};
    return FromTable(kTable, code, mtl::kCompareAlways);
}

// Increment and decrement come twice: codes 3 and 4 clamp, 6 and 7 wrap.
int MetalStencilOperation(int code)
{
    static const int kTable[]
        = {mtl::kStencilKeep, mtl::kStencilZero, mtl::kStencilReplace, mtl::kStencilIncrementClamp,
            mtl::kStencilDecrementClamp, mtl::kStencilInvert, mtl::kStencilIncrementWrap, mtl::kStencilDecrementWrap};
    return FromTable(kTable, code, mtl::kStencilKeep);
}

int MetalCullMode(int code)
{
    static const int kTable[] = {mtl::kCullNone, mtl::kCullFront, mtl::kCullBack};
    return FromTable(kTable, code, mtl::kCullNone);
}

// Metal has no quad primitive, so topology 2, which MetalPrimitiveCount counts as two triangles
// per four, is drawn as triangles.
int MetalPrimitiveType(int topology)
{
    static const int kTable[] = {mtl::kPrimitiveTriangle, mtl::kPrimitiveTriangleStrip, mtl::kPrimitiveTriangle,
        mtl::kPrimitiveLine, mtl::kPrimitiveLineStrip, mtl::kPrimitivePoint};
    return FromTable(kTable, topology, mtl::kPrimitiveTriangle);
}

// IsOpaqueBlend relies on 0 being zero and 1 being one. Source 5 with destination 10 is ordinary
// alpha blending.
int MetalBlendFactor(int code)
{
    static const int kTable[] = {mtl::kBlendZero, mtl::kBlendOne, mtl::kBlendDestinationColor, mtl::kBlendSourceColor,
        mtl::kBlendOneMinusDestinationColor, mtl::kBlendSourceAlpha, mtl::kBlendOneMinusSourceColor,
        mtl::kBlendDestinationAlpha, mtl::kBlendOneMinusDestinationAlpha, mtl::kBlendSourceAlphaSaturated,
        mtl::kBlendOneMinusSourceAlpha, mtl::kBlendOneMinusDestinationColor};
    return FromTable(kTable, code, mtl::kBlendZero);
}

int MetalBlendOperation(int code)
{
    static const int kTable[]
        = {mtl::kBlendOpAdd, mtl::kBlendOpSubtract, mtl::kBlendOpReverseSubtract, mtl::kBlendOpMin, mtl::kBlendOpMax};
    return FromTable(kTable, code, mtl::kBlendOpAdd);
}

// The dimension indexes the table of its format: format 1 with dimension 3 gives Half3, while a
// single half or byte has no entry and gives the invalid format.
int MetalVertexFormat(int format, int dimension)
{
    switch (format)
    {
    case 0:
    {
        static const int kFloats[]
            = {mtl::kVertexInvalid, mtl::kVertexFloat, mtl::kVertexFloat2, mtl::kVertexFloat3, mtl::kVertexFloat4};
        return FromTable(kFloats, dimension, mtl::kVertexInvalid);
    }
    case 1:
    {
        static const int kHalves[]
            = {mtl::kVertexInvalid, mtl::kVertexInvalid, mtl::kVertexHalf2, mtl::kVertexHalf3, mtl::kVertexHalf4};
        return FromTable(kHalves, dimension, mtl::kVertexInvalid);
    }
    // The dimension is ignored here: these are always four normalized bytes.
    case 2:
        return mtl::kVertexUChar4Normalized;
    case 3:
    {
        static const int kBytes[]
            = {mtl::kVertexInvalid, mtl::kVertexInvalid, mtl::kVertexUChar2, mtl::kVertexUChar3, mtl::kVertexUChar4};
        return FromTable(kBytes, dimension, mtl::kVertexInvalid);
    }
    default:
        return mtl::kVertexInvalid;
    }
}

int MetalPrimitiveCount(int topology, int n)
{
    switch (topology)
    {
    case 0:
        return n / 3;
    case 1:
        return n - 2;
    // Dividing first drops an incomplete quad: n = 10 gives (10 / 4) * 2 = 4 triangles, where 10 *
    // 2 / 4 would give 5.
    case 2:
        return (n / 4) * 2;
    case 3:
        return n / 2;
    case 4:
        return n - 1;
    case 5:
        return n;
    default:
        return 0;
    }
}

// The equation becomes source * 1 + destination * 0, which is the source itself, so blending can
// be off without changing the result.
bool IsOpaqueBlend(const BlendStateDesc& desc)
{
    return desc.writeMask == kColorWriteAll && desc.sourceColor == 1 && desc.destinationColor == 0
        && desc.sourceAlpha == 1 && desc.destinationAlpha == 0 && desc.colorOperation == 0 && desc.alphaOperation == 0;
}

// A hit returns before `colorCount` and `defaultChannel` are looked at, so a difference in either
// must also show in the key.
mtl::RenderPipelineState* MetalStateCaches::PipelineState(
    mtl::Device& device, const MetalPipelineKey& key, int colorCount, const ChannelInfo& defaultChannel)
{
    const auto found = m_Pipelines.find(key);
    // A stored null counts as found, so a failed creation is neither retried nor printed again on
    // later draws.
    if (found != m_Pipelines.end())
        return found->second.get();

    mtl::RenderPipelineDescriptor desc;
    desc.depthAttachmentPixelFormat = key.depthFormat;
    desc.stencilAttachmentPixelFormat = key.stencilFormat;
    desc.sampleCount = key.sampleCount;
    for (int i = 0; i < colorCount && i < 8; ++i)
    {
        desc.hasColor[i] = true;
        FillColorAttachment(desc.colorAttachments[i], key, key.colorFormats[i]);
    }
    if (key.vertexProgram != nullptr)
        desc.vertexFunction = key.vertexProgram->GetFunction();
    if (key.fragmentProgram != nullptr)
    {
        desc.fragmentFunction = key.fragmentProgram->GetFunction();
        desc.label = key.fragmentProgram->GetName();
    }
    FillVertexDescriptor(desc.vertexDescriptor, key, defaultChannel);

    mtl::Error* error = nullptr;
    mtl::PipelineStateRef state = device.newRenderPipelineStateWithDescriptor(desc, &error);
    if (error != nullptr)
        PrintToConsole("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription.c_str(),
            error->localizedFailureReason.c_str());
    // Taken before the move, after which `state` no longer holds the object.
    mtl::RenderPipelineState* result = state.get();
    m_Pipelines.emplace(key, std::move(state));
    return result;
}

mtl::DepthStencilState* MetalStateCaches::DepthStencilState(
    mtl::Device& device, const MetalDepthStencilKey& key, bool ios81OrLater)
{
    const auto found = m_DepthStencils.find(key);
    if (found != m_DepthStencils.end())
        return found->second.get();

    mtl::DepthStencilDescriptor desc;
    mtl::StencilDescriptor front;
    mtl::StencilDescriptor back;
    bool hasFront = false;
    bool hasBack = false;
    if (key.stencil != nullptr && key.stencilPresent != 0)
    {
        const StencilStateDesc& s = *key.stencil;
        // Compare code 0 switches the face's test off. It has to be checked here, since the
        // conversion would turn it into always.
        hasFront = s.frontCompare != 0;
        hasBack = s.backCompare != 0;
        if (hasFront)
            FillStencil(front, s.frontCompare, s.frontPass, s.frontFail, s.frontDepthFail, s);
        if (hasBack)
            FillStencil(back, s.backCompare, s.backPass, s.backFail, s.backDepthFail, s);
    }
    if (key.depth != nullptr)
    {
        desc.depthCompareFunction = MetalCompareFunction(key.depth->depthFunction);
        // Writing needs both the descriptor's wish and a depth surface to write to.
        desc.depthWriteEnabled = key.depth->depthWrite != 0 && key.depthPresent != 0;
    }
    // Before 8.1 the faces follow the flipped projection.
    const bool swap = !ios81OrLater && key.invertProjection != 0;
    // Flags and contents swap together: with only a front test and a swap, the front flag becomes
    // false and the back one carries the test.
    desc.hasFrontStencil = swap ? hasBack : hasFront;
    desc.frontFaceStencil = swap ? back : front;
    desc.hasBackStencil = swap ? hasFront : hasBack;
    desc.backFaceStencil = swap ? front : back;
    char label[32];
    // Numbered by the cache size before insertion, so the first state is #0.
    std::snprintf(label, sizeof(label), "DepthState_#%i", int(m_DepthStencils.size()));
    desc.label = label;
    mtl::DepthStencilStateRef state = device.newDepthStencilStateWithDescriptor(desc);
    mtl::DepthStencilState* result = state.get();
    m_DepthStencils.emplace(key, std::move(state));
    return result;
}

// Keys hold descriptor addresses. A state left behind could match a new descriptor placed at a
// freed address, so both caches are emptied along with the sets.
void MetalStateCaches::Clear()
{
    m_Pipelines.clear();
    m_DepthStencils.clear();
    m_Blends.clear();
    m_Depths.clear();
    m_Stencils.clear();
    m_Rasters.clear();
}

/*
 * Copies a registered texture over a whole render target by drawing one quad with a small program
 * whose source is kept here. MetalPrepareFinalBlit has to run first: it makes the program and
 * buffers when they are missing, keeps or rebuilds the pipeline for the target's pixel format, and
 * records the target in the state. MetalFinalBlit then takes the target and pipeline from that
 * state and the command buffer from the global Metal state, and encodes the draw.
 */
#include "Runtime/Device/Metal/MetalFinalBlit.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Metal/GpuProgramMetal.h"
#include "Runtime/Device/Metal/MetalTextureEntryPool.h"

namespace
{
// MakeProgram looks up `vprog` and `fshader` by name, so a rename here needs the same change
// there. Clamping to the edge stops linear filtering from blending in texels of the opposite
// border.
const char kFinalBlitSource[] = R"(#include <metal_stdlib>
using namespace metal;

struct BlitVertexIn
{
    float4 quad [[attribute(0)]];
};

struct BlitVertexOut
{
    float4 position [[position]];
    float2 uv;
};

vertex BlitVertexOut vprog(BlitVertexIn in [[stage_in]])
{
    BlitVertexOut out;
    out.position = float4(in.quad.xy, 0.0, 1.0);
    out.uv = in.quad.zw;
    return out;
}

constexpr sampler blitSampler(address::clamp_to_edge, filter::linear);

fragment half4 fshader(BlitVertexOut in [[stage_in]], texture2d<half> source [[texture(0)]])
{
    return source.sample(blitSampler, in.uv);
}
)";

// (x, y) in clip space, (u, v) with v down: texture (0, 0) lands at the drawable's top-left.
const float kQuad[16] = {-1, 1, 0, 0, -1, -1, 0, 1, 1, -1, 1, 1, 1, 1, 1, 0};
// Two triangles share the diagonal from the top-left corner (0) to the bottom-right (2): 0-1-2
// covers the lower left, 2-3-0 the upper right.
const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

// A null target or one without a texture gives the invalid format, so callers need no check of
// their own. The cast requires a Metal surface record.
uint64_t TargetPixelFormat(const RenderSurfaceBase* target)
{
    const RenderSurfaceMetal* metal = static_cast<const RenderSurfaceMetal*>(target);
    return metal != nullptr && metal->texture != nullptr ? metal->texture->pixelFormat() : mtl::kPixelFormatInvalid;
}

// When the compile fails the functions stay null, so the next preparation tries again.
void MakeProgram(MetalFinalBlitState& state, mtl::Device& device)
{
    const mtl::LibraryRef library = CompileMetalLibrary(device, kFinalBlitSource);
    if (library == nullptr)
        return;
    state.vertexFunction = library->newFunctionWithName("vprog");
    state.fragmentFunction = library->newFunctionWithName("fshader");
    state.quadVertices = device.newBufferWithBytes(kQuad, sizeof(kQuad), 0);
    state.quadIndices = device.newBufferWithBytes(kQuadIndices, sizeof(kQuadIndices), 0);
    state.vertexDescriptor = mtl::VertexDescriptor();
    // Must match kQuad and the shader's attribute 0: one float4 per vertex, 4 * 4 = 16 bytes
    // apart, read from buffer 0, where MetalFinalBlit binds the vertices.
    mtl::VertexAttributeDescriptor& attribute = state.vertexDescriptor.attributes[0];
    attribute.present = true;
    attribute.format = mtl::kVertexFloat4;
    attribute.offset = 0;
    attribute.bufferIndex = 0;
    mtl::VertexBufferLayoutDescriptor& layout = state.vertexDescriptor.layouts[0];
    layout.present = true;
    layout.stride = 16;
    layout.stepFunction = mtl::kStepPerVertex;
    layout.stepRate = 1;
}
} // namespace

const char* GetMetalFinalBlitSource()
{
    return kFinalBlitSource;
}

bool MetalPrepareFinalBlit(MetalFinalBlitState& state, mtl::Device& device, RenderSurfaceBase* target)
{
    if (state.vertexFunction == nullptr)
        MakeProgram(state, device);
    if (state.vertexFunction == nullptr)
        return false;
    const uint64_t format = TargetPixelFormat(target);
    // With an equal format only the target pointer moves on and the pipeline is kept. The invalid
    // format never counts as a match.
    if (state.target != nullptr && TargetPixelFormat(state.target) != mtl::kPixelFormatInvalid
        && TargetPixelFormat(state.target) == format)
    {
        state.target = target;
        return true;
    }
    mtl::RenderPipelineDescriptor desc;
    // These settings describe the pass MetalFinalBlit opens: one colour attachment, no depth or
    // stencil, one sample. Metal requires pipeline and pass to agree.
    desc.depthAttachmentPixelFormat = mtl::kPixelFormatInvalid;
    desc.stencilAttachmentPixelFormat = mtl::kPixelFormatInvalid;
    desc.sampleCount = 1;
    desc.hasColor[0] = true;
    desc.colorAttachments[0].pixelFormat = format;
    desc.colorAttachments[0].blendingEnabled = false;
    desc.vertexFunction = state.vertexFunction;
    desc.fragmentFunction = state.fragmentFunction;
    desc.vertexDescriptor = state.vertexDescriptor;
    desc.label = "Final Blit";
    mtl::Error* error = nullptr;
    state.pipeline = device.newRenderPipelineStateWithDescriptor(desc, &error);
    if (error != nullptr)
    {
        PrintToConsole("Metal: Error creating pipeline state: %s\n%s\n", error->localizedDescription.c_str(),
            error->localizedFailureReason.c_str());
    }
    state.target = target;
    return true;
}

void MetalFinalBlit(MetalFinalBlitState& state, mtl::Device&, int32_t sourceTextureID)
{
    MetalGlobalState& global = GetMetalState();
    // Metal allows one open encoder per command buffer, so the current one ends before the blit
    // opens its own. This happens even when the checks below return without drawing.
    if (global.encoder != nullptr)
    {
        global.encoder->endEncoding();
        global.encoder.reset();
    }
    const MetalTextureEntry* source = FindMetalTextureEntry(sourceTextureID);
    const RenderSurfaceMetal* target = static_cast<const RenderSurfaceMetal*>(state.target);
    // Nothing to copy, nowhere to copy it or no way to draw: the drawable is left alone.
    if (source == nullptr || source->texture == nullptr || target == nullptr || target->texture == nullptr
        || state.pipeline == nullptr || global.commandBuffer == nullptr)
        return;
    mtl::RenderPassDescriptor pass;
    pass.hasColor[0] = true;
    pass.colorAttachments[0].texture = target->texture;
    // The quad covers every pixel, so loading the old contents would be wasted work; the result
    // must be stored to outlive the pass.
    pass.colorAttachments[0].loadAction = mtl::kLoadDontCare;
    pass.colorAttachments[0].storeAction = mtl::kStoreStore;
    mtl::RenderEncoderRef encoder = global.commandBuffer->renderCommandEncoderWithDescriptor(pass);
    encoder->setRenderPipelineState(state.pipeline);
    encoder->setCullMode(mtl::kCullNone);
    encoder->setVertexBuffer(state.quadVertices, 0, 0);
    encoder->setFragmentTexture(source->texture, 0);
    encoder->drawIndexedPrimitives(mtl::kPrimitiveTriangle, 6, mtl::kIndexUInt16, state.quadIndices, 0);
    encoder->endEncoding();
}

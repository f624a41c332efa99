/*
 * Turns device state, matrices and buffers into Metal draw calls. The setters mostly just record
 * state and raise dirty flags; DrawBuffers later builds a pipeline key, fetches the pipeline from
 * the caches, writes and binds the constants, applies the dirty state and issues one draw per
 * range. Programs and their parameters must have been set beforehand, since the constant area
 * written here is laid out at that point. Pipeline, streams and offsets last given to the encoder
 * are remembered to skip repeated binds.
 */
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Metal/BufferMetalImpl.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Metal/GpuProgramMetal.h"
#include "Runtime/Device/Metal/MetalHostHooks.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"

#include <cstring>

namespace
{
// Bits of m_MatrixDirty. World or view being set makes GetWorldViewMatrix recompute its cached
// product.
constexpr uint32_t kMetalDirtyWorld = 1;
constexpr uint32_t kMetalDirtyView = 2;
constexpr uint32_t kMetalDirtyProjection = 4;

// Gives the pixel format for a pipeline key, with 0 standing for no attachment. The second texture
// is the one used for stencil.
uint64_t SurfaceFormat(const RenderSurfaceBase* surface, bool second)
{
    if (surface == nullptr || (surface->flags & kSurfaceNoStorage) != 0)
        return 0;
    const RenderSurfaceMetal* metal = static_cast<const RenderSurfaceMetal*>(surface);
    const mtl::TextureRef& texture = second ? metal->secondTexture : metal->texture;
    return texture != nullptr ? texture->pixelFormat() : 0;
}

mtl::Buffer* MetalBufferOf(GfxBuffer* buffer)
{
    const MetalBufferCopies* copies = MetalCopiesOf(buffer);
    return copies != nullptr ? copies->CurrentBuffer().get() : nullptr;
}

// Needs a buffer that has Metal copies, as the result is dereferenced unchecked; callers first
// test MetalBufferOf for null.
const mtl::BufferRef& MetalBufferRefOf(GfxBuffer* buffer)
{
    return MetalCopiesOf(buffer)->CurrentBuffer();
}

// A matrix that cannot be inverted yields identity, so shaders still receive defined values.
Matrix4x4f AffineInverseOf(const Matrix4x4f& m)
{
    Matrix4x4f inverse;
    if (!InvertMatrixAffine(m, inverse))
        inverse.SetIdentity();
    return inverse;
}

// Takes the matrix by value, so the caller's matrix stays untransposed.
Matrix4x4f TransposeOf(Matrix4x4f m)
{
    m.Transpose();
    return m;
}
} // namespace

// The handle is the address of the description held by m_Caches, merely cast. The matching setter
// casts it back, and so do the depth, stencil and raster pairs below.
const DeviceBlendState* GfxDeviceMetal::CreateBlendState(const BlendStateDesc& desc)
{
    return reinterpret_cast<const DeviceBlendState*>(m_Caches.StoreBlend(desc));
}

const DeviceDepthState* GfxDeviceMetal::CreateDepthState(const DepthStateDesc& desc)
{
    return reinterpret_cast<const DeviceDepthState*>(m_Caches.StoreDepth(desc));
}

const DeviceStencilState* GfxDeviceMetal::CreateStencilState(const StencilStateDesc& desc)
{
    return reinterpret_cast<const DeviceStencilState*>(m_Caches.StoreStencil(desc));
}

const DeviceRasterState* GfxDeviceMetal::CreateRasterState(const RasterStateDesc& desc)
{
    return reinterpret_cast<const DeviceRasterState*>(m_Caches.StoreRaster(desc));
}

void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state)
{
    // Needs no dirty flag: the blend pointer is part of the pipeline key, which is rebuilt for
    // each draw.
    m_Blend = reinterpret_cast<const BlendStateDesc*>(state);
}

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    const RasterStateDesc* raster = reinterpret_cast<const RasterStateDesc*>(state);
    // Compares addresses, not contents; setting the same handle again costs no encoder calls.
    if (raster != m_Raster)
    {
        m_Raster = raster;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    const DepthStateDesc* depth = reinterpret_cast<const DepthStateDesc*>(state);
    if (depth != m_Depth)
    {
        m_Depth = depth;
        m_DepthStencilDirty = true;
    }
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    const StencilStateDesc* stencil = reinterpret_cast<const StencilStateDesc*>(state);
    // The reference value is not part of the cached state object, but a change to it must still
    // reach the encoder, so it raises the same flag.
    if (stencil != m_Stencil || stencilRef != m_StencilRef)
    {
        m_Stencil = stencil;
        m_StencilRef = stencilRef;
        m_DepthStencilDirty = true;
    }
}

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    m_MatrixDirty |= kMetalDirtyWorld;
}

void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    builtinParams.matrices[kBuiltinMatrixView] = matrix;
    // Uses the device projection stored at this moment. A projection set later enters the
    // view-projection product only at the next SetViewMatrix, so set the projection first.
    MultiplyMatrices4x4(
        builtinParams.matrices[kBuiltinMatrixProjection], matrix, builtinParams.matrices[kBuiltinMatrixViewProjection]);
    // A new view resets the world matrix, so SetWorldMatrix has to follow SetViewMatrix, not
    // precede it.
    m_World.SetIdentity();
    m_MatrixDirty |= kMetalDirtyWorld | kMetalDirtyView;
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // Keeps the matrix as the caller gave it; the converted form goes to the built-in parameters
    // and is the one used for drawing.
    m_Projection = matrix;
    Matrix4x4f& device = builtinParams.matrices[kBuiltinMatrixProjection];
    device = matrix;
    // Metal clips depth at 0, never in the GL-style -w..w: the projection is always converted.
    CalculateDeviceProjectionMatrix(device, false, invertProjection);
    m_MatrixDirty |= kMetalDirtyProjection;
}

// Computes view * world lazily and caches it, even though the method is const. With a view
// translating by (0, 0, -5) and a world translating by (1, 0, 0), the result translates by (1, 0,
// -5). Setters must raise a dirty bit, or the old product is returned.
const Matrix4x4f& GfxDeviceMetal::GetWorldViewMatrix() const
{
    if ((m_MatrixDirty & (kMetalDirtyWorld | kMetalDirtyView)) != 0)
    {
        MultiplyMatrices4x4(builtinParams.matrices[kBuiltinMatrixView], m_World, m_WorldView);
        m_MatrixDirty &= ~(kMetalDirtyWorld | kMetalDirtyView);
    }
    return m_WorldView;
}

// The six per-draw matrices in binding order, written into each stage's constant area.
void GfxDeviceMetal::WriteBuiltinMatrices()
{
    const Matrix4x4f& worldView = GetWorldViewMatrix();
    Matrix4x4f matrices[kBuiltinPerDrawMatrixCount];
    // The projection here is already in device form, so this is the complete object-to-clip
    // transform.
    MultiplyMatrices4x4(builtinParams.matrices[kBuiltinMatrixProjection], worldView, matrices[0]);
    matrices[1] = worldView;
    matrices[2] = m_World;
    matrices[3] = AffineInverseOf(m_World);
    matrices[4] = TransposeOf(worldView);
    // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale.
    matrices[5] = TransposeOf(AffineInverseOf(worldView));
    for (int stage = kShaderStageVertex; stage < kShaderStageCount; ++stage)
    {
        if (m_Programs[stage] == nullptr || m_Parameters[stage] == nullptr)
            continue;
        const BuiltinMatrixBinding* bindings = m_Parameters[stage]->GetBuiltinMatrices();
        stageMatrixBindings[stage - 1] = bindings;
        const dynamic_array<ConstantBufferParameter>& buffers = m_Parameters[stage]->GetConstantBuffers();
        // Just the first constant buffer of a stage is considered; with none, size 0 makes the
        // range test below reject each matrix.
        const int32_t size = buffers.empty() ? 0 : buffers[0].size;
        uint8_t* data = m_Ring.StageData(m_Programs[stage]->GetStage());
        for (int slot = 0; slot < kBuiltinPerDrawMatrixCount; ++slot)
        {
            // A negative index means the program does not use that matrix. The end must also fit:
            // with a 128-byte buffer, index 64 is written since 64 + 64 = 128, while index 80
            // would end at 144 and is skipped.
            const int32_t index = bindings[slot].parameterIndex;
            if (index >= 0 && index + int32_t(sizeof(Matrix4x4f)) <= size)
                std::memcpy(data + index, matrices[slot].GetPtr(), sizeof(Matrix4x4f));
        }
    }
}

// Constants take buffer slot 0 in both stages, which is why vertex streams start at slot 1.
void GfxDeviceMetal::BindConstants()
{
    mtl::RenderCommandEncoder* encoder = GetMetalState().encoder.get();
    if (encoder == nullptr)
        return;
    for (int stage = kShaderStageVertex; stage < kShaderStageCount; ++stage)
    {
        if (m_Programs[stage] == nullptr || m_Parameters[stage] == nullptr
            || m_Parameters[stage]->GetConstantBuffers().empty())
            continue;
        if (m_Programs[stage]->GetStage() == kGpuProgramStageVertex)
            encoder->setVertexBuffer(m_Ring.CurrentBuffer(), m_Ring.StageOffset(kShaderStageVertex), 0);
        else
            encoder->setFragmentBuffer(m_Ring.CurrentBuffer(), m_Ring.StageOffset(kShaderStageFragment), 0);
    }
}

// The order matters. The render pass comes first because BindConstants needs its encoder, the
// matrices go into the ring area while it is open, and the area is closed only after its buffer
// and offsets have been bound.
void GfxDeviceMetal::BeforeDrawCall()
{
    GetWorldViewMatrix();
    EnsureRenderPass();
    WriteBuiltinMatrices();
    BindConstants();
    m_Ring.CloseArea(Device(), GetMetalState().frameNumber.load());
}

void GfxDeviceMetal::ApplyRasterState()
{
    // The flag stays set when there is no raster state or encoder, so the state is applied at a
    // later draw instead of being lost.
    if (!m_RasterDirty || m_Raster == nullptr)
        return;
    mtl::RenderCommandEncoder* encoder = GetMetalState().encoder.get();
    if (encoder == nullptr)
        return;
    m_RasterDirty = false;
    // A forcedCullMode of -1 means no override; any other value replaces the mode of the raster
    // state.
    const int cull = forcedCullMode != -1 ? forcedCullMode : m_Raster->cullMode;
    encoder->setCullMode(MetalCullMode(cull));
    // Flipping any one of the three flags flips the winding. With all three false, (false ==
    // false) is true and differs from invertProjection, giving clockwise; setting invertProjection
    // alone gives counter-clockwise. With culling off the winding is left clockwise.
    const bool counterClockwise = cull != kCullOff && ((m_NegativeScale == invertCulling) == invertProjection);
    encoder->setFrontFacingWinding(counterClockwise ? mtl::kWindingCounterClockwise : mtl::kWindingClockwise);
    // The device-wide biases add to those of the raster state.
    encoder->setDepthBias(float(m_Raster->depthBias) + depthBias, m_Raster->slopeDepthBias + slopeDepthBias, 0.0f);
    encoder->setTriangleFillMode(m_Wireframe ? mtl::kFillLines : mtl::kFillFill);
}

void GfxDeviceMetal::ApplyDepthStencilState(bool depthPresent, bool stencilPresent)
{
    if (!m_DepthStencilDirty)
        return;
    mtl::RenderCommandEncoder* encoder = GetMetalState().encoder.get();
    if (encoder == nullptr)
        return;
    m_DepthStencilDirty = false;
    MetalDepthStencilKey key;
    // Clears padding as well as fields, so equal keys are also equal byte for byte.
    std::memset(&key, 0, sizeof(key));
    key.depth = m_Depth;
    key.stencil = m_Stencil;
    key.invertProjection = invertProjection ? 1 : 0;
    key.depthPresent = depthPresent ? 1 : 0;
    key.stencilPresent = stencilPresent ? 1 : 0;
    const MetalHostHooks& hooks = GetMetalHostHooks();
    // An absent hook counts as a system older than iOS 8.1.
    const bool ios81 = hooks.isIOS81OrLater != nullptr && hooks.isIOS81OrLater();
    mtl::DepthStencilState* state = m_Caches.DepthStencilState(Device(), key, ios81);
    if (depthPresent)
    {
        // The cache owns the state; the encoder is handed a non-owning reference.
        encoder->setDepthStencilState(mtl::DepthStencilStateRef(mtl::DepthStencilStateRef(), state));
    }
    encoder->setStencilReferenceValue(uint32_t(m_StencilRef));
}

// Binds up to streamCount vertex buffers at slots 1 and up, skipping those whose buffer and offset
// are unchanged. It uses the encoder unchecked, so the caller must have one.
void GfxDeviceMetal::BindStreams(const VertexStreamSource* streams, int streamCount, int baseVertex, bool defaultStream)
{
    mtl::RenderCommandEncoder* encoder = GetMetalState().encoder.get();
    for (int k = 0; k < streamCount; ++k)
    {
        GfxBuffer* vertexBuffer = streams[k].buffer;
        mtl::Buffer* buffer = MetalBufferOf(vertexBuffer);
        // The base vertex is applied as a byte offset: base vertex 100 with stride 32 starts at
        // byte 3200.
        const int32_t offset = baseVertex * int32_t(streams[k].stride);
        if (buffer == m_BoundStreams[k] && offset == m_BoundOffsets[k])
            continue;
        m_BoundStreams[k] = buffer;
        m_BoundOffsets[k] = offset;
        if (buffer != nullptr)
            encoder->setVertexBuffer(MetalBufferRefOf(vertexBuffer), size_t(offset), k + 1);
    }
    // Slot 5 lies just past the four streams that DrawBuffers allows, so the default attributes
    // never collide with a real stream.
    if (defaultStream)
        encoder->setVertexBuffer(m_DefaultAttributes, 0, 5);
}

// Collects what the pipeline lookup depends on: programs, vertex layout, blend state, strides,
// attachment formats and sample count. A new input that affects the pipeline has to be added here,
// or draws that differ only in it would share a key.
MetalPipelineKey GfxDeviceMetal::BuildPipelineKey(const VertexStreamSource* streams, int streamCount,
    VertexDeclaration* declaration, const VertexChannelBinding& channels, bool depthPresent, bool stencilPresent) const
{
    const MetalGlobalState& state = GetMetalState();
    MetalPipelineKey key;
    // Unused strides and color formats must read as zero, or equal setups would produce different
    // keys.
    std::memset(static_cast<void*>(&key), 0, sizeof(key));
    key.vertexProgram = m_Programs[kShaderStageVertex];
    key.fragmentProgram = m_Programs[kShaderStageFragment];
    key.declaration = static_cast<const VertexDeclarationMetal*>(declaration);
    key.blend = m_Blend;
    std::memcpy(&key.channels, &channels, sizeof(VertexChannelBinding));
    for (int k = 0; k < streamCount; ++k)
        key.streamStrides[k] = uint8_t(streams[k].stride);
    for (int i = 0; i < state.setup.colorCount && i < 8; ++i)
        key.colorFormats[i] = SurfaceFormat(state.setup.color[i], false);
    key.depthFormat = depthPresent ? SurfaceFormat(state.setup.depthSurface, false) : 0;
    key.stencilFormat = stencilPresent ? SurfaceFormat(state.setup.depthSurface, true) : 0;
    // Sample count follows the first color surface, and is 1 when there is none.
    key.sampleCount = state.setup.color[0] != nullptr ? state.setup.color[0]->samples : 1;
    key.depthWrite = depthPresent && m_Depth != nullptr && m_Depth->depthWrite != 0 ? 1 : 0;
    key.stencilPresent = stencilPresent ? 1 : 0;
    // Checks slots 12 to 27 among those the program reads. If slot 14 is in the mask but its
    // channel is -1, or the declaration gives that channel dimension 0, no stream feeds it and the
    // default stream is needed.
    for (int i = 0; i < 16; ++i)
    {
        const int slot = 12 + i;
        if ((channels.targetMask & (1u << slot)) == 0)
            continue;
        const int channel = channels.channelPerSlot[slot];
        if (channel < 0 || channel >= kShaderChannelCount || key.declaration == nullptr
            || key.declaration->layout.channels[channel].dimension == 0)
            key.defaultStream = 1;
    }
    return key;
}

void GfxDeviceMetal::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
    const DeviceDrawRange* ranges, int rangeCount, VertexDeclaration* declaration,
    const VertexChannelBinding& channels)
{
    if (declaration == nullptr)
        return;
    // Limits streams to slots 1 to 4, keeping slot 5 free for the default attributes.
    streamCount = std::clamp(streamCount, 0, 4);
    const MetalGlobalState& state = GetMetalState();
    const RenderSurfaceMetal* depth = AsMetalSurface(state.setup.depthSurface);
    const bool depthPresent = depth != nullptr && (depth->flags & kSurfaceNoStorage) == 0 && depth->texture != nullptr;
    const bool stencilPresent = depth != nullptr && (depth->flags & kSurfaceNoStorage) == 0 && !depth->isColor
        && depth->secondTexture != nullptr;
    const MetalPipelineKey key
        = BuildPipelineKey(streams, streamCount, declaration, channels, depthPresent, stencilPresent);
    mtl::RenderPipelineState* pipeline
        = m_Caches.PipelineState(Device(), key, state.setup.colorCount, m_DefaultChannel);
    // Runs even if no pipeline was obtained, so the constant area still gets closed. The encoder
    // is read only afterwards, because EnsureRenderPass is called in here.
    BeforeDrawCall();
    // Metal refuses to draw without a pipeline state: a failed one skips the draw.
    mtl::RenderCommandEncoder* encoder = state.encoder.get();
    if (pipeline == nullptr || encoder == nullptr)
        return;
    if (pipeline != m_EncoderPipeline)
    {
        encoder->setRenderPipelineState(mtl::PipelineStateRef(mtl::PipelineStateRef(), pipeline));
        m_EncoderPipeline = pipeline;
    }
    ApplyDepthStencilState(depthPresent, stencilPresent);
    ApplyRasterState();
    BindTextureTable();
    if (rangeCount > 0)
        frameStats.batches += 1;
    // Null selects the non-indexed path for all ranges.
    mtl::Buffer* indices = MetalBufferOf(indexBuffer);
    for (int r = 0; r < rangeCount; ++r)
    {
        const DeviceDrawRange& range = ranges[r];
        // The draw calls below pass no base vertex, so a change of it means new stream offsets.
        // Ranges with base vertices 0, 0, 100 bind at the first and third.
        if (r == 0 || range.baseVertex != ranges[r - 1].baseVertex)
            BindStreams(streams, streamCount, range.baseVertex, key.defaultStream != 0);
        const int primitive = MetalPrimitiveType(range.topology);
        int n = range.vertexCount;
        if (indices != nullptr)
        {
            // Indices are 16 bits wide and the start is given in bytes, so index 30 begins at byte
            // 60.
            encoder->drawIndexedPrimitives(primitive, size_t(range.indexCount), mtl::kIndexUInt16,
                MetalBufferRefOf(indexBuffer), size_t(range.firstIndexByte));
            // Primitives are counted from indices when there are any, otherwise from vertices.
            n = range.indexCount;
        }
        else
            encoder->drawPrimitives(primitive, size_t(range.firstVertex), size_t(range.vertexCount));
        const int primitives = MetalPrimitiveCount(range.topology, n);
        frameStats.drawCalls += 1;
        frameStats.triangles += primitives;
        frameStats.primitives += primitives;
        frameStats.vertices += range.vertexCount;
    }
}

// The client's render state: default and cached state objects, matrix, viewport and scissor
// shadows, the flags its getters answer, clears and per-draw values.
#include "Runtime/Device/Threaded/GfxDeviceClient.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Device/Threaded/ClientRenderSurface.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

namespace
{
// The write mask is left out of the comparison because CreateBlendState has already used it as the
// index that picks the default entry to compare with.
bool SameBlendBytes(const BlendStateDesc& left, const BlendStateDesc& right)
{
    return left.sourceColor == right.sourceColor && left.destinationColor == right.destinationColor
        && left.sourceAlpha == right.sourceAlpha && left.destinationAlpha == right.destinationAlpha
        && left.colorOperation == right.colorOperation && left.alphaOperation == right.alphaOperation
        && left.alphaToCoverage == right.alphaToCoverage;
}

// Looks the descriptor up in its cache; a new entry gets its real state through `create`.
template<class Desc, class Entry, class Map, class Create>
Entry* FindOrCreate(Map& cache, const Desc& desc, bool& created, Create create)
{
    // Equal descriptors share one entry, so asking twice yields the same pointer and `create` does
    // not run again.
    const auto found = cache.find(desc);
    if (found != cache.end())
    {
        created = false;
        return found->second;
    }
    // The entry lives on the heap because its address is handed out as the state handle. The map
    // stores just the pointer, so growth of the map cannot move an entry that callers still hold.
    Entry* entry = new Entry {desc, nullptr};
    cache.emplace(desc, entry);
    created = true;
    // Runs on a miss alone, once the entry is complete except for realState, which is still null
    // at this point.
    create(entry);
    return entry;
}

// The state pointers that callers hold are really addresses of the client's own entries, and this
// undoes the cast made by the Create functions. Nothing checks the type: the Entry argument must
// match the kind of state, and the pointer must come from this client.
template<class Entry, class State> const Entry* EntryOf(const State* state)
{
    return reinterpret_cast<const Entry*>(state);
}
} // namespace

// Fills in realState alone, so the default tables must already hold their descriptors. It calls
// the real device directly instead of queuing commands, which means m_RealDevice must be set and
// usable from the calling thread.
void GfxDeviceClient::CreateDefaultStates()
{
    for (RasterEntry& entry : m_DefaultRaster)
        entry.realState = m_RealDevice->CreateRasterState(entry.desc);
    for (auto& row : m_DefaultDepth)
        for (DepthEntry& entry : row)
            entry.realState = m_RealDevice->CreateDepthState(entry.desc);
    for (BlendEntry& entry : m_DefaultBlend)
        entry.realState = m_RealDevice->CreateBlendState(entry.desc);
}

// Counts what the caches hold and leaves out the default tables. A request answered from a default
// entry, such as a raster state without bias, does not change the result.
size_t GfxDeviceClient::GetStateCacheSize() const
{
    return m_BlendCache.size() + m_DepthCache.size() + m_StencilCache.size() + m_RasterCache.size();
}

const DeviceBlendState* GfxDeviceClient::CreateBlendState(const BlendStateDesc& desc)
{
    // The mask check comes first because it bounds the index: masks 0 to 15 have a default entry.
    // A descriptor with mask 15 whose other fields match m_DefaultBlend[15] gets that entry, with
    // no cache insertion and no command.
    if (desc.writeMask < 16 && SameBlendBytes(desc, m_DefaultBlend[desc.writeMask].desc))
        return reinterpret_cast<const DeviceBlendState*>(&m_DefaultBlend[desc.writeMask]);
    bool created = false;
    BlendEntry* entry = FindOrCreate<BlendStateDesc, BlendEntry>(m_BlendCache, desc, created,
        [this](BlendEntry* e)
        {
            // When serializing, realState is still null after this call, and the command carries
            // the entry's address so that it can be filled in later. The entry must therefore
            // outlive the command.
            if (m_Serializing)
            {
                WriteCommandPointer(kGfxCmd_CreateBlendState, e);
                Writer().Publish();
            }
            else if (m_RealDevice != nullptr)
                e->realState = m_RealDevice->CreateBlendState(e->desc);
        });
    return reinterpret_cast<const DeviceBlendState*>(entry);
}

const DeviceDepthState* GfxDeviceClient::CreateDepthState(const DepthStateDesc& desc)
{
    // The default table is indexed by the compare function: one outside it has no entry.
    if (desc.depthFunction > 8)
    {
        RADIR_LOG_ERROR("Depth state with an invalid compare function");
        return nullptr;
    }
    // Every nonzero depthWrite selects row 1. With depthWrite 2 and depthFunction 4 the result is
    // m_DefaultDepth[1][4]. No cache entry or command is needed, since CreateDefaultStates gives
    // these entries their real states.
    return reinterpret_cast<const DeviceDepthState*>(&m_DefaultDepth[desc.depthWrite != 0 ? 1 : 0][desc.depthFunction]);
}

// There is no default table for stencil states, so each distinct descriptor gets a cache entry.
// Later calls with an equal descriptor return that entry and send nothing.
const DeviceStencilState* GfxDeviceClient::CreateStencilState(const StencilStateDesc& desc)
{
    bool created = false;
    StencilEntry* entry = FindOrCreate<StencilStateDesc, StencilEntry>(m_StencilCache, desc, created,
        [this](StencilEntry* e)
        {
            if (m_Serializing)
            {
                WriteCommandPointer(kGfxCmd_CreateStencilState, e);
                Writer().Publish();
            }
            else if (m_RealDevice != nullptr)
                e->realState = m_RealDevice->CreateStencilState(e->desc);
        });
    return reinterpret_cast<const DeviceStencilState*>(entry);
}

const DeviceRasterState* GfxDeviceClient::CreateRasterState(const RasterStateDesc& desc)
{
    // -0.0 compares equal to 0.0: a bias-free descriptor whatever the sign of its zero.
    if (desc.depthBias == 0 && desc.slopeDepthBias == 0.0f && desc.cullMode >= 0 && desc.cullMode < 3)
        return reinterpret_cast<const DeviceRasterState*>(&m_DefaultRaster[desc.cullMode]);
    // Reached with a bias or with a cull mode outside 0 to 2. For example, cull mode 2 with a
    // depthBias of 1 gets a cached entry, while the same mode with zero bias was already answered
    // by m_DefaultRaster[2].
    bool created = false;
    RasterEntry* entry = FindOrCreate<RasterStateDesc, RasterEntry>(m_RasterCache, desc, created,
        [this](RasterEntry* e)
        {
            if (m_Serializing)
            {
                WriteCommandPointer(kGfxCmd_CreateRasterState, e);
                Writer().Publish();
            }
            else if (m_RealDevice != nullptr)
                e->realState = m_RealDevice->CreateRasterState(e->desc);
        });
    return reinterpret_cast<const DeviceRasterState*>(entry);
}

// The serialized path sends the client entry itself, not its realState, because the command that
// creates the real state may still be waiting in the stream. The direct path can unwrap the entry
// at once. Null is passed on as null in both cases.
void GfxDeviceClient::SetBlendState(const DeviceBlendState* state)
{
    if (m_Serializing)
        WriteCommandPointer(kGfxCmd_SetBlendState, state);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetBlendState(state != nullptr ? EntryOf<BlendEntry>(state)->realState : nullptr);
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    if (m_Serializing)
        WriteCommandPointer(kGfxCmd_SetRasterState, state);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRasterState(state != nullptr ? EntryOf<RasterEntry>(state)->realState : nullptr);
}

// Null is a possible argument here, since CreateDepthState returns it for a compare function above
// 8. It is forwarded without being dereferenced.
void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    if (m_Serializing)
        WriteCommandPointer(kGfxCmd_SetDepthState, state);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetDepthState(state != nullptr ? EntryOf<DepthEntry>(state)->realState : nullptr);
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (m_Serializing)
    {
        // The reader must take the pointer first and then the 32-bit reference value. A change to
        // this order or to the width of the value has to be made on both sides.
        WriteCommandPointer(kGfxCmd_SetStencilState, state);
        Writer().WriteValue<int32_t>(stencilRef);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetStencilState(state != nullptr ? EntryOf<StencilEntry>(state)->realState : nullptr, stencilRef);
}

// Sends no command and makes no call to the real device. The value is stored in the client and in
// its context, and the two copies have to stay equal.
void GfxDeviceClient::SetStencilRefBits(int32_t bits)
{
    stencilRefBits = bits;
    m_Context->stencilRefBits = bits;
}

// Evaluates `value` when serializing and the arguments inside `call` otherwise, so neither may
// have side effects the other path needs. The callers widen bool to uint32_t, which fixes the size
// of what the stream carries. The do-while lets the macro stand as one statement before a
// semicolon.
#define RADIR_CLIENT_FORWARD_VALUE(command, call, value)                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        if (m_Serializing)                                                                                             \
            WriteCommandValue(command, value);                                                                         \
        else if (m_RealDevice != nullptr)                                                                              \
            m_RealDevice->call;                                                                                        \
    } while (false)

void GfxDeviceClient::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_World.SetIdentity();
    m_Projection.SetIdentity();
    m_WorldView.SetIdentity();
    builtinParams.matrices[kBuiltinMatrixView].SetIdentity();
    builtinParams.matrices[kBuiltinMatrixProjection].SetIdentity();
    builtinParams.matrices[kBuiltinMatrixViewProjection].SetIdentity();
    // 7 sets all three dirty bits: 1 for the world matrix, 2 for the view and 4 for the
    // projection. The next GetWorldViewMatrix then multiplies again instead of relying on the
    // stored product.
    m_MatrixDirty = 7;
    if (m_Serializing)
        Writer().WriteCommand(kGfxCmd_InvalidateState);
    else if (m_RealDevice != nullptr)
        m_RealDevice->InvalidateState();
}

void GfxDeviceClient::SetAuxiliaryValue(int32_t value)
{
    auxiliaryValue = value;
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetAuxiliaryValue, SetAuxiliaryValue(value), value);
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool enable)
{
    // An unchanged value is dropped before it costs a command. SetProjectionMatrix reads the flag
    // at the moment it is called, so the flag has to be set before the projection it should
    // affect.
    if (enable == invertProjection)
        return;
    GfxDevice::SetInvertProjectionMatrix(enable);
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetInvertProjectionMatrix, SetInvertProjectionMatrix(enable), uint32_t(enable));
}

void GfxDeviceClient::BlendBarrier()
{
    if (m_Serializing)
        Writer().WriteCommand(kGfxCmd_BlendBarrier);
    else if (m_RealDevice != nullptr)
        m_RealDevice->BlendBarrier();
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetSRGBWrite, SetSRGBWrite(enable), uint32_t(enable));
}

// The client's copy is updated straight away, while a queued command reaches the real device
// later. Getters can thus answer without waiting for the render thread.
void GfxDeviceClient::SetInvertCulling(bool enable)
{
    invertCulling = enable;
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetInvertCulling, SetInvertCulling(enable), uint32_t(enable));
}

void GfxDeviceClient::SetForceCullMode(int cullMode)
{
    forcedCullMode = cullMode;
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetForceCullMode, SetForceCullMode(cullMode), int32_t(cullMode));
}

void GfxDeviceClient::SetWireframe(bool enable)
{
    m_Wireframe = enable;
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetWireframe, SetWireframe(enable), uint32_t(enable));
}

void GfxDeviceClient::SetLODFadeParameter(float fade)
{
    GfxDevice::SetLODFadeParameter(fade);
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetLODFadeParameter, SetLODFadeParameter(fade), fade);
}

// Keeps no copy in the client: the value goes straight to the stream or to the real device.
void GfxDeviceClient::SetNegativeScaleFrontFace(bool negative)
{
    RADIR_CLIENT_FORWARD_VALUE(
        kGfxCmd_SetNegativeScaleFrontFace, SetNegativeScaleFrontFace(negative), uint32_t(negative ? 1 : 0));
}

void GfxDeviceClient::SetStereoTarget(bool right)
{
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetStereoTarget, SetStereoTarget(right), uint32_t(right ? 1 : 0));
}

void GfxDeviceClient::VRDeviceHookA(int value)
{
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_VRDeviceHookA, VRDeviceHookA(value), int32_t(value));
}

void GfxDeviceClient::VRDeviceHookB(int value)
{
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_VRDeviceHookB, VRDeviceHookB(value), int32_t(value));
}

void GfxDeviceClient::VRDeviceHookC(int value)
{
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_VRDeviceHookC, VRDeviceHookC(value), int32_t(value));
}

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_World = matrix;
    // Marks the world-view product as stale without computing it. Setting several world matrices
    // in a row costs no multiplication until GetWorldViewMatrix is called.
    m_MatrixDirty |= 1;
    if (m_Serializing)
    {
        Writer().WriteCommand(kGfxCmd_SetWorldMatrix);
        Writer().WriteValue(matrix);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetWorldMatrix(matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    // 3 covers the view bit and the world bit, because the world matrix is reset further down as
    // well.
    m_MatrixDirty |= 3;
    builtinParams.matrices[kBuiltinMatrixView] = matrix;
    // The product uses the device projection held at this moment, so the projection must be set
    // before the view for the product to include it.
    MultiplyMatrices4x4(
        builtinParams.matrices[kBuiltinMatrixProjection], matrix, builtinParams.matrices[kBuiltinMatrixViewProjection]);
    // Setting a view discards the world matrix, so callers must set the view first and the world
    // after it. SetWorldMatrix(W) followed by SetViewMatrix(V) leaves a world-view matrix of V,
    // not of V times W.
    m_World.SetIdentity();
    if (m_Serializing)
    {
        Writer().WriteCommand(kGfxCmd_SetViewMatrix);
        Writer().WriteValue(matrix);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetViewMatrix(matrix);
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // GetWorldViewMatrix tests bits 1 and 2 alone, so a new projection does not make it multiply
    // again.
    m_MatrixDirty |= 4;
    // Two versions are kept: m_Projection holds the matrix as the caller gave it, and the builtin
    // slot holds the one adjusted for the device.
    m_Projection = matrix;
    Matrix4x4f& device = builtinParams.matrices[kBuiltinMatrixProjection];
    device = matrix;
    // The real device's own adjustment, run here so the client answers as the device will. GL
    // keeps its native clip space.
    if (m_RealDevice != nullptr)
    {
        const int api = m_RealDevice->GetRenderer();
        const bool nativeClipSpace
            = api == kGfxRendererOpenGLES20 || api == kGfxRendererOpenGLES3x || api == kGfxRendererOpenGLCore;
        m_RealDevice->CalculateDeviceProjectionMatrix(device, nativeClipSpace, invertProjection);
    }
    if (m_Serializing)
    {
        // The unadjusted matrix is sent. The real device makes its own adjustment, and sending the
        // client's adjusted copy would apply it twice.
        Writer().WriteCommand(kGfxCmd_SetProjectionMatrix);
        Writer().WriteValue(matrix);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetProjectionMatrix(matrix);
}

// Multiplies when needed and then clears the two bits it has served. With m_MatrixDirty at 7, the
// product is rebuilt and 4 is left, so the next call returns the stored matrix. Though const, it
// writes m_WorldView and m_MatrixDirty, so even concurrent readers would need a lock. The returned
// reference shows later updates too.
const Matrix4x4f& GfxDeviceClient::GetWorldViewMatrix() const
{
    if ((m_MatrixDirty & 3) != 0)
    {
        MultiplyMatrices4x4(builtinParams.matrices[kBuiltinMatrixView], m_World, m_WorldView);
        m_MatrixDirty &= ~3u;
    }
    return m_WorldView;
}

const Matrix4x4f& GfxDeviceClient::GetViewMatrix() const
{
    return builtinParams.matrices[kBuiltinMatrixView];
}

// Returns the matrix after the device adjustment, which can differ from the one passed to
// SetProjectionMatrix.
const Matrix4x4f& GfxDeviceClient::GetDeviceProjectionMatrix() const
{
    return builtinParams.matrices[kBuiltinMatrixProjection];
}

void GfxDeviceClient::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetViewport, SetViewport(rect), rect);
}

void GfxDeviceClient::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    // Giving a rectangle also turns scissoring on; there is no separate call to enable it.
    m_ScissorEnabled = 1;
    RADIR_CLIENT_FORWARD_VALUE(kGfxCmd_SetScissorRect, SetScissorRect(rect), rect);
}

void GfxDeviceClient::DisableScissor()
{
    // The last rectangle stays in m_Scissor, so the flag must be read along with it to know
    // whether it applies.
    m_ScissorEnabled = 0;
    if (m_Serializing)
        Writer().WriteCommand(kGfxCmd_DisableScissor);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DisableScissor();
}

void GfxDeviceClient::Clear(
    uint32_t clearFlags, const ColorRGBAf& color, float depth, uint32_t stencil, const ShaderPassContext& passContext)
{
    // The surfaces are marked while frame statistics are being timed and are otherwise left as
    // they are. Bit 1 concerns the active color surfaces, and bits 2 and 4 both concern the depth
    // surface. Flags of 5 therefore mark every active color surface that has a client object, and
    // the depth surface as well.
    if (frameStats.timing)
    {
        if ((clearFlags & 1u) != 0)
            for (int index = 0; index < m_ActiveColorCount; ++index)
                if (ClientRenderSurface* surface = Client(m_ActiveColor[index]))
                    surface->surfaceState = 1;
        if ((clearFlags & 6u) != 0)
            if (ClientRenderSurface* surface = Client(m_ActiveDepth))
                surface->surfaceState = 1;
    }
    if (m_Serializing)
    {
        const GfxClearPayload payload {clearFlags, {color.r, color.g, color.b, color.a}, depth, stencil};
        Writer().WriteCommand(kGfxCmd_Clear);
        Writer().WriteValue(payload);
        // Published at once instead of waiting for a later command to do it.
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->Clear(clearFlags, color, depth, stencil, passContext);
}

// The stream gets the stage and count as one pair, then the bindings as a single item. The reader
// needs the count first to know the item's size: 3 bindings take 3 times sizeof(GfxTextureBinding)
// bytes.
void GfxDeviceClient::SetTextures(int stage, int count, const GfxTextureBinding* textures)
{
    if (m_Serializing)
    {
        const uint32_t stageAndCount[2] = {uint32_t(stage), uint32_t(count)};
        Writer().WriteCommand(kGfxCmd_SetTextures);
        Writer().WriteValue(stageAndCount);
        Writer().WriteItem(textures, uint32_t(count) * uint32_t(sizeof(GfxTextureBinding)));
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetTextures(stage, count, textures);
}

void GfxDeviceClient::SetTextureParams(int32_t textureID, int dimension, const GfxSamplerSettings& settings)
{
    if (m_Serializing)
    {
        // Starts zeroed, so a payload member that is not assigned below is sent as zero and not as
        // leftover stack contents.
        GfxTextureParamsPayload params {};
        params.textureID = textureID;
        params.dimension = dimension;
        params.filterMode = settings.filterMode;
        params.wrapMode = settings.wrapMode;
        params.anisoLevel = settings.anisoLevel;
        params.mipBias = settings.mipBias;
        params.hasMipMap = settings.hasMipMap ? 1 : 0;
        params.colorSpace = settings.colorSpace;
        params.compareMode = settings.compareMode;
        Writer().WriteCommand(kGfxCmd_SetTextureParams);
        Writer().WriteValue(params);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetTextureParams(textureID, dimension, settings);
}

void GfxDeviceClient::AddSetPassCall()
{
    if (m_Threaded)
        Writer().WriteCommand(kGfxCmd_AddSetPassCall);
    else if (m_RealDevice != nullptr)
        m_RealDevice->AddSetPassCall();
}

// The client and the real device each keep their own statistics, so both have to be reset.
void GfxDeviceClient::ResetFrameStats()
{
    frameStats.Reset();
    if (m_Serializing)
        Writer().WriteCommand(kGfxCmd_ResetFrameStats);
    else if (m_RealDevice != nullptr)
        m_RealDevice->ResetFrameStats();
}

void GfxDeviceClient::BeginFrameStats()
{
    SetBackBufferState(0);
    frameStats.BeginFrameStats();
    if (m_Serializing)
    {
        // The wait counter is a running total, so its value at the start of the frame is saved for
        // EndFrameStats to subtract. It is saved when serializing alone, so m_Serializing must not
        // change between the two calls.
        m_FrameStartWriterWait = GetCurrentStream().GetWriterWaitSeconds();
        Writer().WriteCommand(kGfxCmd_BeginFrameStats);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->BeginFrameStats();
}

void GfxDeviceClient::EndFrameStats()
{
    // Has to come before the correction below, which adjusts the finished frameTime. If the wait
    // counter went from 1.50 to 1.52 seconds during the frame, a frameTime of 0.030 becomes 0.010.
    // The difference is taken before it is narrowed to float.
    frameStats.EndFrameStats();
    if (m_Serializing)
    {
        // Time spent waiting for room in the ring is the render thread's, not this frame's.
        frameStats.frameTime -= float(GetCurrentStream().GetWriterWaitSeconds() - m_FrameStartWriterWait);
        Writer().WriteCommand(kGfxCmd_EndFrameStats);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndFrameStats();
}

/*
 * Turns render-state descriptors into cached GL state objects and sends GL mainly what differs
 * from the state applied last. A Create call returns the cached object's address as an opaque
 * handle. The matching Set call turns it back, may swap in a variant for the pending target or a
 * global override, and compares it with the current object in m_State. InitRenderState makes the
 * fallback objects that blend and depth setting rely on, so it has to run before them. Matrices,
 * viewport and scissor live in the same record, where dirty bits tell the draw path which matrices
 * changed.
 */
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

#include "Runtime/Device/GLES/Device/ContextTableGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <algorithm>
#include <cstring>

namespace
{
// A handle is the state object's own address under an opaque type, so no lookup is needed and null
// stays null. Nothing checks the type: FromHandle must name the same State the handle was made
// from.
template<class Handle, class State> const Handle* AsHandle(const State* state)
{
    return reinterpret_cast<const Handle*>(state);
}
template<class State, class Handle> const State* FromHandle(const Handle* handle)
{
    return reinterpret_cast<const State*>(handle);
}

BlendStateDesc BlendDescOf(const BlendStateGLES& state)
{
    BlendStateDesc desc;
    // Copied out rather than cast, because a byte array need not have the alignment of
    // BlendStateDesc.
    std::memcpy(&desc, state.descriptor, sizeof(desc));
    return desc;
}

// Blending is off when the factors are One, Zero, One, Zero.
bool IsBlendingOff(const BlendStateGLES& state)
{
    // Bytes 4 to 7 are the four blend factors, the same range ApplyBlendState compares before
    // resending them.
    const uint8_t* d = state.descriptor;
    return d[4] == kBlendFactorOne && d[5] == kBlendFactorZero && d[6] == kBlendFactorOne && d[7] == kBlendFactorZero;
}

uint32_t WriteMaskOf(const BlendStateGLES& state)
{
    return BlendDescOf(state).writeMask;
}
} // namespace

const DeviceBlendState* GfxDeviceGLES::CreateBlendState(const BlendStateDesc& desc)
{
    // The key is the raw bytes of the descriptor, and the lambda runs only when that key is not
    // stored yet. Repeating a descriptor costs one map lookup and gives back the earlier handle.
    const BlendStateGLES* state = m_State.blendStates.FindOrInsert(desc,
        [&]
        {
            // The translation works on raw bytes. The copy reads 12 of them, so BlendStateDesc
            // must not be smaller than that.
            uint8_t bytes[12];
            std::memcpy(bytes, &desc, sizeof(bytes));
            return TranslateBlendState(bytes);
        });
    return AsHandle<DeviceBlendState>(state);
}

const DeviceDepthState* GfxDeviceGLES::CreateDepthState(const DepthStateDesc& desc)
{
    // The write flag goes first and the compare function second, the order in which
    // ApplyDepthState reads them. The GL enum is stored alongside, so applying the state needs no
    // translation.
    const DepthStateGLES* state = m_State.depthStates.FindOrInsert(desc,
        [&] { return DepthStateGLES {{desc.depthWrite, desc.depthFunction}, uint16_t(TranslateCompareFunction(desc.depthFunction))}; });
    return AsHandle<DeviceDepthState>(state);
}

const DeviceStencilState* GfxDeviceGLES::CreateStencilState(const StencilStateDesc& desc)
{
    const StencilStateGLES* state = m_State.stencilStates.FindOrInsert(desc,
        [&]
        {
            uint8_t bytes[12];
            std::memcpy(bytes, &desc, sizeof(bytes));
            return TranslateStencilState(bytes);
        });
    return AsHandle<DeviceStencilState>(state);
}

const DeviceRasterState* GfxDeviceGLES::CreateRasterState(const RasterStateDesc& desc)
{
    return AsHandle<DeviceRasterState>(m_State.rasterStates.FindOrInsert(desc, [&] { return desc; }));
}

// Builds the two fallback objects that SetDepthState and SetBlendState swap in, and empties the
// sampler and random-write records. The current state objects are not touched here;
// ResetRenderState sets those.
void GfxDeviceGLES::InitRenderState()
{
    m_State.defaultDepthState = FromHandle<DepthStateGLES>(CreateDepthState(DepthStateDesc {}));
    // Drivers that mishandle a zero colour mask keep the colour through blending instead.
    BlendStateDesc noColor;
    noColor.writeMask = 0;
    if (GetGraphicsCaps().avoidZeroColorMask)
    {
        // With an additive equation the result is source * 0 + destination * 1: a stored channel
        // of 0.3 stays 0.3 although every channel is written.
        noColor.writeMask = kColorWriteAll;
        noColor.sourceColor = kBlendFactorZero;
        noColor.destinationColor = kBlendFactorOne;
        noColor.sourceAlpha = kBlendFactorZero;
        noColor.destinationAlpha = kBlendFactorOne;
    }
    m_State.noColorWriteState = FromHandle<BlendStateGLES>(CreateBlendState(noColor));
    // Zero marks a preset as not created yet, which makes BindDeviceTexture create the sampler on
    // first use.
    for (GLuint& sampler : m_State.presetSamplers)
        sampler = 0;
    m_State.randomWriteHighest = -1;
    std::fill(std::begin(m_State.randomWriteTextures), std::end(m_State.randomWriteTextures), 0);
    std::fill(std::begin(m_State.randomWriteBuffers), std::end(m_State.randomWriteBuffers), 0);
    m_State.barriers = MemoryBarrierStateGLES {};
}

// Puts the record and GL back to a common starting point. The default objects are assigned
// directly, past the Apply functions, so the default descriptors must describe what
// m_GL.ResetState leaves behind. If they differed, a later Set call could be skipped as unchanged
// while GL held something else.
void GfxDeviceGLES::ResetRenderState()
{
    // Preset 4 equals none of the presets 0 to 3, and kGLNoName is no bound texture, so
    // BindDeviceTexture cannot take a fresh record for a binding already in place.
    for (DeviceStateGLES::TextureUnit& unit : m_State.units)
        unit = DeviceStateGLES::TextureUnit {kGLNoName, 4, 0};
    m_State.usedUnits = 0;
    m_State.activeUnit = -1;
    ForgetProgram();
    // No real stencil reference is -1, so the first SetStencilState gets through even when it asks
    // for the default state object.
    m_State.stencilReference = -1;
    m_State.negativeScaleFrontFace = false;
    m_State.scissorEnabled = false;
    m_State.requestedSRGBWrite = false;
    // The effective value is 0 or 1, so -1 keeps the next UpdateSRGBWrite from treating it as a
    // repeat.
    m_State.appliedSRGBWrite = -1;
    m_State.linearTarget = -1;

    if (ContextResourcesGLES* context = m_Contexts->Current())
        m_GL.ResetState(context->Record());

    // What the GL reset left, made current without GL calls.
    m_State.depthState = FromHandle<DepthStateGLES>(CreateDepthState(DepthStateDesc {}));
    m_State.blendState = FromHandle<BlendStateGLES>(CreateBlendState(BlendStateDesc {}));
    m_State.stencilState = FromHandle<StencilStateGLES>(CreateStencilState(StencilStateDesc {}));
    m_State.rasterState = FromHandle<RasterStateGLES>(CreateRasterState(RasterStateDesc {}));
    m_State.requestedRasterState = m_State.rasterState;
}

// Comparing pointers is enough to detect a repeat, since the cache gives equal descriptors one
// address. Otherwise mask, factors and equations are each compared with the old state and sent
// only on a difference. A null old state counts as unknown, so the mask and the blend switch are
// then sent whatever they are.
void GfxDeviceGLES::ApplyBlendState(const BlendStateGLES* state)
{
    const BlendStateGLES* old = m_State.blendState;
    if (state == old)
        return;
    m_State.blendState = state;
    const GraphicsCaps& caps = GetGraphicsCaps();

    const uint32_t mask = WriteMaskOf(*state);
    if (old == nullptr || WriteMaskOf(*old) != mask)
        m_GL.gl.glColorMask((mask & kColorWriteR) != 0, (mask & kColorWriteG) != 0, (mask & kColorWriteB) != 0,
            (mask & kColorWriteA) != 0);

    // Factors and equations are not sent while blending is off, so GL may still hold those of an
    // earlier state. Going from off to on therefore sends them in full instead of comparing with
    // the old state.
    const bool oldOff = old == nullptr || IsBlendingOff(*old);
    if (IsBlendingOff(*state))
    {
        if (old == nullptr || !oldOff)
            m_GL.DisableCapability(kCapBlendGLES);
    }
    else
    {
        if (oldOff)
            m_GL.EnableCapability(kCapBlendGLES);
        if (oldOff || std::memcmp(old->descriptor + 4, state->descriptor + 4, 4) != 0)
            m_GL.gl.glBlendFuncSeparate(
                state->sourceColor, state->destinationColor, state->sourceAlpha, state->destinationAlpha);
        if (oldOff || old->colorEquation != state->colorEquation || old->alphaEquation != state->alphaEquation)
        {
            // Value 2 in the class marks an equation that needs blendAdvancedOps; GL accepts those
            // only through glBlendEquation, with one equation for colour and alpha. Value 1 marks
            // one that needs blendMinMax. Without the needed support no equation is sent.
            if ((state->equationClass & 2) != 0)
            {
                if (caps.blendAdvancedOps)
                    m_GL.gl.glBlendEquation(state->colorEquation);
            }
            else if ((state->equationClass & 1) == 0 || caps.blendMinMax)
            {
                m_GL.gl.glBlendEquationSeparate(state->colorEquation, state->alphaEquation);
            }
        }
    }

    // Kept outside the blending branch because alpha to coverage also works with blending off. It
    // is requested on every change of state, without a comparison with the old one.
    if (BlendDescOf(*state).alphaToCoverage != 0)
        m_GL.EnableCapability(kCapAlphaToCoverageGLES);
    else
        m_GL.DisableCapability(kCapAlphaToCoverageGLES);
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* handle)
{
    const BlendStateGLES* state = FromHandle<BlendStateGLES>(handle);
    if (state == nullptr)
        return;
    // The choice depends on the target pending at the time of this call, not on the one GL has
    // bound.
    if (!HasSurfaceAPIObject(GetFramebufferManager().PendingTarget().color[0]))
    {
        // Nothing can be written to a target without a colour surface.
        BlendStateDesc desc = BlendDescOf(*state);
        desc.writeMask = 0;
        // The masked variant comes from the cache too, so setting the same state again yields the
        // same pointer and ApplyBlendState returns at once.
        state = FromHandle<BlendStateGLES>(CreateBlendState(desc));
    }
    else if (WriteMaskOf(*state) == 0)
    {
        // States with an empty mask share this one object, which carries the avoidZeroColorMask
        // handling from InitRenderState. Their own factors, equations and alpha to coverage are
        // dropped with them.
        state = m_State.noColorWriteState;
    }
    ApplyBlendState(state);
}

void GfxDeviceGLES::ApplyDepthState(const DepthStateGLES* state)
{
    const DepthStateGLES* old = m_State.depthState;
    if (state == old)
        return;
    m_State.depthState = state;
    // 0xFF stands for an unknown function, so the first apply sends the depth-test switch.
    const uint8_t oldFunction = old != nullptr ? old->descriptor[1] : 0xFF;
    if (oldFunction != state->descriptor[1])
    {
        if (state->descriptor[1] == kCompareDisabled)
        {
            m_GL.DisableCapability(kCapDepthTestGLES);
        }
        else
        {
            // Changing from one test function to another costs only the glDepthFunc call; the
            // capability is enabled only when it was off or unknown.
            if (oldFunction == kCompareDisabled || old == nullptr)
                m_GL.EnableCapability(kCapDepthTestGLES);
            m_GL.gl.glDepthFunc(state->compareFunction);
        }
    }
    // Sent even when the depth test is disabled, because the depth mask also governs depth clears.
    if (old == nullptr || old->descriptor[0] != state->descriptor[0])
        m_GL.gl.glDepthMask(state->descriptor[0] != 0 ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* handle)
{
    const DepthStateGLES* state = FromHandle<DepthStateGLES>(handle);
    if (state == nullptr)
        return;
    // Testing and writing depth both need a depth surface; the default state does neither.
    if (!HasSurfaceAPIObject(GetFramebufferManager().PendingTarget().depthSurface))
        state = m_State.defaultDepthState;
    ApplyDepthState(state);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* handle, int stencilRef)
{
    const StencilStateGLES* state = FromHandle<StencilStateGLES>(handle);
    // The reference is not part of the cached object and is compared separately: the same state
    // with reference 1 and then 2 still reaches GL.
    if (state == nullptr || (state == m_State.stencilState && stencilRef == m_State.stencilReference))
        return;
    m_State.stencilState = state;
    m_State.stencilReference = stencilRef;
    m_GL.ApplyStencilState(state, stencilRef);
}

// Derives the state to apply from the requested one: the global depth bias is added first, then
// the forced cull mode replaces the state's own. Each variant is a cached object as well, so
// unchanged overrides lead back to the same pointer and no GL calls.
void GfxDeviceGLES::SetRasterState(const DeviceRasterState* handle)
{
    const RasterStateGLES* requested = FromHandle<RasterStateGLES>(handle);
    if (requested == nullptr)
        requested = m_State.rasterState;
    if (requested == nullptr)
        return;
    // Stored before the overrides and before the early return below, so that SetForceCullMode can
    // start again from a state without them.
    m_State.requestedRasterState = requested;

    const RasterStateGLES* state = requested;
    if (depthBias != 0 || slopeDepthBias != 0)
    {
        RasterStateDesc biased = *state;
        // The sum is made in float and cut toward zero: a stored bias of 2 with a global bias of
        // 1.5 gives 3.5 and is applied as 3.
        biased.depthBias = int32_t(float(state->depthBias) + depthBias);
        biased.slopeDepthBias = state->slopeDepthBias + slopeDepthBias;
        state = FromHandle<RasterStateGLES>(CreateRasterState(biased));
    }
    if (forcedCullMode != -1)
    {
        RasterStateDesc forced = *state;
        forced.cullMode = forcedCullMode;
        state = FromHandle<RasterStateGLES>(CreateRasterState(forced));
    }

    const RasterStateGLES* old = m_State.rasterState;
    if (state == old)
        return;
    m_State.rasterState = state;
    if (old == nullptr || old->cullMode != state->cullMode)
        m_GL.SetCullMode(state->cullMode);
    if (old == nullptr || float(old->depthBias) != float(state->depthBias) || old->slopeDepthBias != state->slopeDepthBias)
    {
        // glPolygonOffset takes the slope factor first and the constant units second. The
        // capability follows the values and is off only when both are zero.
        m_GL.gl.glPolygonOffset(state->slopeDepthBias, float(state->depthBias));
        if (state->depthBias != 0 || state->slopeDepthBias != 0)
            m_GL.EnableCapability(kCapPolygonOffsetFillGLES);
        else
            m_GL.DisableCapability(kCapPolygonOffsetFillGLES);
    }
}

void GfxDeviceGLES::SetForceCullMode(int cullMode)
{
    if (cullMode == forcedCullMode)
        return;
    // Must be stored before the SetRasterState call, which reads it; -1 ends the override.
    forcedCullMode = cullMode;
    // The state as last requested, so that ending the override brings its own culling back.
    SetRasterState(AsHandle<DeviceRasterState>(m_State.requestedRasterState));
}

void GfxDeviceGLES::ApplyFrontFace()
{
    // Two flips cancel out: with neither or both flags set the front face is clockwise, with
    // exactly one set it is counter-clockwise.
    m_GL.gl.glFrontFace(invertCulling == m_State.negativeScaleFrontFace ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetInvertCulling(bool enable)
{
    if (enable == invertCulling)
        return;
    invertCulling = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetNegativeScaleFrontFace(bool negative)
{
    if (negative == m_State.negativeScaleFrontFace)
        return;
    m_State.negativeScaleFrontFace = negative;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetSRGBWrite(bool enable)
{
    m_State.requestedSRGBWrite = enable;
    UpdateSRGBWrite();
}

// Called when the request changes and when the render target does, since both decide the result.
void GfxDeviceGLES::UpdateSRGBWrite()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasSRGBBlitControl)
        return;
    const bool linearTarget = caps.linearTargetsSkipSRGBWrite && m_State.linearTarget == 1;
    // A request on a linear target gives 0 but stays recorded, so the next target that is not
    // linear brings the value back to 1 without a new request.
    const int effective = m_State.requestedSRGBWrite && !linearTarget ? 1 : 0;
    if (effective == m_State.appliedSRGBWrite)
        return;
    if (caps.gl.hasSRGBWriteControl)
    {
        if (effective != 0)
            m_GL.EnableCapability(kCapFramebufferSRGBGLES);
        else
            m_GL.DisableCapability(kCapFramebufferSRGBGLES);
    }
    m_State.appliedSRGBWrite = effective;
}

bool GfxDeviceGLES::GetSRGBWrite() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Reports the request rather than the applied value, so it stays true while a linear target
    // suppresses the conversion.
    return caps.hasSRGBBlitControl && caps.gl.hasSRGBWriteControl && m_State.requestedSRGBWrite;
}

// Wireframe requests are ignored, and GetWireframe answers false to match.
void GfxDeviceGLES::SetWireframe(bool) { }

bool GfxDeviceGLES::GetWireframe() const
{
    return false;
}

void GfxDeviceGLES::SetInvertProjectionMatrix(bool) { }

void GfxDeviceGLES::BlendBarrier()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Advanced blend equations without coherent support need a barrier between overlapping draws.
    // The entry point is checked because it may not have been loaded.
    if (caps.blendAdvancedOps && !caps.blendAdvancedCoherent && m_GL.gl.glBlendBarrier != nullptr)
        m_GL.gl.glBlendBarrier();
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.worldMatrix = matrix;
    m_State.dirtyBits |= kDeviceDirtyWorldMatrix;
}

// Also resets the world matrix to identity, so the world matrix has to be set after the view. The
// view-projection uses the projection held at this moment, which puts SetProjectionMatrix before
// this call.
void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    builtinParams.matrices[kBuiltinMatrixView] = matrix;
    MultiplyMatrices4x4(builtinParams.matrices[kBuiltinMatrixProjection], matrix,
        builtinParams.matrices[kBuiltinMatrixViewProjection]);
    m_State.worldMatrix.SetIdentity();
    m_State.dirtyBits |= kDeviceDirtyWorldMatrix | kDeviceDirtyViewMatrix;
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // The view-projection keeps the old projection until the next SetViewMatrix.
    m_State.projectionMatrix = matrix;
    builtinParams.matrices[kBuiltinMatrixProjection] = matrix;
    m_State.dirtyBits |= kDeviceDirtyProjectionMatrix;
}

const Matrix4x4f& GfxDeviceGLES::GetWorldViewMatrix() const
{
    // Lazily cached: a const query may fill the cache. The dirty bits stay for the next draw,
    // which must still send the matrices made of the new world or view.
    DeviceStateGLES& state = const_cast<DeviceStateGLES&>(m_State);
    // As the bits are not cleared here, each call multiplies again while either one is set.
    if ((state.dirtyBits & (kDeviceDirtyWorldMatrix | kDeviceDirtyViewMatrix)) != 0)
        MultiplyMatrices4x4(builtinParams.matrices[kBuiltinMatrixView], state.worldMatrix, state.worldViewMatrix);
    return state.worldViewMatrix;
}

const Matrix4x4f& GfxDeviceGLES::GetWorldMatrix() const
{
    return m_State.worldMatrix;
}

const Matrix4x4f& GfxDeviceGLES::GetViewMatrix() const
{
    return builtinParams.matrices[kBuiltinMatrixView];
}

const Matrix4x4f& GfxDeviceGLES::GetProjectionMatrix() const
{
    return m_State.projectionMatrix;
}

const Matrix4x4f& GfxDeviceGLES::GetDeviceProjectionMatrix() const
{
    return m_State.projectionMatrix;
}

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    m_State.viewport = rect;
    // Handed to the framebuffer manager instead of being sent to GL here; the copy in m_State only
    // answers GetViewport.
    GetFramebufferManager().RequestViewport(rect);
}

RectInt GfxDeviceGLES::GetViewport() const
{
    return m_State.viewport;
}

void GfxDeviceGLES::SetScissorRect(const RectInt& rect)
{
    if (!m_State.scissorEnabled)
    {
        m_GL.EnableCapability(kCapScissorTestGLES);
        m_State.scissorEnabled = true;
    }
    m_State.scissor = rect;
    GetFramebufferManager().RequestScissor(rect);
}

void GfxDeviceGLES::DisableScissor()
{
    if (!m_State.scissorEnabled)
        return;
    m_GL.DisableCapability(kCapScissorTestGLES);
    // The rectangle is kept, so GetScissorRect still returns the last one.
    m_State.scissorEnabled = false;
}

bool GfxDeviceGLES::IsScissorEnabled() const
{
    return m_State.scissorEnabled;
}

RectInt GfxDeviceGLES::GetScissorRect() const
{
    return m_State.scissor;
}

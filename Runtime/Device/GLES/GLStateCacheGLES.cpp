/*
 * Mirrors the GL state that the renderer binds and toggles, and skips a GL call when the mirror
 * already holds the requested value. The setters compare, record the new value and then call GL,
 * while m_Caching decides whether the comparison may be trusted. ResetState switches m_Caching
 * off, drives GL to a known state, partly through the same setters, and switches it back on as its
 * last step. Code that changes this state by calling GL directly must update the mirror too, or a
 * later setter will skip a call that is needed.
 */
#include "Runtime/Device/GLES/GLInterfaceGLES.h"

#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Platform/GLContext/GLContext.h"

#include <algorithm>

// Each index owns one bit of a 64-bit mask, so it must stay in 0 to 63; index 24, for instance, is
// 0x1000000. The mask is updated even while m_Caching is off, so that it is right once caching
// resumes.
void GLInterfaceGLES::EnableCapability(int capability)
{
    const uint64_t bit = uint64_t(1) << capability;
    if (m_Caching && (m_Capabilities & bit) != 0)
        return;
    m_Capabilities |= bit;
    gl.glEnable(TranslateCapability(capability));
}

void GLInterfaceGLES::DisableCapability(int capability)
{
    const uint64_t bit = uint64_t(1) << capability;
    if (m_Caching && (m_Capabilities & bit) == 0)
        return;
    m_Capabilities &= ~bit;
    gl.glDisable(TranslateCapability(capability));
}

void GLInterfaceGLES::UseProgram(GLuint program, uint32_t tessellation)
{
    if (m_Caching && m_Program == program)
        return;
    m_Program = program;
    m_ProgramTessellation = tessellation;
    gl.glUseProgram(program);
}

void GLInterfaceGLES::BindFramebuffer(int slot, GLuint framebuffer)
{
    // Skipped even before the cache is trusted: the reset seeds both slots with -1 first.
    if (m_Framebuffers[slot] == framebuffer)
        return;
    const GLenum target = tables.FramebufferTarget(slot);
    gl.glBindFramebuffer(target, framebuffer);
    // GL_FRAMEBUFFER changes both the draw and the read binding in GL, so both slots must follow;
    // updating one would leave a stale name in the other.
    if (target == GL_FRAMEBUFFER)
        m_Framebuffers[0] = m_Framebuffers[1] = framebuffer;
    else
        m_Framebuffers[slot] = framebuffer;
}

void GLInterfaceGLES::ActiveTexture(int unit)
{
    if (m_Caching && m_ActiveUnit == unit)
        return;
    m_ActiveUnit = unit;
    gl.glActiveTexture(GL_TEXTURE0 + GLenum(unit));
}

// Works on the unit that m_ActiveUnit names and indexes m_Units with it unchecked, so a valid unit
// must have been selected before.
void GLInterfaceGLES::BindTexture(GLuint texture, int targetIndex)
{
    TextureUnitCache& unit = m_Units[m_ActiveUnit];
    if (m_Caching && unit.texture == texture)
        return;
    gl.glBindTexture(tables.TextureTarget(targetIndex), texture);
    unit.texture = texture;
    // The target index is kept so that DeleteTexture, and the operations that restore an earlier
    // binding, can bind to the same target again.
    unit.targetIndex = targetIndex;
}

void GLInterfaceGLES::BindTextureOnUnit(int unit, GLuint texture, int targetIndex)
{
    // The order matters: BindTexture reads the m_ActiveUnit that ActiveTexture sets.
    ActiveTexture(unit);
    BindTexture(texture, targetIndex);
}

// glBindSampler takes the unit as an argument, so the active unit is neither needed nor changed.
void GLInterfaceGLES::BindSampler(int unit, GLuint sampler)
{
    if (m_Caching && m_Units[unit].sampler == sampler)
        return;
    m_Units[unit].sampler = sampler;
    gl.glBindSampler(GLuint(unit), sampler);
}

// Returns the GL target that holds the buffer, also when the bind is skipped. Callers should use
// this value instead of their own index, since without buffersBindToAnyTarget the request is
// redirected to the scratch target.
GLenum GLInterfaceGLES::BindBuffer(GLuint buffer, int targetIndex)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.gl.buffersBindToAnyTarget)
        targetIndex = caps.gl.scratchBufferTarget;
    const GLenum target = TranslateBufferTarget(targetIndex);
    if (m_Caching && m_Buffers[targetIndex] == buffer)
        return target;
    m_Buffers[targetIndex] = buffer;
    gl.glBindBuffer(target, buffer);
    return target;
}

void GLInterfaceGLES::UnbindBuffer(int targetIndex)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.gl.buffersBindToAnyTarget)
        targetIndex = caps.gl.scratchBufferTarget;
    // The entry cleared must be the redirected one, or BindBuffer would later compare against the
    // wrong slot.
    m_Buffers[targetIndex] = 0;
    gl.glBindBuffer(TranslateBufferTarget(targetIndex), 0);
}

void GLInterfaceGLES::SetMatrixDirtyBits()
{
    if (m_DeviceState != nullptr)
        m_DeviceState->dirtyBits |= kDeviceDirtyMatrices;
}

// Slot 0 is the same entry that BindBuffer uses for target index 0. A real change also marks the
// matrices dirty in the device state, if one is attached; a skipped bind leaves those bits alone.
void GLInterfaceGLES::BindElementArrayBuffer(GLuint buffer)
{
    if (m_Caching && m_Buffers[0] == buffer)
        return;
    m_Buffers[0] = buffer;
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    SetMatrixDirtyBits();
}

void GLInterfaceGLES::BindDrawIndirectBuffer(GLuint buffer)
{
    if (m_Caching && m_Buffers[7] == buffer)
        return;
    m_Buffers[7] = buffer;
    gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, buffer);
}

// Shared by the four indexed targets. The cache array must be the one that belongs to the target
// and slot must lie inside it, as neither is checked.
void GLInterfaceGLES::BindBufferBaseCached(GLenum target, GLuint* cache, int slot, GLuint buffer)
{
    if (m_Caching && cache[slot] == buffer)
        return;
    cache[slot] = buffer;
    gl.glBindBufferBase(target, GLuint(slot), buffer);
}

void GLInterfaceGLES::BindUniformBufferBase(int slot, GLuint buffer)
{
    BindBufferBaseCached(GL_UNIFORM_BUFFER, m_UniformBuffers, slot, buffer);
}

void GLInterfaceGLES::BindTransformFeedbackBufferBase(int slot, GLuint buffer)
{
    BindBufferBaseCached(GL_TRANSFORM_FEEDBACK_BUFFER, m_TransformFeedbackBuffers, slot, buffer);
}

void GLInterfaceGLES::BindStorageBufferBase(int slot, GLuint buffer)
{
    BindBufferBaseCached(GL_SHADER_STORAGE_BUFFER, m_StorageBuffers, slot, buffer);
}

void GLInterfaceGLES::BindAtomicCounterBufferBase(int slot, GLuint buffer)
{
    BindBufferBaseCached(GL_ATOMIC_COUNTER_BUFFER, m_AtomicCounterBuffers, slot, buffer);
}

GLuint GLInterfaceGLES::GenVertexArray()
{
    GLuint name = 0;
    gl.glGenVertexArrays(1, &name);
    return name;
}

void GLInterfaceGLES::DeleteVertexArray(GLuint& name)
{
    // GL falls back to vertex array 0 when the bound one is deleted. The cache has to follow,
    // since GL may hand out the same name again and BindVertexArray would then skip the bind.
    if (m_VertexArray == name)
        m_VertexArray = 0;
    gl.glDeleteVertexArrays(1, &name);
    name = 0;
}

void GLInterfaceGLES::BindVertexArray(GLuint name)
{
    if (m_Caching && m_VertexArray == name)
        return;
    m_VertexArray = name;
    gl.glBindVertexArray(name);
}

bool GLInterfaceGLES::IsVertexArray(GLuint name)
{
    return gl.glIsVertexArray(name) == GL_TRUE;
}

void GLInterfaceGLES::SetVertexAttribute(int attribute, GLuint buffer, int kind, int componentCount,
    int componentType, uint32_t stride, uint64_t offset)
{
    const uint32_t bit = 1u << attribute;
    // Enabling comes before the record comparison. An attribute that was disabled and is set again
    // with an identical record returns early below, and would otherwise stay disabled.
    if (!m_Caching || (m_EnabledAttributes & bit) == 0)
    {
        gl.glEnableVertexAttribArray(GLuint(attribute));
        m_EnabledAttributes |= bit;
    }
    const AttributeRecord record {offset, stride, buffer,
        VertexAttributeKindKey(kind) | VertexComponentCountKey(componentCount) | VertexComponentTypeKey(componentType)};
    if (m_Caching && m_Attributes[attribute] == record)
        return;
    m_Attributes[attribute] = record;
    // The attribute pointer calls capture the buffer bound to GL_ARRAY_BUFFER at that moment, so
    // this bind must come first. The pointer argument is then a byte offset into that buffer.
    if (!m_Caching || m_Buffers[1] != buffer)
    {
        m_Buffers[1] = buffer;
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    }
    const GLenum type = tables.VertexComponentType(componentType);
    const void* pointer = reinterpret_cast<const void*>(uintptr_t(offset));
    // Kind 0 converts integers to float by value, kind 1 normalizes them, so an unsigned byte of
    // 255 becomes 1.0, and kind 2 hands them to the shader as integers.
    if (kind == 0 || kind == 1)
        gl.glVertexAttribPointer(GLuint(attribute), componentCount, type, kind == 1 ? GL_TRUE : GL_FALSE,
            GLsizei(stride), pointer);
    else if (kind == 2)
        gl.glVertexAttribIPointer(GLuint(attribute), componentCount, type, GLsizei(stride), pointer);
    // Kind 3 would need the 64-bit attribute entry point, which nothing resolves.
}

void GLInterfaceGLES::DisableVertexAttribute(int attribute)
{
    const uint32_t bit = 1u << attribute;
    if ((m_EnabledAttributes & bit) == 0)
        return;
    m_EnabledAttributes &= ~bit;
    gl.glDisableVertexAttribArray(GLuint(attribute));
}

void GLInterfaceGLES::SetPatchVertices(int count)
{
    if (m_Caching && m_PatchVertices == count)
        return;
    m_PatchVertices = count;
    gl.glPatchParameteri(GL_PATCH_VERTICES, count);
}

// Mode 0 turns culling off, 1 culls front faces and 2 culls back faces; another value is recorded
// without a GL call. Capability 2 is the culling switch.
void GLInterfaceGLES::SetCullMode(int mode)
{
    if (m_Caching && m_CullMode == mode)
        return;
    m_CullMode = mode;
    if (mode == 0)
    {
        DisableCapability(2);
    }
    else if (mode == 1 || mode == 2)
    {
        gl.glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
        EnableCapability(2);
    }
}

// Compares the state by pointer and not by content, so an object must not be edited in place while
// it is current: the change would not be noticed.
void GLInterfaceGLES::ApplyStencilState(const StencilStateGLES* state, int reference)
{
    if (m_StencilState == state && m_StencilReference == reference)
        return;
    m_StencilState = state;
    m_StencilReference = reference;
    // Byte 0 switches the stencil test, byte 1 is the compare mask and byte 2 the write mask.
    const uint8_t* d = state->descriptor;
    if (d[0] != 0)
        EnableCapability(24);
    else
        DisableCapability(24);
    if (GetGraphicsCaps().hasTwoSidedStencil)
    {
        gl.glStencilFuncSeparate(GL_FRONT, state->frontCompare, reference, d[1]);
        gl.glStencilOpSeparate(GL_FRONT, state->frontFail, state->frontDepthFail, state->frontPass);
        gl.glStencilFuncSeparate(GL_BACK, state->backCompare, reference, d[1]);
        gl.glStencilOpSeparate(GL_BACK, state->backFail, state->backDepthFail, state->backPass);
    }
    else
    {
        // Without two-sided support the front settings apply to both faces and the back ones are
        // ignored.
        gl.glStencilFunc(state->frontCompare, reference, d[1]);
        gl.glStencilOp(state->frontFail, state->frontDepthFail, state->frontPass);
    }
    gl.glStencilMask(d[2]);
}

GLint GLInterfaceGLES::GetInteger(GLenum parameter)
{
    // The caller gets 0 if GL rejects the parameter, because a failing query leaves the output
    // unwritten.
    GLint value = 0;
    gl.glGetIntegerv(parameter, &value);
    return value;
}

void GLInterfaceGLES::ResetState(const GLContextRecordGLES& context)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    m_PlatformContext = GetCurrentGraphicsContextGLES();
    m_Thread = Thread::GetCurrentThreadID();
    // With caching off, the setters called below reach GL even where the cleared cache equals the
    // request, as with DisableCapability right after the mask is zeroed.
    m_Caching = false;
    m_Capabilities = 0;
    // GL's stencil state is set below without the descriptor, so a remembered descriptor would
    // wrongly skip the next ApplyStencilState.
    m_StencilState = nullptr;
    m_StencilReference = 0;

    DisableCapability(6);
    DisableCapability(0);
    DisableCapability(24);
    DisableCapability(11);
    DisableCapability(23);
    if (caps.gl.hasSRGBWriteControl)
        DisableCapability(8);
    EnableCapability(7);
    if (caps.gl.hasSeamlessCubemaps)
        EnableCapability(25);

    gl.glDepthFunc(GL_NEVER);
    gl.glDepthMask(GL_FALSE);
    gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    gl.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : {GLenum(GL_FRONT), GLenum(GL_BACK)})
    {
        gl.glStencilFuncSeparate(face, GL_ALWAYS, 0, 255);
        gl.glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    gl.glStencilMask(255);
    SetCullMode(2);
    gl.glFrontFace(GL_CW);

    // The marker makes the next BindSampler go to GL. Units reset below get 0 instead; those past
    // the limit, or on a device without sampler objects, keep the marker.
    for (TextureUnitCache& unit : m_Units)
        unit.sampler = kGLNoName;
    if (caps.gl.hasSamplerObjects)
        for (int unit = 0; unit < std::min(caps.maxTextureImageUnits, kTextureUnitCount); ++unit)
        {
            gl.glBindSampler(GLuint(unit), 0);
            m_Units[unit].sampler = 0;
        }

    // The slots stay at kGLNoName although GL is set to 0 below, so the first later bind through a
    // slot is sent even if it asks for 0.
    for (GLuint& buffer : m_Buffers)
        buffer = kGLNoName;
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    if (caps.gl.hasQueryBufferObject)
        gl.glBindBuffer(GL_QUERY_BUFFER, 0);
    if (caps.gl.hasIndirectParameters)
        gl.glBindBuffer(GL_PARAMETER_BUFFER_ARB, 0);
    if (caps.gl.hasDrawIndirect)
        gl.glBindBuffer(GL_DRAW_INDIRECT_BUFFER, 0);
    if (caps.gl.hasCopyBuffer)
    {
        gl.glBindBuffer(GL_COPY_READ_BUFFER, 0);
        gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }

    // Callers pass the smaller of GL's limit and the cache size as count, so the loop neither
    // oversteps the array nor uses an index that GL rejects.
    auto resetSlots = [this](GLenum target, GLuint* cache, int count) {
        for (int slot = 0; slot < count; ++slot)
        {
            cache[slot] = kGLNoName;
            gl.glBindBufferBase(target, GLuint(slot), 0);
        }
    };
    if (caps.gl.hasUniformBuffers)
        resetSlots(GL_UNIFORM_BUFFER, m_UniformBuffers, std::min(caps.gl.maxUniformBufferBindings, kUniformBufferSlots));
    // No real count is -1, so the first SetPatchVertices after a reset reaches GL.
    m_PatchVertices = -1;
    if (caps.supportsTransformFeedback)
        resetSlots(GL_TRANSFORM_FEEDBACK_BUFFER, m_TransformFeedbackBuffers,
            std::min(caps.gl.maxTransformFeedbackBuffers, kTransformFeedbackSlots));
    if (caps.supportsComputeShaders)
    {
        resetSlots(GL_SHADER_STORAGE_BUFFER, m_StorageBuffers, std::min(caps.gl.maxStorageBufferBindings, kStorageBufferSlots));
        resetSlots(GL_ATOMIC_COUNTER_BUFFER, m_AtomicCounterBuffers,
            std::min(caps.gl.maxAtomicCounterBufferBindings, kAtomicCounterSlots));
        gl.glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
    }

    m_Program = 0;
    m_ProgramTessellation = 0;
    gl.glUseProgram(0);

    m_ActiveUnit = -1;
    // Counting down leaves unit 0 active at the end, which gives BindTexture a valid unit to
    // index.
    for (int unit = std::min(caps.maxTextureImageUnits, kTextureUnitCount) - 1; unit >= 0; --unit)
    {
        m_Units[unit].texture = 0;
        BindTextureOnUnit(unit, 0, 2);
    }

    // Level 1 is ES 2.0, whose core has no GL_UNPACK_ROW_LENGTH.
    if (m_ApiLevel != 1)
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Alignment 1 means tightly packed rows: three RGB8 pixels take 9 bytes, where GL's default of
    // 4 would expect 12.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    m_Framebuffers[0] = m_Framebuffers[1] = kGLNoName;
    BindFramebuffer(0, context.defaultFramebuffer);
    // The first bind may have filled both slots, so slot 1 is marked unknown again to force its
    // own call.
    m_Framebuffers[1] = kGLNoName;
    BindFramebuffer(1, 0);

    m_DefaultVertexArray = context.defaultVertexArray;

    // These are direct calls because DisableVertexAttribute trusts the enabled mask, which still
    // dates from before the reset, and would skip attributes it believes to be off.
    for (int attribute = 0; attribute < std::min(caps.gl.maxVertexAttributes, kAttributeCount); ++attribute)
        gl.glDisableVertexAttribArray(GLuint(attribute));
    m_EnabledAttributes = 0;
    for (AttributeRecord& record : m_Attributes)
        record = AttributeRecord {};

    m_Caching = true;
}

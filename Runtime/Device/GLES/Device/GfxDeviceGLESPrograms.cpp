/*
 * The device's current GLSL program and its parameter set are chosen, updated and forgotten here,
 * and draws are issued with them. SetShadersThreadable makes both current, and
 * SetShaderPropertiesCopied then applies overriding values to that pair. BeforeDrawCall brings the
 * render target, matrices, constant buffers and random-write targets up to date before GL draws.
 * Program and parameters are set and cleared together, and draws are skipped when there is no
 * program.
 */
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

#include "Runtime/Device/GLES/Programs/DrawPathGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/Device/GLES/Programs/GlslProgramReflectionGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Programs/ShaderSubProgram.h"
#include "Runtime/Device/VertexChannelBinding.h"

#include <cstring>

// GLSL programs, their parameters and the draw path.

namespace
{
// A plain function for the draw path's callback; the void pointer must be the GfxDeviceGLES that
// DrawBuffers passes along.
void RunBeforeDrawCallGLES(void* device)
{
    static_cast<GfxDeviceGLES*>(device)->BeforeDrawCall();
}
} // namespace

void GfxDeviceGLES::ForgetProgram()
{
    // All three describe the same program, so they are reset together to keep later calls from
    // pairing one with stale data of another.
    m_State.program = nullptr;
    m_State.parameters = nullptr;
    stageMatrixBindings[0] = noMatrixBindings;
}

void GfxDeviceGLES::SetShadersThreadable(
    GpuProgram* const* programs, const ProgramParameterSet* const* parameters, const uint8_t* const* values)
{
    // The combined GLSL program of a pass comes in the vertex stage's entry.
    GpuProgram* program = programs[kShaderStageVertex];
    const ProgramParameterSet* set = parameters[kShaderStageVertex];
    if (program == nullptr || program->stageKind != kGpuProgramStageGlsl || set == nullptr || !program->IsSupported())
    {
        // Nothing may draw with the program that happens to be bound.
        ForgetProgram();
        m_GL.UseProgram(0);
        return;
    }
    GlslGpuProgramGLES* glsl = static_cast<GlslGpuProgramGLES*>(program);
    // Uniform values belong to a program object, so a newly selected one has not received the
    // current matrices and they are marked for upload.
    if (m_State.program != glsl)
        m_State.dirtyBits |= kDeviceDirtyMatrices;
    m_State.program = glsl;
    m_State.parameters = set;
    // Without a value block the program is still made current, along with its tessellation setting
    // and patch size.
    if (values[kShaderStageVertex] != nullptr)
        ApplyGlslValues(m_GL, *glsl, *set, values[kShaderStageVertex], this);
    else
        SetDeviceProgram(m_GL, m_State, glsl->GetProgram(), glsl->GetTessellation(), glsl->GetPatchSize());
    stageMatrixBindings[0] = set->GetBuiltinMatrices();
}

void GfxDeviceGLES::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    if (m_State.program == nullptr || m_State.parameters == nullptr)
        return;
    // The scratch storage is reused between calls, so values of the previous one must be dropped
    // first.
    paramScratch.clear();
    // A ready set only reads; the cast lets a set still being filled sort itself first.
    const_cast<ProgramParameterSet*>(m_State.parameters)->PrepareOverridingValues(properties, paramScratch);
    ApplyGlslValues(m_GL, *m_State.program, *m_State.parameters, paramScratch.data(), this);
}

bool GfxDeviceGLES::IsShaderActive(int stage) const
{
    return m_State.program != nullptr && m_State.program->HasStage(stage);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // A failed build has no program object worth a label.
    if (program == nullptr || name == nullptr || program->stageKind != kGpuProgramStageGlsl || !program->IsSupported())
        return;
    const GLuint glProgram = static_cast<GlslGpuProgramGLES*>(program)->GetProgram();
    if (glProgram != 0)
        m_GL.SetObjectLabel(kGLObjectProgram, glProgram, GLsizei(std::strlen(name)), name);
}

void GfxDeviceGLES::DestroySubProgram(ShaderSubProgram* subProgram)
{
    delete subProgram;
}

void GfxDeviceGLES::DestroyGpuProgram(GpuProgram* program)
{
    // Deleting the current program without this would leave m_State pointing at freed memory.
    if (program != nullptr && program == m_State.program)
        ForgetProgram();
    delete program;
}

void GfxDeviceGLES::CreateConstantBuffer(int32_t nameID, int size)
{
    m_State.constantBuffers.Add(nameID, size);
}

void GfxDeviceGLES::BeforeDrawCall()
{
    GetFramebufferManager().FlushTarget();
    // The target is flushed first. Matrices go next because they may be written into constant
    // buffers, which UploadDirty then sends to GL; the other way round, the draw would use old
    // matrices.
    UploadBuiltinMatricesGLES(m_GL, m_State.constantBuffers, m_State.parameters, m_State.worldMatrix,
        builtinParams.matrices[kBuiltinMatrixView], builtinParams.matrices[kBuiltinMatrixProjection],
        m_State.worldViewMatrix, m_State.dirtyBits);
    m_State.constantBuffers.UploadDirty(m_GL);
    BindRandomWriteTargets();
}

void GfxDeviceGLES::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
    const DeviceDrawRange* ranges, int rangeCount, VertexDeclaration* declaration,
    const VertexChannelBinding& channels)
{
    // Without a program that runs, GL would draw with whatever was bound last.
    if (declaration == nullptr || m_State.program == nullptr)
        return;
    // BeforeDrawCall is not called directly here but handed over as a callback with this device as
    // its argument.
    DrawBufferRangesGLES(m_GL, this, frameStats, m_State.program, channels,
        *static_cast<VertexDeclarationGLES*>(declaration), indexBuffer, streams, streamCount, ranges, rangeCount,
        &RunBeforeDrawCallGLES, this);
    m_State.constantBuffers.RecordUse();
}

void GfxDeviceGLES::DrawNullGeometry(int topology, int vertexCount, int instanceCount)
{
    // This runs ahead of the checks, so a pending target change is flushed even when the draw
    // itself is refused.
    BeforeDrawCall();
    if (m_State.program == nullptr || topology < 0 || topology > kPrimitivePoints || topology == kPrimitiveQuads)
        return;
    m_GL.DrawArrays(topology, 0, vertexCount, instanceCount);
}

/*
 * Selects the programs and parameter sets for each shader stage, lays out their constant area in
 * the ring buffer and has the programs apply their values. The pairs in m_Programs and
 * m_Parameters are what the draw code reads later, and a stage missing either one is skipped.
 * SetShadersThreadable must run before SetShaderPropertiesCopied, which applies property values to
 * the programs already selected.
 */
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Metal/GpuProgramMetal.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Programs/ShaderSubProgram.h"

void GfxDeviceMetal::SetShadersThreadable(
    GpuProgram* const* programs, const ProgramParameterSet* const* parameters, const uint8_t* const* values)
{
    EnsureRenderPass();
    m_Ring.BeginArea();
    for (int stage = kShaderStageVertex; stage < kShaderStageCount; ++stage)
    {
        // The implementation kind is tested before the cast, so programs of another kind leave the
        // stage empty too.
        GpuProgram* program = programs[stage];
        // A program that failed to build draws nothing rather than something stale.
        m_Programs[stage] = program != nullptr && program->implementationKind == 2 && program->IsSupported()
            ? static_cast<GpuProgramMetal*>(program)
            : nullptr;
        m_Parameters[stage] = m_Programs[stage] != nullptr ? parameters[stage] : nullptr;
        if (m_Programs[stage] == nullptr || m_Parameters[stage] == nullptr)
            continue;
        // All stages reserve their sizes before FinishLayout, and values are applied only in a
        // second pass, once the layout is settled.
        const dynamic_array<ConstantBufferParameter>& buffers = m_Parameters[stage]->GetConstantBuffers();
        if (!buffers.empty())
            m_Ring.ReserveStage(m_Programs[stage]->GetStage(), buffers[0].size);
    }
    m_Ring.FinishLayout(Device(), GetMetalState().frameNumber.load());
    for (int stage = kShaderStageVertex; stage < kShaderStageCount; ++stage)
    {
        if (m_Programs[stage] != nullptr && m_Parameters[stage] != nullptr)
            m_Programs[stage]->ApplyGpuProgram(*m_Parameters[stage], values[stage]);
    }
}

void GfxDeviceMetal::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    for (int stage = kShaderStageVertex; stage < kShaderStageCount; ++stage)
    {
        if (m_Programs[stage] == nullptr || m_Parameters[stage] == nullptr)
            continue;
        // Temporary storage for one stage's values, which must live until ApplyGpuProgram returns.
        dynamic_array<uint8_t> stream(kMemTempAlloc);
        // A ready set only reads; the cast lets a set still being filled sort itself first.
        const_cast<ProgramParameterSet*>(m_Parameters[stage])->PrepareOverridingValues(properties, stream);
        m_Programs[stage]->ApplyGpuProgram(*m_Parameters[stage], stream.data());
    }
}

bool GfxDeviceMetal::IsShaderActive(int stage) const
{
    // Stage 0 and values out of range report false without touching the array.
    return stage > 0 && stage < kShaderStageCount && m_Programs[stage] != nullptr;
}

void GfxDeviceMetal::DestroySubProgram(ShaderSubProgram* subProgram)
{
    delete subProgram;
}

void GfxDeviceMetal::DestroyGpuProgram(GpuProgram* program)
{
    if (program == nullptr)
        return;
    // Clears each stage that still points at the program before it is deleted; later draws then
    // skip that stage instead of using a dangling pointer.
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (m_Programs[stage] == program)
        {
            m_Programs[stage] = nullptr;
            m_Parameters[stage] = nullptr;
        }
    }
    delete program;
}

void GfxDeviceMetal::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // Null programs and other implementation kinds are ignored, as the cast holds only for kind 2.
    if (program != nullptr && program->implementationKind == 2)
        static_cast<GpuProgramMetal*>(program)->SetName(name);
}

// The client's programs: GPU program creation and destruction, the per-stage programs with their
// parameter blocks, and the per-draw property sheets.
#include "Runtime/Device/Threaded/GfxDeviceClient.h"

#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxThreadableDevice.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ShaderSubProgram.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <atomic>

// Turns the client's GPU program and shader property calls into commands for the render worker, or
// passes them straight to the real device when nothing is being serialized. Setting shaders first
// notes each stage's program and parameter set in the current context, then packs the parameter
// values into paramScratch, which is either written to the stream stage by stage or handed to the
// device as pointers. Creating a program is the one call here that blocks: it writes to the live
// stream and waits for the worker's answer. Destruction and property sheets are queued without
// waiting.
static_assert(kShaderStageCount == 6, "six stage entries");

namespace
{
// Appends each stage's parameter values to `buffer` and points `values` at them.
void PrepareStageParameters(dynamic_array<uint8_t>& buffer, GpuProgram* const* programs,
    ProgramParameterSet* const* parameters, const uint8_t** values, const ProgramParameterSet** sets,
    const ShaderPropertySheet* local, const ShaderPropertySheet* global)
{
    // Offsets stand in for pointers while the buffer grows. Starting from an empty buffer, with
    // blocks of 16, 0 and 32 bytes in the first three stages, they come out as 0, 16 and 16, and
    // the second loop adds them to the final base address.
    size_t offsets[kShaderStageCount] = {};
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        values[stage] = nullptr;
        sets[stage] = parameters[stage];
        offsets[stage] = buffer.size();
        // A stage with a program but no parameter set adds no bytes. It still gets a pointer in
        // the second loop, but that pointer covers no values of its own.
        if (programs[stage] != nullptr && parameters[stage] != nullptr)
        {
            if (parameters[stage]->GetState() != ProgramParameterSet::kStateReady)
                parameters[stage]->MakeReady();
            parameters[stage]->PrepareValues(local, global, buffer, 0, nullptr, nullptr);
        }
    }
    // Pointers only once every block is in, since the buffer may move while it grows.
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        if (programs[stage] != nullptr)
            values[stage] = buffer.data() + offsets[stage];
}
} // namespace

GpuProgram* GfxDeviceClient::CreateGpuProgram(
    int programType, const char* source, size_t sourceSize, CreateGpuProgramOutput& output)
{
    if (!m_Threaded)
        return m_RealDevice != nullptr ? m_RealDevice->CreateGpuProgram(programType, source, sourceSize, output)
                                       : nullptr;
    // Always the live stream: a program made while a list is recorded is made once, now.
    GpuProgram* result = nullptr;
    // The payload carries the addresses of the caller's source and output and of the local result,
    // so all three have to stay alive until the worker has run the command.
    GfxCreateGpuProgramPayload create {};
    create.programType = static_cast<uint32_t>(programType);
    create.source = source;
    create.sourceSize = static_cast<uint32_t>(sourceSize);
    create.output = &output;
    create.result = &result;
    GfxCommandWriter& live = m_Contexts[0].writer;
    live.WriteCommand(kGfxCmd_CreateGpuProgram);
    live.WriteValue8(create);
    // Returning before this wait would leave the worker writing into a dead stack frame, and the
    // caller would get a null program.
    WaitForLiveWorker();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return result;
}

void GfxDeviceClient::DestroyGpuProgram(GpuProgram* program)
{
    // On the real device's own thread the program is destroyed at once, even in threaded mode,
    // since no handover is needed there.
    if (m_Threaded && !IsRealGfxDeviceThread())
        WriteCommandPointer(kGfxCmd_DestroyGpuProgram, program);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroyGpuProgram(program);
}

void GfxDeviceClient::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetShaderPropertiesCopied(properties);
        return;
    }
    // The exact size goes first, and the sheet is then flattened straight into the ring. The
    // reservation is rounded up to a multiple of 4, so a sheet of 13 bytes sends 13 as its size
    // but takes up 16.
    const uint64_t size = properties.GetFlatSize();
    Writer().WriteCommand(kGfxCmd_SetShaderPropertiesCopied);
    Writer().WriteValue8(size);
    void* block = Writer().GetRing().ReserveWrite((static_cast<uint32_t>(size) + 3u) & ~3u, 4);
    properties.WriteFlat(block);
}

void GfxDeviceClient::SetShaderPropertiesShared(const ShaderPropertySheet& properties)
{
    // The direct route takes no extra reference, because the device call has returned before the
    // caller can let go of the sheet.
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetShaderPropertiesShared(properties);
        return;
    }
    // The worker drops this reference once the device has used the sheet.
    const_cast<ShaderPropertySheet&>(properties).AddRef();
    WriteCommandPointer(kGfxCmd_SetShaderPropertiesShared, &properties);
}

bool GfxDeviceClient::IsShaderActive(int stage) const
{
    // Stages outside the range count as inactive, so the array is read only for 0 to 5.
    return stage >= 0 && stage < kShaderStageCount && m_Context->stageActive[stage];
}

void GfxDeviceClient::NoteStagePrograms(
    ShaderSubProgram* const* stages, GpuProgram** programs, ProgramParameterSet** parameters)
{
    bool* active = m_Context->stageActive;
    // The flags are cleared in a pass of their own. Clearing them inside the main loop would wipe
    // the ones a GLSL program had already set for later stages.
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        active[stage] = false;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        programs[stage] = nullptr;
        parameters[stage] = nullptr;
        GpuProgram* program = stages[stage] != nullptr ? stages[stage]->GetGpuProgram() : nullptr;
        if (program == nullptr)
            continue;
        programs[stage] = program;
        parameters[stage] = stages[stage]->GetParameterSet();
        if (parameters[stage] != nullptr && parameters[stage]->GetState() != ProgramParameterSet::kStateReady)
            parameters[stage]->MakeReady();
        // A later stage may overwrite what an all-stage program set before it.
        active[stage] = program->stageKind == stage;
        // A GLSL program counts for both the vertex and the fragment stage, whichever slot it was
        // found in.
        if (program->stageKind == kGpuProgramStageGlsl)
            active[kShaderStageVertex] = active[kShaderStageFragment] = true;
    }
    m_Context->shadersSet = true;
}

void GfxDeviceClient::SetShadersMainThread(
    ShaderSubProgram* const* stages, const ShaderPropertySheet* local, const ShaderPropertySheet* global)
{
    GpuProgram* programs[kShaderStageCount];
    ProgramParameterSet* parameters[kShaderStageCount];
    // Runs before the route is chosen, because IsShaderActive answers from the client's context in
    // every mode, and because the first two routes need the arrays filled here.
    NoteStagePrograms(stages, programs, parameters);
    if (m_Serializing)
        WriteStagePrograms(programs, parameters, local, global);
    else if (m_RealDevice != nullptr && m_RealDevice->IsThreadable())
        SetStageProgramsOnRealDevice(programs, parameters, local, global);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetShadersMainThread(stages, local, global);
}

void GfxDeviceClient::WriteStagePrograms(GpuProgram* const* programs, ProgramParameterSet* const* parameters,
    const ShaderPropertySheet* local, const ShaderPropertySheet* global)
{
    GfxSetShadersPayload table {};
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        table.programs[stage] = programs[stage];
        table.parameters[stage] = parameters[stage];
    }
    // The table tells the reader which stages have a program. One length and one block then follow
    // for each of those, in stage order, and nothing is written for an empty stage.
    Writer().WriteCommand(kGfxCmd_SetShadersMainThread);
    Writer().WriteValue8(table);
    const bool recording = m_RecordingDepth != 0;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (programs[stage] == nullptr)
            continue;
        paramScratch.clear();
        bool missingTexture = false;
        if (parameters[stage] != nullptr)
        {
            // Patches are noted where the block's bytes will lie, after its length.
            const int64_t baseOffset = recording ? Writer().GetRing().GetWritePosition() + 4 : 0;
            // With the write position at 100, the 4-byte length takes 100 to 103 and the base
            // offset is 104. Outside a recording no patches are noted and the base stays 0.
            parameters[stage]->PrepareValues(
                local, global, paramScratch, baseOffset, recording ? &m_Context->patches : nullptr, &missingTexture);
        }
        if (missingTexture)
            MarkNotReusable();
        // Written even when it is 0, so that each stage with a program has exactly one length in
        // the stream.
        const uint32_t length = static_cast<uint32_t>(paramScratch.size());
        Writer().WriteValue(length);
        Writer().WriteItem(paramScratch.data(), length);
    }
}

void GfxDeviceClient::SetStageProgramsOnRealDevice(GpuProgram* const* programs, ProgramParameterSet* const* parameters,
    const ShaderPropertySheet* local, const ShaderPropertySheet* global)
{
    paramScratch.clear();
    const uint8_t* values[kShaderStageCount] = {};
    const ProgramParameterSet* sets[kShaderStageCount] = {};
    PrepareStageParameters(paramScratch, programs, parameters, values, sets, local, global);
    // The cast holds because SetShadersMainThread takes this route only after IsThreadable. The
    // value pointers lead into paramScratch, which must not be cleared or grown until the call
    // returns.
    static_cast<GfxThreadableDevice*>(m_RealDevice)->SetShadersThreadable(programs, sets, values);
}

void GfxDeviceClient::DestroySubProgram(ShaderSubProgram* subProgram)
{
    MarkNotReusable();
    if (m_Serializing)
    {
        WriteCommandPointer(kGfxCmd_DestroySubProgram, subProgram);
        Writer().Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroySubProgram(subProgram);
}

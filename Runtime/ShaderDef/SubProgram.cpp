/*
 * Manages the life of one shader variant's GPU program: created from source on demand, then
 * released through the device. Creation swaps in the parameters and bindings the device reports
 * and merges the used property ids into the owning pass's list. Replacing or dropping a program or
 * parameter set moves a process-wide generation counter, by which holders of prepared state can
 * tell that it is stale.
 */
#include "Runtime/ShaderDef/SubProgram.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <algorithm>
#include <atomic>

namespace ShaderDef
{
SubProgram::SubProgram(
    int32_t programType, std::string code, std::vector<int32_t>& passPropertyIds, std::string shaderName)
    : m_ProgramType(programType)
    , m_Code(std::move(code))
    , m_ShaderName(std::move(shaderName))
    , m_PassPropertyIds(passPropertyIds)
    , m_Parameters(std::make_unique<ProgramParameterSet>())
{
}

namespace
{
// Relaxed access is enough for a change marker, but it orders no other memory between threads.
std::atomic<uint64_t> s_ProgramGeneration {0};
} // namespace

uint64_t GetProgramGeneration()
{
    return s_ProgramGeneration.load(std::memory_order_relaxed);
}

void BumpProgramGeneration()
{
    s_ProgramGeneration.fetch_add(1, std::memory_order_relaxed);
}

SubProgram::~SubProgram()
{
    ReleaseGpuProgram();
    // Needed even after the release, which does not bump when there was no GPU program: the
    // parameter set and this address go away too.
    BumpProgramGeneration();
}

bool SubProgram::HasUsableGpuProgram() const
{
    return m_GpuProgram != nullptr && m_GpuProgram->IsSupported();
}

void SubProgram::EnsureGpuProgram()
{
    GfxDevice* device = GetGfxDevice();
    if (m_GpuProgram != nullptr || device == nullptr)
        return;
    const int32_t type = m_ProgramType != 0 ? m_ProgramType : GetTextProgramTypeForDevice();
    sorted_vector<int32_t> usedNames;
    const CoreString shaderName(m_ShaderName.c_str());
    CreateGpuProgramOutput output;
    // The output borrows the two locals above, so it must not outlive this call.
    output.Init();
    output.usedNames = &usedNames;
    output.shaderName = &shaderName;
    m_GpuProgram = device->CreateGpuProgram(type, m_Code.data(), m_Code.size(), output);
    if (m_GpuProgram != nullptr && m_GpuProgram->IsSupported())
        device->SetGpuProgramName(m_GpuProgram, m_ShaderName.c_str());
    if (output.parameters != nullptr)
    {
        // Frees the old set, so pointers to it die here; clearing the output's pointer leaves a
        // single owner before Destroy() runs.
        m_Parameters.reset(output.parameters);
        output.parameters = nullptr;
        BumpProgramGeneration();
    }
    if (output.channelBinding != nullptr)
        m_ChannelBindings = *output.channelBinding;
    output.Destroy();
    for (int32_t id : usedNames)
    {
        // Keeps the pass list sorted and free of duplicates: with {3, 9}, id 5 lands before 9,
        // while id 9 is found and skipped.
        auto at = std::lower_bound(m_PassPropertyIds.begin(), m_PassPropertyIds.end(), id);
        if (at == m_PassPropertyIds.end() || *at != id)
            m_PassPropertyIds.insert(at, id);
    }
    // An unsupported program also counts as made, so its source is dropped and later calls return
    // early. With a null result the source stays and the next call tries again.
    if (m_GpuProgram != nullptr)
    {
        m_Code.clear();
        m_Code.shrink_to_fit();
        m_ShaderName.clear();
    }
}

void SubProgram::ReleaseGpuProgram()
{
    if (m_GpuProgram == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DestroyGpuProgram(m_GpuProgram);
    else
        delete m_GpuProgram;
    m_GpuProgram = nullptr;
    // Bumped only when a program really went, so repeated releases leave prepared state valid.
    BumpProgramGeneration();
}

int32_t GetTextProgramTypeForDevice()
{
    const GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return 0;
    const int renderer = device->GetRenderer();
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES3x && renderer != kGfxRendererOpenGLCore)
        return 0;
    // Level 3 gives ES 3.1, for example, while 0 or 5 falls through to desktop core.
    switch (GetGraphicsCaps().gl.apiLevel)
    {
        case 1:
            return kGpuProgramGlslEs20;
        case 2:
            return kGpuProgramGlslEs30;
        case 3:
            return kGpuProgramGlslEs31;
        case 4:
            return kGpuProgramGlslEs31Extended;
        default:
            return kGpuProgramGlslCore32;
    }
}

bool IsNullGfxDevice()
{
    const GfxDevice* device = GetGfxDevice();
    return device == nullptr || device->GetRenderer() == kGfxRendererNull;
}

void DestroySubProgramOnDevice(SubProgram* subProgram)
{
    if (subProgram == nullptr)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DestroySubProgram(subProgram);
    else
        delete subProgram;
}
} // namespace ShaderDef

#pragma once

#include "Runtime/Device/Programs/ShaderSubProgram.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GpuProgram;
class ProgramParameterSet;

namespace ShaderDef
{
// One keyword variant of a program slot: its device program type and code until the device has
// made a GPU program of it, then that program with the parameters and channel binding the device
// reported. Destroyed through the device (DestroySubProgram), which releases the GPU program.
class SubProgram : public ShaderSubProgram
{
public:
    // `passPropertyIds` (the owning pass's sorted list) must outlive the sub-program.
    SubProgram(int32_t programType, std::string code, std::vector<int32_t>& passPropertyIds, std::string shaderName);
    ~SubProgram() override;

    // Asks the device for the GPU program once; a failure leaves none (or an unsupported one).
    void EnsureGpuProgram();
    void ReleaseGpuProgram();

    // Program type to build: text programs (type 0) take the GLSL type of the device's level.
    int32_t GetProgramType() const { return m_ProgramType; }
    GpuProgram* GetGpuProgram() const override { return m_GpuProgram; }
    ProgramParameterSet* GetParameterSet() override { return m_Parameters.get(); }
    bool HasUsableGpuProgram() const;
    ProgramParameterSet& GetParameters() { return *m_Parameters; }
    const ProgramParameterSet& GetParameters() const { return *m_Parameters; }
    VertexChannelBinding& GetChannelBindings() { return m_ChannelBindings; }
    const VertexChannelBinding& GetChannelBindings() const { return m_ChannelBindings; }
    const std::string& GetCode() const { return m_Code; }

    ShaderKeywordSet keywords;

private:
    int32_t m_ProgramType;
    std::string m_Code;
    std::string m_ShaderName;
    std::vector<int32_t>& m_PassPropertyIds;
    GpuProgram* m_GpuProgram = nullptr;
    std::unique_ptr<ProgramParameterSet> m_Parameters;
    VertexChannelBinding m_ChannelBindings;
};

// Bumped whenever any sub-program's GPU program or parameter set is replaced or goes, and when a
// program's variants or unsupported keys change: a variant choice or values prepared for the
// sub-programs of some addresses hold only while it stays the same.
uint64_t GetProgramGeneration();
void BumpProgramGeneration();

// The device program type a text sub-program compiles as: the GLSL type of the GL device's API
// level; 0 on other devices.
int32_t GetTextProgramTypeForDevice();
// Whether the device's renderer is the null device (or there is no device).
bool IsNullGfxDevice();
// Destroys a sub-program through the device when there is one.
void DestroySubProgramOnDevice(SubProgram* subProgram);
} // namespace ShaderDef

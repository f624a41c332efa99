#pragma once

class GpuProgram;
class ProgramParameterSet;

// A sub-program of a shader pass as the device sees it: destroyed through the device
// (DestroySubProgram), and a stage entry of SetShadersMainThread, which reads its GPU program and
// parameter set. The shader system derives its variants from this.
class ShaderSubProgram
{
public:
    ShaderSubProgram() = default;
    ShaderSubProgram(const ShaderSubProgram&) = delete;
    ShaderSubProgram& operator=(const ShaderSubProgram&) = delete;
    virtual ~ShaderSubProgram() = default;

    // None until the device has built the program.
    virtual GpuProgram* GetGpuProgram() const = 0;
    virtual ProgramParameterSet* GetParameterSet() = 0;
};

#pragma once

#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"

// A GLSL program that builds from any text and applies nothing, so loop tests on the recording
// device can apply passes: install BuildNullGlslProgram with SetGlslGpuProgramFactory.
class NullGlslProgram : public GpuProgram
{
public:
    void ApplyGpuProgram(const ProgramParameterSet&, const uint8_t*) override { }
};

inline GpuProgram* BuildNullGlslProgram(int, const char*, size_t, CreateGpuProgramOutput& output)
{
    auto* program = new NullGlslProgram();
    program->stageKind = kGpuProgramStageGlsl;
    output.CreateParameters();
    return program;
}

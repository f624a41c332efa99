#pragma once

#include "Platform/MetalFake/MetalTypes.h"
#include "Runtime/Device/Programs/GpuProgram.h"

#include <string>

class MetalConstantBufferRing;

// A program compiled from Metal shading-language source. It writes the values of its parameter
// set's first constant buffer into the device's current constant area; a program whose source
// failed to compile or lacks its entry point stays alive, unsupported, and draws nothing.
class GpuProgramMetal : public GpuProgram
{
public:
    static constexpr const char* kEntryPoint = "xlatMtlMain";

    GpuProgramMetal(int type, const char* source, size_t sourceSize);
    ~GpuProgramMetal() override = default;

    void ApplyGpuProgram(const ProgramParameterSet& parameters, const uint8_t* values) override;

    const mtl::FunctionRef& GetFunction() const { return m_Function; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    int GetStage() const { return m_Stage; }

private:
    void Compile(const char* source, size_t sourceSize);

    std::string m_Name;
    mtl::FunctionRef m_Function;
    int m_Stage = kGpuProgramStageVertex;
};

// Compiles Metal shading-language source; errors and warnings are printed with the source.
mtl::LibraryRef CompileMetalLibrary(mtl::Device& device, const std::string& source);

// The Metal program factory CreateGpuProgram calls for types 23 and 24.
GpuProgram* CreateGpuProgramMetal(int type, const char* source, size_t sourceSize, CreateGpuProgramOutput& output);
// Writes one value record at `destination`, converted by the parameter's type; exposed for tests.
void WriteMetalConstant(uint8_t* destination, int type, int rowCount, int columnCount, const float* values);

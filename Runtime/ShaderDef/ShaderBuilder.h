#pragma once

#include "Runtime/ShaderDef/ParserShader.h"
#include "Runtime/ShaderDef/RuntimeShader.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ProgramParameterSet;
class ShaderErrorList;

namespace ShaderDef
{
class Pass;
class PassState;
class Program;
class SubProgram;

// What the build needs of the owning shader asset.
struct ShaderBuildContext
{
    bool hasShaderObject = false;
    int instanceID = 0; // of the shader object, for its log entries
    bool persistent = true; // loaded from a file rather than made at run time
    std::string shaderName; // for messages when the parse gave none
    std::span<const uint8_t> binaryProgramData;
    // Shader lookup by name for fallbacks, dependencies and use-passes.
    RuntimeShader::ShaderFinder findShader;
};

std::unique_ptr<RuntimeShader> BuildRuntimeShader(
    const ParserShader& parsed, ShaderErrorList& errors, const ShaderBuildContext& context);
std::unique_ptr<SubShader> BuildSubShader(
    const ParserSubShader& parsed, ShaderErrorList& errors, const ShaderBuildContext& context);
// Null for a pass this device never runs (deferred shading).
Pass* BuildNormalPass(const ParserPass& parsed, const ShaderBuildContext& context);
Pass* BuildGrabPass(const ParserGrabPass& parsed);
void ConvertPassState(PassState& state, const ParserState& parsed, std::vector<int32_t>& passPropertyIds);
std::shared_ptr<Program> BuildProgram(const ParserProgram& subPrograms, int32_t slot, int32_t gpuProgramId,
    std::vector<int32_t>& passPropertyIds, const ShaderBuildContext& context);
// One variant from a parsed sub-program, reading the binary program data for the compact form;
// null when the device cannot run its program type.
std::unique_ptr<SubProgram> LoadBinaryPrograms(
    const ParserSubProgram& parsed, std::vector<int32_t>& passPropertyIds, const ShaderBuildContext& context);
// Whether the device runs programs of the type; type 0 (text) and unknown types pass.
bool CheckProgramTypeSupported(int32_t programType);
// Adds value (one row) and matrix (4 columns) parameters to a GPU parameter set, tied to a
// constant buffer (-1 none); the names that are not built-ins join the pass's property ids.
void AddProgramParameters(ProgramParameterSet& parameters, const std::vector<ParserMatrixParam>& matrices,
    const std::vector<ParserValueParam>& values, int constantBufferIndex, std::vector<int32_t>& passPropertyIds);

// The shader and pass parts of a use-pass text, split at the last "/"; false when there is no
// "/" past the first character.
bool SplitUsePassName(const std::string& text, std::string& shader, std::string& pass);
// Constant buffers are laid out in 16-byte registers.
inline int32_t RoundConstantBufferSize(int32_t size)
{
    return int32_t((uint32_t(size) + 15u) & ~15u);
}
} // namespace ShaderDef

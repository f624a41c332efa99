#pragma once

#include "Runtime/ShaderDef/ParserShader.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/ShaderBuilder.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class ShaderErrorList;

namespace ShaderDef
{
// Parses and builds a shader. Null when the text has errors or nothing is left that this device
// can run; the parsed shader is handed out whenever the parse succeeded.
std::unique_ptr<RuntimeShader> CreateShaderFromText(const char* text, size_t length, std::unique_ptr<ParserShader>& parsed,
    ShaderErrorList& errors, int32_t renderer, const ShaderBuildContext& context);
} // namespace ShaderDef

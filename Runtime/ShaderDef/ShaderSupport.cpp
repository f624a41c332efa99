/*
 * Turns shader text into a runtime shader in two steps, parse then build, both reporting into one
 * error list. A parsed shader stays with the caller even when the build yields nothing.
 */
#include "Runtime/ShaderDef/ShaderSupport.h"

#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"

namespace ShaderDef
{
std::unique_ptr<RuntimeShader> CreateShaderFromText(const char* text, size_t length, std::unique_ptr<ParserShader>& parsed,
    ShaderErrorList& errors, int32_t renderer, const ShaderBuildContext& context)
{
    errors.ClearNonKept();
    parsed = ParseShaderText(text, length, renderer, errors);
    // Errors the parser got past still reject the shader, with `parsed` left set.
    if (parsed == nullptr || errors.HasErrors())
        return nullptr;
    std::unique_ptr<RuntimeShader> shader = BuildRuntimeShader(*parsed, errors, context);
    if (!shader->subShaders.empty())
        return shader;
    // With the fallback off, the null result comes without this message.
    if (!parsed->fallbackOff)
    {
        if (!context.hasShaderObject || context.persistent)
            errors.Add("Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)", -1, true);
        else
            errors.Add("Shader is not supported. Are you creating a fixed function shader using Material(string) constructor?", -1, true);
    }
    return nullptr;
}
} // namespace ShaderDef

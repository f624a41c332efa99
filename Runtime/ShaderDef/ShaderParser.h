#pragma once

#include "Runtime/ShaderDef/ParserShader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ShaderErrorList;

namespace ShaderDef
{
// Renderer kinds that select sub-programs.
enum ShaderRenderer : int32_t
{
    kRendererOpenGL = 0,
    kRendererD3D9 = 1,
    kRendererD3D11 = 2,
    kRendererPS3 = 3,
    kRendererXbox360 = 6,
    kRendererGLES20 = 8,
    kRendererGLES3 = 11,
    kRendererPSP2 = 12,
    kRendererPS4 = 13,
    kRendererXboxOne = 14,
    kRendererMetal = 16,
    kRendererGLCore = 17,
};

// Parses ShaderDef text. Null on a syntax error or an over-deep text; messages (warnings, and
// errors that do not stop the parse) go to `errors`. Main thread only: the parse uses
// process-wide scanner state and is not re-entrant.
std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int32_t renderer, ShaderErrorList& errors);

// Whether a named sub-program block belongs to another renderer than `renderer`.
bool IsSubProgramForOtherPlatform(int32_t renderer, const char* name);

// Whether `source` may feed `target`; adds "Invalid channel binding (%d to %d)" when not.
bool CheckChannelBinding(int32_t source, int32_t target, ShaderErrorList& errors);

// A vertex source channel name ("VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1"-"3",
// "TANGENT", any letter case), -1 for anything else.
int32_t GetParserSourceChannel(const std::string& name);

// The name of the shader being parsed, or of the last one parsed.
const std::string& GetCurrentShaderName();
// Puts a saved name back, so that a shader parsed in the middle of another's build leaves the
// outer build's name as it was.
void SetCurrentShaderName(const std::string& name);

// The deepest the parse stack may grow, in entries, and where it starts.
constexpr size_t kParserStackInitial = 200;
constexpr size_t kParserStackMaximum = 10000;
} // namespace ShaderDef

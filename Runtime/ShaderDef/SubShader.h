#pragma once

#include "Runtime/ShaderDef/ParserShader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ShaderDef
{
class Pass;

// One subshader of a runtime shader: its pass references and what the passes serve.
class SubShader
{
public:
    SubShader() = default;
    // A copy for a fallback: shares the passes; the derived values are recomputed by PostLoad.
    SubShader(const SubShader& other);
    SubShader& operator=(const SubShader&) = delete;
    ~SubShader();

    // Takes over the caller's reference.
    void AddPass(Pass* pass);
    // Appends, with a new reference, every pass of `source` named `name`.
    void AddPassesNamed(const std::vector<Pass*>& source, const std::string& name);
    bool RemoveUnsupportedPasses(const std::string& shaderName);
    void PostLoad();
    int32_t FindShadowCasterPass() const;
    int32_t GetTag(int32_t tag) const;

    std::vector<Pass*> passes;
    int32_t passCount = 0;
    TagMap tags;
    int32_t lod = 0;
    int32_t renderPathMask = 0;
    bool hasForwardAddPass = false;
    bool forwardAddUsesShadows = false;
    bool coversMainPaths = false;
    bool castsShadows = true;
    int32_t shadowCasterPass = -1;
    int32_t renderQueue = -1;
};
} // namespace ShaderDef

/*
 * Keeps a subshader's counted pass references and derives from them what the renderer asks for:
 * path mask, shadow caster index and render queue. Passes come in through AddPass or
 * AddPassesNamed, RemoveUnsupportedPasses prunes them, and PostLoad then computes the derived
 * fields from the passes and tags that are left. A reference held in the list is given back either
 * on pruning or in the destructor.
 */
#include "Runtime/ShaderDef/SubShader.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <cstring>
#include <strings.h>

namespace ShaderDef
{
SubShader::SubShader(const SubShader& other)
    : passes(other.passes), passCount(other.passCount), tags(other.tags), lod(other.lod), castsShadows(other.castsShadows),
      shadowCasterPass(other.shadowCasterPass)
{
    // The copied pointers need their own references, because both objects release them on
    // destruction.
    for (Pass* pass : passes)
        pass->AddRef();
}

SubShader::~SubShader()
{
    for (Pass* pass : passes)
        pass->Release();
}

void SubShader::AddPass(Pass* pass)
{
    passes.push_back(pass);
    passCount = int32_t(passes.size());
}

void SubShader::AddPassesNamed(const std::vector<Pass*>& source, const std::string& name)
{
    for (Pass* pass : source)
    {
        // The comparison is exact, case included, and all matches are taken, not just the first.
        // The source must not be this subshader's own list, since appending would invalidate the
        // loop.
        if (pass->GetName() != name)
            continue;
        pass->AddRef();
        AddPass(pass);
    }
}

int32_t SubShader::GetTag(int32_t tag) const
{
    auto it = tags.find(tag);
    return it == tags.end() ? -1 : it->second;
}

bool SubShader::RemoveUnsupportedPasses(const std::string& shaderName)
{
    // Works in two sweeps: the first drops unsupported passes and notes their render path groups,
    // the second drops the supported passes of those groups, since a path with a pass missing
    // cannot be drawn properly. False tells the caller to give up the subshader; after an early
    // return passCount has not been refreshed.
    bool lostGroups[kRenderPathGroupNone + 1] = {};
    bool removed = false;
    for (size_t i = 0; i < passes.size();)
    {
        Pass* pass = passes[i];
        pass->SetupTags();
        if (pass->IsSupported(shaderName))
        {
            ++i;
            continue;
        }
        // Vertex-lit passes, or passes with no light mode, are the subshader's core.
        int32_t mode = pass->GetTag(kShaderTagLightMode);
        if (mode == -1 || mode == kShaderTagVertex || mode == kShaderTagVertexLM || mode == kShaderTagVertexLMRGBM)
            return false;
        lostGroups[GetLightModeRenderPathGroup(pass->GetLightMode())] = true;
        pass->Release();
        // The next pass slides into slot i, so the index stays put here.
        passes.erase(passes.begin() + ptrdiff_t(i));
        removed = true;
    }
    for (size_t i = 0; i < passes.size();)
    {
        if (!lostGroups[GetLightModeRenderPathGroup(passes[i]->GetLightMode())])
        {
            ++i;
            continue;
        }
        passes[i]->Release();
        passes.erase(passes.begin() + ptrdiff_t(i));
        removed = true;
    }
    passCount = int32_t(passes.size());
    // Erasing shifts the indices, so a known caster is looked up again. With -1 there was none,
    // and removal cannot add one.
    if (removed && shadowCasterPass != -1)
        shadowCasterPass = FindShadowCasterPass();
    if (!passes.empty())
        return true;
    PrintToConsole("WARNING: Shader Unsupported: '%s' - All passes removed\n", shaderName.c_str());
    return false;
}

void SubShader::PostLoad()
{
    renderPathMask = 0;
    hasForwardAddPass = false;
    forwardAddUsesShadows = false;
    coversMainPaths = false;
    bool anyAlways = false;
    for (Pass* pass : passes)
    {
        int32_t mode = pass->GetLightMode();
        if ((mode >= kLightModeVertex && mode <= kLightModePrePassFinal) || mode == kLightModeDeferred)
            renderPathMask |= 1 << GetLightModeRenderPathGroup(mode);
        // 13 is bits 0, 2 and 3, so a mask with just bit 1 does not count. This runs before the
        // fallback to 5 below, which therefore leaves coversMainPaths false.
        coversMainPaths |= (renderPathMask & 13) != 0;
        if (mode == kLightModeForwardAdd)
        {
            hasForwardAddPass = true;
            if (pass->GetState().UsesShadowKeywords() || pass->GetTag(kShaderTagShadowSupport) != -1)
                forwardAddUsesShadows = true;
        }
        anyAlways |= mode == kLightModeAlways;
    }
    if (renderPathMask == 0 && anyAlways)
        renderPathMask = 5;
    shadowCasterPass = FindShadowCasterPass();
    int32_t noShadows = GetTag(kShaderTagForceNoShadowCasting);
    // Needs exactly "true" in lower case. castsShadows is only cleared here, not set back, which
    // is why the copy constructor carries it over.
    if (noShadows != -1 && std::strcmp(GetShaderTagName(noShadows).c_str(), "true") == 0)
        castsShadows = false;
    renderQueue = -1;
    int32_t queue = GetTag(kShaderTagQueue);
    if (queue != -1)
    {
        int32_t parsed = -1;
        if (ParseRenderQueueTag(GetShaderTagName(queue).c_str(), parsed))
            renderQueue = parsed;
    }
}

int32_t SubShader::FindShadowCasterPass() const
{
    for (size_t i = 0; i < passes.size(); ++i)
    {
        int32_t mode = passes[i]->GetTag(kShaderTagLightMode);
        if (mode != -1 && strcasecmp(GetShaderTagName(mode).c_str(), "SHADOWCASTER") == 0)
            return int32_t(i);
    }
    return -1;
}
} // namespace ShaderDef

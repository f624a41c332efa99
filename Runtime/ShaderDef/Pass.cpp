/*
 * Covers a pass's lifetime, its tag lookups and the check whether it can run on the current
 * graphics device. SetupTags turns tag ids into a light mode and a vegetation flag, so the tags
 * must be in place before it runs.
 */
#include "Runtime/ShaderDef/Pass.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderTags.h"


namespace ShaderDef
{
void Pass::Release()
{
    // The last release destroys the object, so a caller must not touch the pass afterwards.
    if (--m_RefCount == 0)
        delete this;
}

int32_t Pass::GetTag(int32_t tag) const
{
    auto it = m_Tags.find(tag);
    return it == m_Tags.end() ? -1 : it->second;
}

void Pass::SetupTags()
{
    int32_t lightMode = GetTag(kShaderTagLightMode);
    // An absent tag gives mode 0 without any parsing.
    m_LightMode = lightMode == -1 ? 0 : ParseLightModeTag(GetShaderTagName(lightMode).c_str());
    int32_t options = GetTag(kShaderTagRequireOptions);
    m_NeedsSoftVegetation = false;
    if (options != -1)
    {
        std::string upper = GetShaderTagName(options).c_str();
        // Folds ASCII letters only, independent of locale. The substring search below then finds
        // "SoftVegetation" anywhere in a longer option list.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        m_NeedsSoftVegetation = upper.find("SOFTVEGETATION") != std::string::npos;
    }
}

bool Pass::IsSupported(const std::string& shaderName) const
{
    if (m_Type == kGrab)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        return caps.supportsRenderTextures && caps.npotRenderTextureSupport > 0;
    }
    // Slot 1 is tested first, so a pass lacking both programs is reported as missing its vertex
    // shader.
    const char* missing = m_State.GetProgram(1) == nullptr ? "vertex" : m_State.GetProgram(2) == nullptr ? "fragment" : nullptr;
    if (missing != nullptr)
    {
        PrintToConsole("WARNING: Shader Unsupported: '%s' - Pass '%s' has no %s shader\n", shaderName.c_str(), m_Name.c_str(), missing);
        return false;
    }
    return m_State.IsStateSupported();
}
} // namespace ShaderDef

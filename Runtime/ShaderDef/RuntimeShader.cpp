/*
 * Chooses which subshader serves each render path and derives the shader-wide queue, projector and
 * batching settings from the active one. ResolveFallback appends another shader's subshaders, and
 * ResolveDependencies drops unsupported ones and then gathers the properties the remaining passes'
 * states depend on. PostLoad stores its choices as indices into subShaders, so it has to run again
 * after anything that removes or reorders entries.
 */
#include "Runtime/ShaderDef/RuntimeShader.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <cstring>
#include <limits>

namespace ShaderDef
{
namespace
{
// The largest int32 lets every subshader LOD through.
int32_t s_GlobalMaximumShaderLOD = std::numeric_limits<int32_t>::max();
}

int32_t GetGlobalMaximumShaderLOD()
{
    return s_GlobalMaximumShaderLOD;
}

void SetGlobalMaximumShaderLOD(int32_t lod)
{
    s_GlobalMaximumShaderLOD = lod;
}

RuntimeShader::RuntimeShader()
{
    // Allocated under kMemShader and built in place; the destructor releases it with the same
    // label.
    void* memory = AllocateForNew(sizeof(ShaderPropertySheet), kMemShader, alignof(ShaderPropertySheet), __FILE__, __LINE__);
    defaultProperties = new (memory) ShaderPropertySheet(kMemShader);
}

RuntimeShader::~RuntimeShader()
{
    // Cleared by hand because members are otherwise destroyed only after this body, when the
    // property sheet has already been released.
    subShaders.clear();
    defaultProperties->Release(kMemShader);
}

void RuntimeShader::PostLoad()
{
    anySubShaderCoversMainPaths = false;
    for (auto& subShader : subShaders)
    {
        subShader->PostLoad();
        anySubShaderCoversMainPaths |= subShader->coversMainPaths;
    }
    // A maximumLOD of -1 means the shader has none of its own and follows the global limit.
    const int32_t lod = maximumLOD == -1 ? s_GlobalMaximumShaderLOD : maximumLOD;
    activeSubShader = -1;
    for (int32_t group = 0; group < 5; ++group)
    {
        renderPathSubShader[group] = -1;
        for (size_t i = 0; i < subShaders.size(); ++i)
        {
            const SubShader& subShader = *subShaders[i];
            if (subShader.passes.empty() || subShader.lod > lod)
                continue;
            // The first subshader that has passes and fits the LOD becomes active, whatever paths
            // it serves. With LODs 600 and 300 and a limit of 400, that is index 1.
            if (activeSubShader == -1)
                activeSubShader = int32_t(i);
            if (subShader.renderPathMask & (1 << group))
            {
                renderPathSubShader[group] = int32_t(i);
                break;
            }
        }
    }
    // A lower path served by a better (earlier) subshader wins over a later path's choice.
    for (int32_t group = 1; group < 5; ++group)
    {
        // Group 1 keeps its own choice, yet still counts as a lower path for groups 2 to 4.
        if (group == 1)
            continue;
        for (int32_t lower = 0; lower < group; ++lower)
        {
            // If path 0 uses subshader 0 and path 2 uses subshader 1, path 2 is reset to -1. A
            // path already at -1 is unaffected, since no valid index is below it.
            if (renderPathSubShader[lower] != -1 && renderPathSubShader[lower] < renderPathSubShader[group])
            {
                renderPathSubShader[group] = -1;
                break;
            }
        }
    }
    // Index 0 is set even when there are no subshaders, hence the early return below and the
    // bounds check in GetTag.
    if (activeSubShader == -1)
        activeSubShader = 0;

    // Back to defaults first, so that a repeated call keeps nothing from a previously active
    // subshader.
    renderQueue = 2000;
    ignoreProjector = false;
    disableBatching = 0;
    if (subShaders.empty())
        return;
    const SubShader& active = *subShaders[activeSubShader];
    int32_t queue = active.GetTag(kShaderTagQueue);
    if (queue != -1)
    {
        int32_t parsed = 2000;
        // A queue tag that doesn't parse leaves the default 2000.
        if (ParseRenderQueueTag(GetShaderTagName(queue).c_str(), parsed))
            renderQueue = parsed;
    }
    int32_t projector = active.GetTag(kShaderTagIgnoreProjector);
    ignoreProjector = projector != -1 && std::strcmp(GetShaderTagName(projector).c_str(), "true") == 0;
    int32_t batching = active.GetTag(GetShaderTagID("DisableBatching"));
    if (batching != -1)
    {
        CoreString value = GetShaderTagName(batching);
        // The match is exact and case-sensitive: "true" gives 1, "LodFading" gives 2, and other
        // text gives 0.
        disableBatching = std::strcmp(value.c_str(), "true") == 0 ? 1 : std::strcmp(value.c_str(), "LodFading") == 0 ? 2 : 0;
    }
}

int32_t RuntimeShader::GetTag(int32_t tag, bool activeSubShaderOnly) const
{
    if (activeSubShaderOnly)
    {
        if (activeSubShader < 0 || size_t(activeSubShader) >= subShaders.size())
            return -1;
        return subShaders[activeSubShader]->GetTag(tag);
    }
    // Searches in list order, so the first subshader carrying the tag wins; -1 means none has it.
    for (const auto& subShader : subShaders)
    {
        int32_t value = subShader->GetTag(tag);
        if (value != -1)
            return value;
    }
    return -1;
}

// An out-of-range index, or a subshader whose own queue is -1, gets the shader-wide queue.
int32_t RuntimeShader::GetRenderQueue(int32_t subShader) const
{
    if (subShader < 0 || size_t(subShader) >= subShaders.size() || subShaders[subShader]->renderQueue == -1)
        return renderQueue;
    return subShaders[subShader]->renderQueue;
}

// With no fallback name this does nothing; a failed lookup prints a message and leaves the list
// unchanged.
void RuntimeShader::ResolveFallback(const std::string& shaderName, const ShaderFinder& find)
{
    if (fallbackName.empty())
        return;
    FoundShader found = find(fallbackName);
    if (!found.exists)
    {
        PrintToConsole("Shader '%s': fallback shader '%s' not found\n", shaderName.c_str(), fallbackName.c_str());
        return;
    }
    if (found.runtime == nullptr)
    {
        PrintToConsole("Shader '%s': failed to set fallback shader '%s'\n", shaderName.c_str(), fallbackName.c_str());
        return;
    }
    subShaders.reserve(subShaders.size() + found.runtime->subShaders.size());
    // Copies go at the end, so PostLoad, which takes the first match, prefers the shader's own
    // subshaders.
    for (const auto& subShader : found.runtime->subShaders)
        subShaders.push_back(std::make_unique<SubShader>(*subShader));
}

void RuntimeShader::ResolveDependencies(const std::string& shaderName, const ShaderFinder& find)
{
    // A missing dependency is only reported; the remaining steps still run.
    for (const auto& [dependency, name] : dependencies)
        if (!find(name).exists)
            PrintToConsole("Shader '%s': dependency '%s' shader '%s' not found\n", shaderName.c_str(), dependency.c_str(), name.c_str());
    // Must come before the collection, so that properties used only by dropped passes don't enter
    // stateProperties.
    RemoveUnsupportedSubShaders(shaderName);
    for (const auto& subShader : subShaders)
        for (Pass* pass : subShader->passes)
            pass->GetState().CollectReferencedProperties(defaultProperties, stateProperties);
}

// Files the state of every normal pass under the same key, so the key must match the values in
// these sheets; grab passes are skipped.
void RuntimeShader::CreateStatesForKey(
    int32_t key, const ShaderPropertySheet* material, const ShaderPropertySheet* global)
{
    for (const auto& subShader : subShaders)
        for (Pass* pass : subShader->passes)
            if (pass->GetType() == Pass::kNormal)
                pass->GetState().GetOrCreateStateObjects(key, material, global);
}

void RuntimeShader::RemoveUnsupportedSubShaders(const std::string& shaderName)
{
    // Runs from the back so that erasing an entry doesn't shift those still to be visited. The
    // test happens before the decrement, so an empty list ends at once without wrapping the
    // unsigned index.
    for (size_t i = subShaders.size(); i-- > 0;)
        if (!subShaders[i]->RemoveUnsupportedPasses(shaderName))
            subShaders.erase(subShaders.begin() + ptrdiff_t(i));
}
} // namespace ShaderDef

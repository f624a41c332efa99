#include "Runtime/RenderLoops/ForwardRenderLoop.h"

#include "Runtime/Cameras/BaseRenderer.h"
#include "Runtime/Cameras/Camera.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/LightmapSettings.h"
#include "Runtime/Cameras/ObjectRenderOperations.h"
#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/Cameras/RenderSettings.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/RenderLoops/RenderObjectSorting.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/Materials/Material.h"
#include "Runtime/ShaderSystem/Materials/Shader.h"
#include "Runtime/ShaderSystem/ShaderDef/Pass.h"
#include "Runtime/ShaderSystem/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <cmath>
#include <map>

bool IsForwardPassEligible(bool softVegetation, bool passNeedsSoftVegetation, int lightMode, bool lightmapped,
    bool rgbmLightmaps, bool vertexLit, bool hasAdditionalPixelLights)
{
    if (passNeedsSoftVegetation && !softVegetation)
        return false;
    if (vertexLit)
    {
        switch (lightMode)
        {
        case ShaderDef::kLightModeAlways: return true;
        case ShaderDef::kLightModeVertex: return !lightmapped;
        case ShaderDef::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
        case ShaderDef::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
        default: return false;
        }
    }
    return lightMode == ShaderDef::kLightModeAlways || lightMode == ShaderDef::kLightModeForwardBase
        || (lightMode == ShaderDef::kLightModeForwardAdd && hasAdditionalPixelLights);
}

PassStateKey MakePassStateKey(const RenderObject& object)
{
    PassStateKey key;
    key.material = object.material;
    key.shader = object.shader;
    const BaseRenderer* renderer = object.node != nullptr ? object.node->renderer : nullptr;
    key.customProperties = renderer != nullptr ? renderer->GetCustomProperties() : nullptr;
    key.subshader = object.subshader;
    key.lightmapIndices = object.lightmapIndices;
    key.lodFade = object.node != nullptr ? object.node->lodFade : 0.0f;
    return key;
}

bool PassStateKeyChanged(const PassStateKey& a, const PassStateKey& b)
{
    if (a.material != b.material || a.shader != b.shader || a.customProperties != b.customProperties
        || a.subshader != b.subshader || a.lightmapIndices != b.lightmapIndices)
        return true;
    const auto sign = [](float fade) { return fade > 0.0f ? 1 : (fade < 0.0f ? -1 : 0); };
    if (sign(a.lodFade) != sign(b.lodFade))
        return true;
    if (a.lodFade < 0.0f)
        return std::fabs(a.lodFade - b.lodFade) > 1e-6f;
    return std::floor(a.lodFade * 16.0f) != std::floor(b.lodFade * 16.0f);
}

bool AppendForwardPassEntries(RenderObject& object, int index, bool vertexLitPath, bool softVegetation,
    bool rgbmLightmaps, bool hasAdditionalPixelLights, dynamic_array<RenderPassEntry>& entries)
{
    const ShaderDef::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->subShaders.empty())
        return false;
    const bool lightmapped = (object.lightmapIndices & 0xFFFFu) < kFirstReservedLightmapIndex;
    bool vertexLit = false;
    if (object.GetSubShaderIndex() == RenderObject::kSubShaderNotChosen)
    {
        int chosen = vertexLitPath ? -1 : runtime->renderPathSubShader[ShaderDef::kRenderPathGroupForward];
        if (chosen < 0)
        {
            chosen = runtime->renderPathSubShader[lightmapped ? ShaderDef::kRenderPathGroupVertexLightmapped : ShaderDef::kRenderPathGroupVertex];
            vertexLit = true;
            if (chosen < 0)
                return false;
        }
        object.subshader = uint16_t((object.subshader & RenderObject::kOddNegativeScaleBit) | (uint16_t(chosen) & 0x7FFF));
    }
    const int subShaderIndex = object.GetSubShaderIndex();
    if (size_t(subShaderIndex) >= runtime->subShaders.size())
        return false;
    const ShaderDef::SubShader& subShader = *runtime->subShaders[size_t(subShaderIndex)];

    const auto eligible = [&](const ShaderDef::Pass& pass)
    {
        return IsForwardPassEligible(softVegetation, pass.NeedsSoftVegetation(), pass.GetLightMode(), lightmapped,
            rgbmLightmaps, vertexLit, hasAdditionalPixelLights);
    };
    int eligibleCount = 0;
    for (const ShaderDef::Pass* pass : subShader.passes)
    {
        if (eligible(*pass) && ++eligibleCount == 2)
            break;
    }
    bool first = true;
    for (size_t j = 0; j < subShader.passes.size(); ++j)
    {
        const ShaderDef::Pass& pass = *subShader.passes[j];
        if (!eligible(pass))
            continue;
        RenderPassEntry entry;
        entry.pass = &pass;
        entry.objectIndex = index;
        entry.passWord = uint32_t(j & RenderPassEntry::kPassIndexMask)
            | ((uint32_t(pass.GetLightMode()) & 0xFFu) << RenderPassEntry::kLightModeShift)
            | (first ? RenderPassEntry::kFirstPassBit : 0u) | (eligibleCount >= 2 ? RenderPassEntry::kMultiplePassesBit : 0u);
        entries.push_back(entry);
        first = false;
    }
    return true;
}

namespace
{
using RenderableMap = std::multimap<int, Renderable*>;

// Draws the renderables from `next` whose queue is at or below `queue` (below when `inclusive`
// is false), each once.
void RenderRenderablesUpTo(RenderableMap::const_iterator& next, const RenderableMap::const_iterator end, int queue,
    bool inclusive, const CullingOutput& output, ShaderPassContext& context)
{
    for (; next != end && (inclusive ? next->first <= queue : next->first < queue); ++next)
        next->second->RenderRenderable(output, context);
}

void RenderForwardPasses(RenderLoopContext& context, dynamic_array<RenderObject>& objects,
    dynamic_array<RenderPassEntry>& entries, JobWaitHandle& sortFence, bool opaque, bool leftover, bool mainPass)
{
    GfxDevice& device = *GetGfxDevice();
    ShaderPassContext& passContext = GetDefaultPassContext();
    RenderManager* manager = GetRenderManagerPtr();
    static const RenderableMap kNoRenderables;
    const RenderableMap& renderables = manager != nullptr ? manager->GetRenderables() : kNoRenderables;
    RenderableMap::const_iterator nextRenderable = renderables.lower_bound(context.queueBegin);
    const CullingOutput& output = *context.cullResults;

    if (const LightmapSettings* lightmaps = GetLightmapSettingsIfPresent())
        SetLightmapDecodeValues(*lightmaps, passContext.properties);
    device.SetViewMatrix(context.worldToCamera);
    if (mainPass)
        context.camera->ClearTarget(false);
    context.camera->GetCommandBuffers().Execute(
        opaque ? kCameraEventBeforeForwardOpaque : kCameraEventBeforeForwardAlpha, passContext);
    WaitForJobHandle(sortFence);

    RenderNodeBatcher batcher;
    int lastQueue = -0x8000;
    const RenderPassEntry* current = nullptr;
    PassStateKey currentKey;
    const VertexChannelBinding* channels = nullptr;
    RenderSettings* settings = GetRenderSettingsPtr();
    for (const RenderPassEntry& entry : entries)
    {
        RenderObject& object = objects[size_t(entry.objectIndex)];
        if (object.queue > lastQueue)
        {
            batcher.Flush();
            if (!context.renderSubset)
                RenderRenderablesUpTo(nextRenderable, renderables.end(), object.queue, true, output, passContext);
            lastQueue = object.queue;
        }
        const PassStateKey key = MakePassStateKey(object);
        const int lightMode = int((entry.passWord >> RenderPassEntry::kLightModeShift) & 0xFFu);
        const bool sameState = current != nullptr && lightMode != ShaderDef::kLightModeForwardAdd && entry.pass == current->pass
            && !PassStateKeyChanged(key, currentKey);
        const float lodFade = object.node->lodFade;
        const bool batchingDisabled = object.shader != nullptr && object.shader->IsBatchingDisabled(lodFade);
        if (sameState)
        {
            const bool multiplePasses = (entry.passWord & RenderPassEntry::kMultiplePassesBit) != 0;
            if ((object.staticBatchIndex == 0 && (multiplePasses || leftover)) || batchingDisabled)
                batcher.Flush();
        }
        else
        {
            batcher.Flush();
            current = &entry;
            currentKey = key;
            device.SetLODFadeParameter(std::fabs(lodFade));
            channels = nullptr;
            if (lightMode == ShaderDef::kLightModeForwardBase && settings != nullptr)
                settings->SetupAmbient();
            const LightmapSettings* lightmaps = GetLightmapSettingsIfPresent();
            if (lightmaps != nullptr && lightMode != ShaderDef::kLightModeForwardAdd)
                SetLightmapTexturesAndKeywords(*lightmaps, uint16_t(object.lightmapIndices & 0xFFFFu),
                    uint16_t(object.lightmapIndices >> 16), passContext.keywords);
            // A failing pass (no channel bindings) draws nothing for its entries.
            if (lightMode != ShaderDef::kLightModeForwardAdd)
                channels = object.material->ApplyPass(
                    const_cast<ShaderDef::Pass&>(*entry.pass), passContext, object.shader, int(entry.GetPassIndex()));
        }
        if (channels == nullptr)
            continue;
        BaseRenderer& renderer = *object.node->renderer;
        RendererDrawData data;
        data.matrix = renderer.GetWorldMatrix();
        data.transformType = renderer.GetTransformType();
        batcher.AddRenderer(renderer, data, object.subsetIndex, entry.pass, *channels, !batchingDisabled);
    }
    batcher.Flush();
    if (!context.renderSubset)
        RenderRenderablesUpTo(nextRenderable, renderables.end(), context.queueEnd, false, output, passContext);
    device.SetViewMatrix(context.worldToCamera);
    context.camera->GetCommandBuffers().Execute(
        opaque ? kCameraEventAfterForwardOpaque : kCameraEventAfterForwardAlpha, passContext);
}
} // namespace

void RenderForwardLoop(RenderLoopContext& context, dynamic_array<RenderObject>& objects, bool opaque, bool leftover,
    bool mainPass)
{
    const bool vertexLitPath = context.cullResults != nullptr && context.cullResults->renderingPath == 0;
    const bool softVegetation = GetSoftVegetation();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool rgbmLightmaps = caps.maxTextureImageUnits >= 3 && caps.gl.hasES3Compatibility;

    dynamic_array<RenderPassEntry> entries(kMemTempAlloc);
    entries.reserve(objects.size());
    for (size_t n = 0; n < objects.size(); ++n)
        AppendForwardPassEntries(objects[n], int(n), vertexLitPath, softVegetation, rgbmLightmaps, false, entries);

    JobWaitHandle fence = opaque ? ScheduleOpaquePassSort(entries, objects.data(), false)
                                 : ScheduleTransparentPassSort(entries, objects.data(), false);
    RenderForwardPasses(context, objects, entries, fence, opaque, leftover, mainPass);
}

#include "Runtime/RenderLoops/RenderNodeBatcher.h"

#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"

#include <cmath>

RenderNodeBatcher::RenderNodeBatcher()
    : m_Properties(kMemTempAlloc)
    , m_Pending(kMemTempAlloc)
    , m_PendingDraws(kMemTempAlloc)
{
    m_Pending.reserve(128);
    m_PendingDraws.reserve(128);
}

RenderNodeBatcher::~RenderNodeBatcher()
{
    Flush();
}

void RenderNodeBatcher::AddRenderer(BaseRenderer& renderer, const RendererDrawData& data, int subsetIndex,
    const ShaderDef::Pass* pass, const VertexChannelBinding& channels, bool allowBatching)
{
    ApplyProperties();
    const bool batchable = allowBatching && renderer.SupportsBatching();
    const uint32_t group = renderer.GetRendererType();
    if (pass != m_CurrentPass || &channels != m_CurrentChannels || group != m_CurrentGroup || !batchable)
    {
        Flush();
        m_CurrentPass = pass;
        m_CurrentChannels = &channels;
        m_CurrentGroup = group;
    }
    if (batchable)
    {
        BatchInstance instance;
        instance.matrix = data.matrix;
        instance.renderer = &renderer;
        instance.subsetIndex = subsetIndex;
        instance.transformType = data.transformType;
        m_Pending.push_back(instance);
        m_PendingDraws.push_back({subsetIndex, data.transformType});
        return;
    }
    SetObjectMatrixOnDevice(data.matrix, data.transformType);
    renderer.Render(subsetIndex, channels);
}

void RenderNodeBatcher::RenderRendererNow(
    BaseRenderer& renderer, const RendererDrawData& data, int subsetIndex, const VertexChannelBinding& channels)
{
    ApplyProperties();
    SetObjectMatrixOnDevice(data.matrix, data.transformType);
    renderer.Render(subsetIndex, channels);
}

void RenderNodeBatcher::Flush()
{
    if (m_Pending.empty())
        return;
    if (m_Pending.size() == 1)
    {
        SetObjectMatrixOnDevice(m_Pending[0].matrix, m_PendingDraws[0].transformType);
        m_Pending[0].renderer->Render(m_PendingDraws[0].subsetIndex, *m_CurrentChannels);
    }
    else
    {
        m_Pending[0].renderer->RenderMultiple(m_Pending.data(), int(m_Pending.size()), *m_CurrentChannels);
    }
    m_Pending.clear();
    m_PendingDraws.clear();
}

void RenderNodeBatcher::ApplyProperties()
{
    if (m_Properties.GetPropertyCount() == 0)
        return;
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->SetPerDrawProperties(m_Properties);
    m_Properties.Clear(true);
}

void SetLODFadeState(GfxDevice& device, ShaderKeywordSet& keywords, float fade)
{
    device.SetLODFadeParameter(std::fabs(fade));
    static const int32_t percentage = ShaderKeywordRegistry::GetOrCreate("LOD_FADE_PERCENTAGE");
    static const int32_t crossFade = ShaderKeywordRegistry::GetOrCreate("LOD_FADE_CROSSFADE");
    keywords.Disable(percentage);
    keywords.Disable(crossFade);
    if (fade > 0.0f)
        keywords.Enable(crossFade);
    else if (fade < 0.0f)
        keywords.Enable(percentage);
}

void SetOddNegativeScaleParam(GfxDevice& device, bool oddNegativeScale)
{
    static int index = -1;
    if (index < 0)
        FindBuiltinVector("radir_WorldTransformParams", index);
    if (index >= 0)
        device.GetBuiltinParams().vectors[index].w = oddNegativeScale ? -1.0f : 1.0f;
}

/*
 * Gathers consecutive draws with the same pass, vertex channels, renderer type and kind (renderer
 * or render node) into one batch, and draws the rest at once. AddRenderer and AddRenderNode first
 * apply waiting properties, then let BeginDraw flush whatever the new draw cannot join, then
 * append or draw. Flush submits the batch as a single draw, through a node callback or through
 * RenderMultiple. The channels are kept by address, so they must stay alive until the batch is
 * flushed. The free functions at the end set and compare per-object LOD fade and scale state.
 */
#include "Runtime/RenderLoops/RenderNodeBatcher.h"

#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/ShaderSystem/ShaderKeywordSet.h"

#include <cmath>

RenderNodeBatcher::RenderNodeBatcher()
    : m_Properties(kMemTempAlloc)
    , m_Pending(kMemTempAlloc)
    , m_PendingDraws(kMemTempAlloc)
    , m_NodeItems(kMemTempAlloc)
{
    m_Pending.reserve(128);
    m_PendingDraws.reserve(128);
    m_NodeItems.reserve(128);
}

RenderNodeBatcher::~RenderNodeBatcher()
{
    // Draws what is still pending, so the renderers, nodes and channels in use must outlive the
    // batcher.
    Flush();
}

void RenderNodeBatcher::Reserve(size_t draws)
{
    // Nothing pending to keep: a block of its own rather than a reallocation that copies the
    // first one over.
    if (m_Pending.empty() && draws > m_Pending.capacity())
        m_Pending.clear_dealloc();
    m_Pending.reserve(draws);
}

void RenderNodeBatcher::BeginDraw(
    const ShaderDef::Pass* pass, const VertexChannelBinding& channels, uint32_t group, bool nodes, bool batchable)
{
    if (pass != m_CurrentPass || &channels != m_CurrentChannels || group != m_CurrentGroup || nodes != m_CurrentNodes
        || !batchable)
    {
        // The flush comes before the fields change, because it draws with the old
        // m_CurrentChannels. A draw that cannot be batched flushes too, even with equal state, so
        // that it does not overtake the pending ones.
        Flush();
        m_CurrentPass = pass;
        m_CurrentChannels = &channels;
        m_CurrentGroup = group;
        m_CurrentNodes = nodes;
    }
}

void RenderNodeBatcher::AddRenderer(BaseRenderer& renderer, const RendererDrawData& data, int subsetIndex,
    const ShaderDef::Pass* pass, const VertexChannelBinding& channels, bool allowBatching)
{
    ApplyProperties();
    const bool batchable = allowBatching && renderer.SupportsBatching();
    // The `false` marks a renderer draw, which keeps renderers and render nodes out of each
    // other's batches even when their types match.
    BeginDraw(pass, channels, renderer.GetRendererType(), false, batchable);
    if (batchable)
    {
        AppendInstance(renderer, data.matrix, subsetIndex, data.transformType);
        return;
    }
    SetObjectMatrixOnDevice(data.matrix, data.transformType);
    renderer.Render(subsetIndex, channels);
}

void RenderNodeBatcher::AddRenderNode(int nodeIndex, int subsetIndex, const ShaderDef::Pass* pass,
    const VertexChannelBinding& channels, bool passAllowsBatching)
{
    if (m_Nodes == nullptr)
        return;
    ApplyProperties();
    const RenderNode& node = m_Nodes->GetNode(nodeIndex);
    // A node without a renderer is never batched, since RenderMultiple is reached through the
    // first instance's renderer.
    const bool batchable = passAllowsBatching && (node.flags & kRenderNodeCanBatch) != 0 && node.renderer != nullptr;
    BeginDraw(pass, channels, node.rendererType, true, batchable);
    if (!batchable)
    {
        DrawNode(nodeIndex, subsetIndex, channels);
        return;
    }
    BatchInstance instance;
    instance.matrix = node.worldMatrix;
    instance.renderer = node.renderer;
    instance.subsetIndex = subsetIndex;
    instance.transformType = node.transformType;
    // Both lists get one entry per node, in step, because Flush reads either one depending on the
    // route it takes.
    m_Pending.push_back(instance);
    m_PendingDraws.push_back({subsetIndex, node.transformType, nodeIndex});
}

void RenderNodeBatcher::RenderNodeNow(int nodeIndex, int subsetIndex, const VertexChannelBinding& channels)
{
    if (m_Nodes == nullptr)
        return;
    ApplyProperties();
    // Nothing is flushed here, so draws still pending come after this one.
    DrawNode(nodeIndex, subsetIndex, channels);
}

void RenderNodeBatcher::DrawNode(int nodeIndex, int subsetIndex, const VertexChannelBinding& channels)
{
    const RenderNode& node = m_Nodes->GetNode(nodeIndex);
    SetObjectMatrixOnDevice(node.worldMatrix, node.transformType);
    // The node's own callback takes precedence over its renderer. With neither, nothing is drawn,
    // though the matrix has been set.
    if (node.drawCallback != nullptr)
        node.drawCallback(*m_Nodes, nodeIndex, channels, subsetIndex);
    else if (node.renderer != nullptr)
        node.renderer->Render(subsetIndex, channels);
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
    // A batch never mixes nodes and renderers, so the first entry speaks for all of them; a
    // negative index means there is no node to go through.
    const int first = m_PendingDraws.empty() ? -1 : m_PendingDraws[0].nodeIndex;
    if (m_Pending.size() == 1)
    {
        if (first >= 0 && m_Nodes != nullptr)
            DrawNode(first, m_PendingDraws[0].subsetIndex, *m_CurrentChannels);
        else
        {
            SetObjectMatrixOnDevice(m_Pending[0].matrix, m_Pending[0].transformType);
            m_Pending[0].renderer->Render(m_Pending[0].subsetIndex, *m_CurrentChannels);
        }
    }
    else if (first >= 0 && m_Nodes != nullptr && m_Nodes->GetNode(first).drawMultipleCallback != nullptr)
    {
        m_NodeItems.clear();
        for (const PendingDraw& draw : m_PendingDraws)
            m_NodeItems.push_back({draw.nodeIndex, draw.subsetIndex});
        const BuildSettings* settings = GetBuildSettingsPtr();
        // Dynamic batching counts as enabled when there are no build settings.
        m_Nodes->GetNode(first).drawMultipleCallback(*m_Nodes, m_NodeItems.data(), int(m_NodeItems.size()),
            *m_CurrentChannels, settings == nullptr || settings->enableDynamicBatching);
    }
    else
    {
        // The first renderer can draw the whole batch because BeginDraw lets only one renderer
        // type into it.
        m_Pending[0].renderer->RenderMultiple(m_Pending.data(), int(m_Pending.size()), *m_CurrentChannels);
    }
    // The current pass, channels and group are kept, so a matching draw after this starts a new
    // batch without another flush.
    m_Pending.clear();
    m_PendingDraws.clear();
}

void RenderNodeBatcher::ApplyProperties()
{
    if (m_Properties.GetPropertyCount() == 0)
        return;
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->SetShaderPropertiesShared(m_Properties);
    // Cleared even without a device, so that the values do not carry over to a later draw.
    m_Properties.Clear(true);
}

void SetLODFadeState(GfxDevice& device, ShaderKeywordSet& keywords, float fade)
{
    // The device gets the size of the fade and the sign selects the keyword: 0.5 turns on
    // cross-fade, -0.5 percentage, and 0 neither.
    device.SetLODFadeParameter(std::fabs(fade));
    static const int32_t percentage = ShaderKeywordRegistry::GetOrCreate("LOD_FADE_PERCENTAGE");
    static const int32_t crossFade = ShaderKeywordRegistry::GetOrCreate("LOD_FADE_CROSSFADE");
    // Both go off first, so a keyword left by the previous object cannot stay on beside the new
    // one.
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
    // The index is kept once found; while it is negative, each call looks again and leaves the
    // parameters alone if the search fails.
    if (index < 0)
        FindBuiltinVector("radir_WorldTransformParams", index);
    if (index >= 0)
        device.GetBuiltinParams().vectors[index].w = oddNegativeScale ? -1.0f : 1.0f;
}

bool SameLODFade(float a, float b)
{
    const int signA = (a > 0.0f) - (a < 0.0f);
    const int signB = (b > 0.0f) - (b < 0.0f);
    // Fades of different sign need different keywords, so they never count as the same.
    if (signA != signB)
        return false;
    if (a < 0.0f)
        return std::fabs(a - b) <= 1e-6f;
    // Fades that are not negative are compared in steps of 1/16: 0.50 and 0.55 both fall in step 8
    // and match, while 0.57 falls in step 9. Negative ones must agree to within 1e-6.
    return std::floor(16.0f * a) == std::floor(16.0f * b);
}

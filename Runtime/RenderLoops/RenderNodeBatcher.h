#pragma once

#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstdint>

struct VertexChannelBinding;
namespace ShaderDef
{
class Pass;
}

// Where a renderer added without a render node draws: its world matrix and transform type.
struct RendererDrawData
{
    Matrix4x4f matrix;
    int transformType = 0;
};

// Collects consecutive batchable draws of one applied pass and one renderer type and issues them
// as one RenderMultiple call; anything else is drawn alone. A change of pass or batch group, or a
// draw that cannot batch, flushes what is pending first. It also carries the loop's per-draw
// values (light probes, lightmap scale-offsets, reflection probes): written into its sheet, they
// reach the applied program through the device before the next draw. One per loop call; main
// thread.
class RenderNodeBatcher
{
public:
    RenderNodeBatcher();
    RenderNodeBatcher(const RenderNodeBatcher&) = delete;
    RenderNodeBatcher& operator=(const RenderNodeBatcher&) = delete;
    ~RenderNodeBatcher();

    // `channels` is what applying `pass` answered. The loop flushes itself when the material or
    // the pass's state changes under an unchanged pass.
    void AddRenderer(BaseRenderer& renderer, const RendererDrawData& data, int subsetIndex,
        const ShaderDef::Pass* pass, const VertexChannelBinding& channels, bool allowBatching = true);
    // As AddRenderer for a renderer that continues the pending renderer batch: the same pass and
    // channels, its type the batch's, no per-draw values waiting, batching allowed. False, and
    // nothing changed, for any other.
    bool JoinRendererBatch(
        BaseRenderer& renderer, int subsetIndex, const ShaderDef::Pass* pass, const VertexChannelBinding& channels)
    {
        if (m_Pending.empty() || m_CurrentNodes || pass != m_CurrentPass || &channels != m_CurrentChannels
            || renderer.GetRendererType() != m_CurrentGroup || m_Properties.GetPropertyCount() != 0
            || !renderer.SupportsBatching())
            return false;
        AppendInstance(renderer, renderer.GetWorldMatrix(), subsetIndex, renderer.GetTransformType());
        return true;
    }
    // Draws at once, leaving the pending draws in place.
    void RenderRendererNow(
        BaseRenderer& renderer, const RendererDrawData& data, int subsetIndex, const VertexChannelBinding& channels);
    // The render nodes that AddRenderNode and RenderNodeNow name by index.
    void SetRenderNodes(const RenderNodeQueue* queue) { m_Nodes = queue; }
    // As AddRenderer, for node `nodeIndex`: it batches when its can-batch flag and the pass allow
    // it, its renderer type is its batch group, and it draws through its own callbacks when it
    // has them. Runs of nodes and runs of renderers are never mixed.
    void AddRenderNode(int nodeIndex, int subsetIndex, const ShaderDef::Pass* pass, const VertexChannelBinding& channels,
        bool passAllowsBatching = true);
    void RenderNodeNow(int nodeIndex, int subsetIndex, const VertexChannelBinding& channels);
    void Flush();
    // Hands the sheet's values to the device's applied program and empties the sheet (keeping
    // its memory); nothing when it holds none.
    void ApplyProperties();

    // Room for `draws` pending draws, for a loop that knows how many it may add: growing a long
    // run one doubling at a time copies it over and over.
    void Reserve(size_t draws);
    int GetPendingCount() const { return int(m_Pending.size()); }
    // The per-draw values for the next draw; whoever writes them flushes pending draws first.
    ShaderPropertySheet& GetProperties() { return m_Properties; }

private:
    // Filled in place, every field once, as a copy from the stack would stall on every renderer.
    // A renderer batch's instances carry its draws' values alone: the pending draw list is kept
    // for node batches.
    void AppendInstance(BaseRenderer& renderer, const Matrix4x4f& matrix, int subsetIndex, int transformType)
    {
        BatchInstance& instance = m_Pending.emplace_back_uninitialized();
        instance.matrix = matrix;
        instance.renderer = &renderer;
        instance.subsetIndex = subsetIndex;
        instance.transformType = transformType;
    }
    // One draw of a node batch; a renderer batch has none (its instances carry its values).
    struct PendingDraw
    {
        int subsetIndex = 0;
        int transformType = 0;
        int nodeIndex = -1;
    };

    // Flushes and makes the pass, channels and group current when any of them changes.
    void BeginDraw(const ShaderDef::Pass* pass, const VertexChannelBinding& channels, uint32_t group, bool nodes,
        bool batchable);
    void DrawNode(int nodeIndex, int subsetIndex, const VertexChannelBinding& channels);

    ShaderPropertySheet m_Properties;
    dynamic_array<BatchInstance> m_Pending;
    dynamic_array<PendingDraw> m_PendingDraws;
    const ShaderDef::Pass* m_CurrentPass = nullptr;
    const VertexChannelBinding* m_CurrentChannels = nullptr;
    uint32_t m_CurrentGroup = 0;
    bool m_CurrentNodes = false;
    const RenderNodeQueue* m_Nodes = nullptr;
    dynamic_array<RenderNodeBatchItem> m_NodeItems;
};

class GfxDevice;
struct ShaderKeywordSet;

// The LOD fade value and keywords of the next draws: "LOD_FADE_CROSSFADE" for a positive fade,
// "LOD_FADE_PERCENTAGE" for a negative one, neither for 0.
void SetLODFadeState(GfxDevice& device, ShaderKeywordSet& keywords, float fade);
// Whether two LOD fades draw alike: the same sign and, for fading-out values, within 1e-6;
// otherwise the same sixteenth.
bool SameLODFade(float a, float b);
// The w of "radir_WorldTransformParams": -1 for an odd negative scale, else 1.
void SetOddNegativeScaleParam(GfxDevice& device, bool oddNegativeScale);

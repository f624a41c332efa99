/*
 * Turns visible material slots into a sorted list of shadow-caster draws and renders them later,
 * when the device runs the job. Both ScheduleDepthPass overloads gather slots, BuildDepthPass
 * filters them into entries, and SubmitDepthPass sorts the entries and hands the pass over.
 * RenderDepthPassJob then walks them in key order, applying a shader pass where the draw state
 * changes and batching the nodes in between. The DepthPass object links the two halves, so the
 * temporary slot array can die once scheduling returns.
 */
#include "Runtime/RenderLoops/DepthPass.h"

#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Materials/SharedMaterialData.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/RenderLoops/ParallelIntroSort.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

namespace
{
Radir::Material* FindMaterial(InstanceID id)
{
    // Id 0 gives null without a lookup, and an object of another type gives null through the cast,
    // so the caller needs a single null test.
    return id != 0 ? Object::DynamicCast<Radir::Material>(Object::IDToPointer(id)) : nullptr;
}

// The node is added only after the material and shader tests have passed, so a slot they reject
// leaves neither a node nor an entry behind.
void AddDepthSlot(DepthPass& pass, const CullingOutput& output, const TaggedPassSlot& slot, Shader* replacement)
{
    BaseRenderer* renderer = slot.node->renderer;
    if (renderer == nullptr || renderer->GetShadowCastingMode() == 3)
        return;
    Radir::Material* material = FindMaterial(renderer->GetMaterialInstanceID(slot.materialIndex));
    // Queue 2500 still writes depth, 2501 does not. The material's own queue decides, even when a
    // replacement shader does the drawing.
    if (material == nullptr || material->GetActualRenderQueue() > 2500)
        return;
    Shader* own = material->GetShader();
    if (own == nullptr)
        return;
    // The index counts within the replacement's subshaders if there is a replacement, else within
    // the material's own shader. It is therefore stored together with the shader chosen below.
    const int subShader = GetReplacementSubShaderIndex(*own, replacement, -1, -1);
    if (subShader < 0)
        return;
    Shader* shader = replacement != nullptr ? replacement : own;
    int passIndex = 0;
    // Only the existence of the pass matters here; the job looks it up again from the shader and
    // subshader index.
    if (shader->GetShadowCasterPass(subShader, passIndex) == nullptr)
        return;
    const int nodeIndex = pass.FindOrAddNode(output, *slot.node, -1);
    if (nodeIndex < 0)
        return;
    DepthPassEntry entry;
    // The sort compares nothing but this key, so whatever should end up adjacent for batching has
    // to go into it.
    entry.key
        = MakeReplacementPassKey(subShader, renderer->GetStaticBatchIndex(), slot.depth, material->GetInstanceID());
    entry.nodeIndex = nodeIndex;
    entry.subShaderIndex = subShader;
    entry.shader = shader;
    entry.materialIndex = slot.materialIndex;
    entry.lodFade = slot.node->lodFade;
    pass.entries.push_back(entry);
}

// What decides whether a draw reuses the previous one's applied pass.
struct DepthDrawState
{
    float lodFade = 0.0f;
    const SharedMaterialData* material = nullptr;
    const Shader* shader = nullptr;
    int32_t subShader = -1;
    int32_t propertyHash = 0;

    bool SameAs(const DepthDrawState& other) const
    {
        return material == other.material && shader == other.shader && subShader == other.subShader
            && propertyHash == other.propertyHash && SameLODFade(lodFade, other.lodFade);
    }
};
} // namespace

DepthPass* BuildDepthPass(const CullingOutput& output, const TaggedPassSlot* slots, size_t count,
    const Matrix4x4f& worldToCamera, Shader* replacement, bool leftover, const ShaderPassContext& globals)
{
    DepthPass* pass = CreateTaggedPass<DepthPass>();
    pass->SaveGlobals(globals, worldToCamera);
    pass->leftover = leftover;
    // Half the slot count is a starting capacity, not a limit: push_back grows the array when more
    // slots pass.
    pass->entries.reserve(count / 2);
    for (size_t i = 0; i < count; ++i)
        AddDepthSlot(*pass, output, slots[i], replacement);
    return pass;
}

void SubmitDepthPass(DepthPass* pass)
{
    // The device gets the fence of this sort along with the pass, because the job relies on the
    // entries being in key order.
    pass->sortFence = ScheduleParallelIntroSort(pass->entries.begin(), pass->entries.end(),
        [](const DepthPassEntry& a, const DepthPassEntry& b) { return a.key < b.key; });
    GetGfxDevice()->ExecuteAsync(&RenderDepthPassJob, pass, &pass->sortFence);
    // The builder's reference ends here, so the pass must not be touched afterwards.
    ReleaseTaggedPass(pass);
}

void ScheduleDepthPass(const CullingOutput& output, const Matrix4x4f& worldToCamera, Shader* replacement, bool leftover,
    const ShaderPassContext& globals)
{
    dynamic_array<TaggedPassSlot> slots(kMemTempAlloc);
    CollectVisibleNodeSlots(output, worldToCamera, slots);
    SubmitDepthPass(BuildDepthPass(output, slots.data(), slots.size(), worldToCamera, replacement, leftover, globals));
}

void ScheduleDepthPass(const CullingOutput& output, const dynamic_array<RenderObject>& objects,
    const Matrix4x4f& worldToCamera, Shader* replacement, bool leftover, const ShaderPassContext& globals)
{
    dynamic_array<TaggedPassSlot> slots(kMemTempAlloc);
    CollectRenderObjectSlots(objects, slots);
    SubmitDepthPass(BuildDepthPass(output, slots.data(), slots.size(), worldToCamera, replacement, leftover, globals));
}

void RenderDepthPassJob(void* data)
{
    DepthPass& pass = *static_cast<DepthPass*>(data);
    GfxDevice& device = *GetGfxDevice();
    ShaderPassContext context;
    RenderNodeBatcher batcher;
    pass.BeginDraw(context, batcher, device);
    // The caster passes' depth variant: a directional light with hard shadows.
    SetShadowKeywords(context.keywords, kShadowLightDirectional, 1, false, true);

    DepthDrawState last;
    bool haveLast = false;
    const VertexChannelBinding* channels = nullptr;
    const ShaderDef::Pass* applied = nullptr;
    for (const DepthPassEntry& entry : pass.entries)
    {
        const RenderNode& node = pass.renderNodes.GetNode(entry.nodeIndex);
        const RenderNodeMaterial& slot = pass.renderNodes.GetMaterials(node)[entry.materialIndex];
        if (slot.sharedMaterial == nullptr)
            continue;
        const DepthDrawState state {
            entry.lodFade, slot.sharedMaterial, entry.shader, entry.subShaderIndex, node.customPropertyHash};
        if (!haveLast || !state.SameAs(last))
        {
            // Nodes queued so far belong to the pass applied before, so they must be drawn before
            // any device state changes.
            batcher.Flush();
            SetLODFadeState(device, context.keywords, entry.lodFade);
            SetOddNegativeScaleParam(device, (node.transformType & 4) != 0);
            int passIndex = 0;
            ShaderDef::Pass* caster = entry.shader->GetShadowCasterPass(entry.subShaderIndex, passIndex);
            // The material's keywords count for this one ApplyPass. Without restoring the set,
            // they would leak into the variants chosen for later materials.
            const ShaderKeywordSet saved = context.keywords;
            context.keywords |= slot.sharedMaterial->keywords;
            channels = caster != nullptr ? ShaderDef::ApplyPass(*caster, slot.sharedMaterial->stateHash,
                           &slot.sharedMaterial->properties, context, entry.shader)
                                         : nullptr;
            context.keywords = saved;
            applied = caster;
            // The state is remembered even when no pass could be applied, so the following entries
            // of the same state are skipped without another attempt.
            last = state;
            haveLast = true;
        }
        else if (pass.leftover && (node.flags & kRenderNodeCanBatch) == 0)
            batcher.Flush();
        if (channels != nullptr)
            batcher.AddRenderNode(
                entry.nodeIndex, int(pass.renderNodes.GetSubsets(node)[entry.materialIndex]), applied, *channels);
    }
    // The last run has no state change after it to flush it. This must come before Cleanup, since
    // queued nodes are referred to by their index in the pass.
    batcher.Flush();
    pass.renderNodes.Cleanup();
}

/*
 * Turns material slots into draw entries for one replacement shader, then sorts and draws them
 * asynchronously. Both schedulers gather slots into a temporary array. The builder stores the
 * globals and camera matrix in the pass and keeps an entry for a slot only where a subshader
 * matches and a node can be registered. Submission starts the sort and hands its fence to the
 * device together with the pass, which the draw job then reads in sorted order. Entries hold a
 * plain pointer to the replacement shader, so it has to outlive that draw.
 */
#include "Runtime/RenderLoops/ReplacementPass.h"

#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/RenderNodes/ObjectRenderOperations.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Materials/PassApplication.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Materials/SharedMaterialData.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/RenderLoops/ParallelIntroSort.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

namespace
{
void AddReplacementSlot(
    ReplacementPass& pass, const CullingOutput& output, const TaggedPassSlot& slot, Shader& replacement, int32_t tagID)
{
    BaseRenderer* renderer = slot.node->renderer;
    if (renderer == nullptr)
        return;
    const InstanceID id = renderer->GetMaterialInstanceID(slot.materialIndex);
    // An id of 0, or an object that is not a material, leads to the hidden default material. Its
    // tags are not looked up, so the tag value stays -1, as it does when no tag was asked for.
    Radir::Material* material = id != 0 ? Object::DynamicCast<Radir::Material>(Object::IDToPointer(id)) : nullptr;
    int32_t tagValue = -1;
    if (material == nullptr)
        material = Radir::GetHiddenDefaultMaterial();
    else if (tagID >= 0)
        tagValue = material->FindTagValue(tagID);
    Shader* own = material != nullptr ? material->GetShader() : nullptr;
    if (own == nullptr)
        return;
    // The match is made before FindOrAddNode, so a slot without a matching subshader adds no node
    // to the pass.
    const int subShader = GetReplacementSubShaderIndex(*own, &replacement, tagID, tagValue);
    if (subShader < 0)
        return;
    const int nodeIndex = pass.FindOrAddNode(output, *slot.node, tagID);
    if (nodeIndex < 0)
        return;
    ReplacementPassEntry entry;
    entry.key
        = MakeReplacementPassKey(subShader, renderer->GetStaticBatchIndex(), slot.depth, material->GetInstanceID());
    entry.nodeIndex = nodeIndex;
    entry.subShaderIndex = subShader;
    entry.shader = &replacement;
    entry.materialIndex = slot.materialIndex;
    entry.lodFade = slot.node->lodFade;
    entry.rendererSortKey = renderer->GetSortKey();
    entry.sortingFudge = renderer->GetSortingFudge();
    pass.entries.push_back(entry);
}

int32_t TagIDOf(const char* tagName)
{
    // A null or empty name gives -1, which makes AddReplacementSlot skip the material's tag
    // lookup.
    return tagName != nullptr && tagName[0] != '\0' ? ShaderDef::GetShaderTagID(tagName) : -1;
}
} // namespace

bool CompareReplacementPassEntries(const ReplacementPassEntry& a, const ReplacementPassEntry& b)
{
    // The renderer's sort key outranks the packed key: sort key 1 with key 900 comes before sort
    // key 2 with key 5. With both equal, a fudge of 10 comes before one of 3.
    if (a.rendererSortKey != b.rendererSortKey)
        return a.rendererSortKey < b.rendererSortKey;
    if (a.key != b.key)
        return a.key < b.key;
    return a.sortingFudge > b.sortingFudge;
}

ReplacementPass* BuildReplacementPass(const CullingOutput& output, const TaggedPassSlot* slots, size_t count,
    const Matrix4x4f& worldToCamera, Shader& replacement, int32_t tagID, const ShaderPassContext& globals)
{
    ReplacementPass* pass = CreateTaggedPass<ReplacementPass>();
    pass->SaveGlobals(globals, worldToCamera);
    // Only a starting capacity: 100 slots reserve 25 entries, and push_back grows the array if
    // more of them match.
    pass->entries.reserve(count / 4);
    for (size_t i = 0; i < count; ++i)
        AddReplacementSlot(*pass, output, slots[i], replacement, tagID);
    return pass;
}

void SubmitReplacementPass(ReplacementPass* pass)
{
    // The sort works in place on the entries' storage, so nothing may add, remove or read entries
    // until the fence has completed. The fence lives in the pass, next to the data it guards.
    pass->sortFence
        = ScheduleParallelIntroSort(pass->entries.begin(), pass->entries.end(), &CompareReplacementPassEntries);
    GetGfxDevice()->ExecuteAsync(&RenderReplacementPassJob, pass, &pass->sortFence);
    ReleaseTaggedPass(pass);
}

void ScheduleReplacementPass(const CullingOutput& output, const Matrix4x4f& worldToCamera, Shader& replacement,
    const char* tagName, const ShaderPassContext& globals)
{
    dynamic_array<TaggedPassSlot> slots(kMemTempAlloc);
    CollectVisibleNodeSlots(output, worldToCamera, slots);
    // The entries copy what they need from the slots, so the temporary array may go away on return
    // while the sort and draw are still pending.
    SubmitReplacementPass(BuildReplacementPass(
        output, slots.data(), slots.size(), worldToCamera, replacement, TagIDOf(tagName), globals));
}

void ScheduleReplacementPass(const CullingOutput& output, const dynamic_array<RenderObject>& objects,
    const Matrix4x4f& worldToCamera, Shader& replacement, const char* tagName, const ShaderPassContext& globals)
{
    dynamic_array<TaggedPassSlot> slots(kMemTempAlloc);
    CollectRenderObjectSlots(objects, slots);
    SubmitReplacementPass(BuildReplacementPass(
        output, slots.data(), slots.size(), worldToCamera, replacement, TagIDOf(tagName), globals));
}

void RenderReplacementPassJob(void* data)
{
    ReplacementPass& pass = *static_cast<ReplacementPass*>(data);
    GfxDevice& device = *GetGfxDevice();
    ShaderPassContext context;
    RenderNodeBatcher batcher;
    pass.BeginDraw(context, batcher, device);
    for (const ReplacementPassEntry& entry : pass.entries)
    {
        const RenderNode& node = pass.renderNodes.GetNode(entry.nodeIndex);
        const RenderNodeMaterial& slot = pass.renderNodes.GetMaterials(node)[entry.materialIndex];
        const ShaderDef::RuntimeShader* runtime = entry.shader->GetRuntimeShader();
        // The index was picked at build time, so it is checked against the subshaders present now.
        // The cast to size_t turns a negative index into a huge one, which is skipped too.
        if (slot.sharedMaterial == nullptr || runtime == nullptr
            || size_t(entry.subShaderIndex) >= runtime->subShaders.size())
            continue;
        SetLODFadeState(device, context.keywords, entry.lodFade);
        SetOddNegativeScaleParam(device, (node.transformType & 4) != 0);
        const int subset = int(pass.renderNodes.GetSubsets(node)[entry.materialIndex]);
        for (const auto& replacementPass : runtime->subShaders[size_t(entry.subShaderIndex)]->passes)
        {
            // The material's keywords count for this one pass only. Restoring the set before the
            // null check keeps them from leaking into the next pass or entry, even when ApplyPass
            // returns no channels and nothing is drawn.
            const ShaderKeywordSet saved = context.keywords;
            context.keywords |= slot.sharedMaterial->keywords;
            const VertexChannelBinding* channels = ShaderDef::ApplyPass(*replacementPass,
                slot.sharedMaterial->stateHash, &slot.sharedMaterial->properties, context, entry.shader);
            context.keywords = saved;
            if (channels != nullptr)
                batcher.RenderNodeNow(entry.nodeIndex, subset, *channels);
        }
    }
    pass.renderNodes.Cleanup();
}

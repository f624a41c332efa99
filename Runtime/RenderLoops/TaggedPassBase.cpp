/*
 * Gathers what a replacement or depth pass needs so that it can be drawn later. The collectors
 * turn visible nodes or render objects into material slots, and FindOrAddNode records one render
 * node per renderer, with FindCulledListEntry supplying its place in the culled lists. SaveGlobals
 * has to run before BeginDraw, which restores that snapshot.
 */
#include "Runtime/RenderLoops/TaggedPassBase.h"

#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"

TaggedPassBase::~TaggedPassBase()
{
    renderNodes.Cleanup();
}

int TaggedPassBase::FindOrAddNode(const CullingOutput& output, const VisibleNode& node, int32_t tagID)
{
    BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr)
        return -1;
    // The first call for a renderer decides its node; a later call with another tagID gets the
    // same index back.
    const auto found = m_NodeOfRenderer.find(renderer);
    if (found != m_NodeOfRenderer.end())
        return found->second;
    int listIndex = 0;
    int nodeIndex = 0;
    FindCulledListEntry(output, node, listIndex, nodeIndex);
    const int index = renderer->AddAsRenderNode(renderNodes, listIndex, nodeIndex, tagID);
    if (index >= 0)
    {
        RenderNode& added = renderNodes.GetNode(index);
        added.worldMatrix = renderer->GetWorldMatrix();
        added.transformType = renderer->GetTransformType();
    }
    // A negative index is stored too, so a renderer that adds no node is not asked again.
    m_NodeOfRenderer.emplace(renderer, index);
    return index;
}

void TaggedPassBase::SaveGlobals(const ShaderPassContext& globals, const Matrix4x4f& view)
{
    keywords = globals.keywords;
    properties.CopyFrom(globals.properties);
    worldToCamera = view;
}

void TaggedPassBase::BeginDraw(ShaderPassContext& globals, RenderNodeBatcher& batcher, GfxDevice& device) const
{
    globals.keywords = keywords;
    globals.properties.CopyFrom(properties);
    batcher.SetRenderNodes(&renderNodes);
    device.SetViewMatrix(worldToCamera);
}

void ReleaseTaggedPass(TaggedPassBase* pass)
{
    if (pass == nullptr)
        return;
    if (GfxDevice* device = GetRealGfxDeviceNoCheck())
        device->ReleaseAsyncCommandArg(pass);
    else
        pass->Release(kMemTempJobAlloc);
}

void FindCulledListEntry(const CullingOutput& output, const VisibleNode& node, int& listIndex, int& nodeIndex)
{
    // The node must be an element of visibleNodes itself, not a copy, because its position comes
    // from its address.
    const ptrdiff_t index = &node - output.visibleNodes.data();
    listIndex = 0;
    nodeIndex = int(index);
    if (index < 0 || size_t(index) >= output.visibleNodes.size())
        return;
    // With offsets 0, 5, 5, 8, entry 6 skips the list at 8 and stops at the later list starting at
    // 5: list 2, node 1.
    for (int k = kCullingNodeListCount - 1; k >= 0; --k)
    {
        // Empty lists share their offset with the next one: the last list starting at or before
        // the entry holds it.
        if (index >= output.visibleNodeOffsets[k])
        {
            listIndex = k;
            nodeIndex = int(index - output.visibleNodeOffsets[k]);
            return;
        }
    }
}

float ViewDepthOf(const Matrix4x4f& worldToCamera, const Vector3f& point)
{
    // The point has an implied w of 1, hence the added translation term.
    return worldToCamera.Get(2, 0) * point.x + worldToCamera.Get(2, 1) * point.y + worldToCamera.Get(2, 2) * point.z
        + worldToCamera.Get(2, 3);
}

void CollectVisibleNodeSlots(
    const CullingOutput& output, const Matrix4x4f& worldToCamera, dynamic_array<TaggedPassSlot>& slots)
{
    slots.reserve(output.visibleNodes.size());
    for (const VisibleNode& node : output.visibleNodes)
    {
        if (node.renderer == nullptr)
            continue;
        const float depth = ViewDepthOf(worldToCamera, node.worldBounds.m_Center);
        // Slots keep pointers into visibleNodes, so that array must stay in place while they are
        // used.
        for (int m = 0; m < node.renderer->GetMaterialCount(); ++m)
            slots.push_back(TaggedPassSlot {&node, m, depth});
    }
}

void CollectRenderObjectSlots(const dynamic_array<RenderObject>& objects, dynamic_array<TaggedPassSlot>& slots)
{
    slots.reserve(objects.size());
    for (const RenderObject& object : objects)
    {
        if (object.node != nullptr)
            slots.push_back(TaggedPassSlot {object.node, object.materialIndex, object.sortDistance});
    }
}

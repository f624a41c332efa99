/*
 * Checks what a render node queue copies from a renderer or renderable, and how long it keeps the
 * things a node points to. SlotRenderer stands in for a renderer component: tests set its slots,
 * subsets, bounds and property sheet, then AddAsRenderNode turns it into a node and returns the
 * node's index. The node takes references on the sheet and the materials, and Cleanup or the
 * queue's destructor runs the release callbacks and gives those references back. The tests follow
 * this through reference counts and the shared counter s_ReleaseCalls.
 */
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/RenderNodes/RenderNodeQueue.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Cameras/Renderers/IntermediateRendererList.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace
{
// A renderer with material slots, subsets and a sheet of its own, as renderer components have.
class SlotRenderer : public BaseRenderer
{
public:
    // Starts with one slot whose ID is 0, which counts as empty, so a new renderer still yields a
    // node.
    SlotRenderer()
        : BaseRenderer(kRendererTypeMesh)
    {
        SetMaterialCount(1);
    }
    void Render(int, const VertexChannelBinding&) override { }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return int(m_MaterialIDs.size()); }
    InstanceID GetMaterialInstanceID(int index) const override { return m_MaterialIDs[size_t(index)]; }
    uint32_t GetSubsetIndex(int index) const override { return m_Subsets[size_t(index)]; }
    // There is no transform behind this renderer: whatever a test puts in m_Bounds becomes both
    // the local and the world box.
    void UpdateTransformInfo() override { m_WorldAABB = m_LocalAABB = m_Bounds; }

    // New slots start empty and new subsets take their own index, so going from 1 to 3 gives
    // subsets 0, 1, 2. Values already set are kept for the slots that remain.
    void SetMaterialCount(int count)
    {
        m_MaterialIDs.resize(size_t(count), 0);
        // The size is read before the push, so it equals the index of the new entry.
        while (m_Subsets.size() < m_MaterialIDs.size())
            m_Subsets.push_back(uint32_t(m_Subsets.size()));
        // Has an effect only when the count shrinks; after growing, both vectors already have the
        // same length.
        m_Subsets.resize(m_MaterialIDs.size());
    }
    // Takes the ID first and the index second, the reverse of SetSubsetIndex. Neither checks the
    // index, so SetMaterialCount has to make room first.
    void SetMaterialInstanceID(InstanceID id, int index) { m_MaterialIDs[size_t(index)] = id; }
    void SetSubsetIndex(int index, uint32_t subset) { m_Subsets[size_t(index)] = subset; }
    void SetShadowCastingMode(uint8_t mode) { m_ShadowCastingMode = mode; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    // The sheet is created on the first call and returned again by later ones. Until then
    // m_CustomProperties stays null, which is how a test gets a renderer without a sheet.
    ShaderPropertySheet& GetOrCreateCustomProperties()
    {
        if (m_CustomProperties == nullptr)
        {
            // Memory and object are made in two steps so that the block is allocated under the
            // kMemShader label; the sheet gets the same label for its own use.
            void* memory = AllocateForNew(
                sizeof(ShaderPropertySheet), kMemShader, alignof(ShaderPropertySheet), __FILE__, __LINE__);
            m_CustomProperties = new (memory) ShaderPropertySheet(kMemShader);
        }
        return *m_CustomProperties;
    }

    AABB m_Bounds {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f)};

private:
    std::vector<InstanceID> m_MaterialIDs;
    std::vector<uint32_t> m_Subsets;
};

class RenderNodeQueueTest : public testing::Test
{
protected:
    // Runs after the test body has ended, so queues and renderers local to a test are gone before
    // the materials are destroyed.
    void TearDown() override
    {
        for (Radir::Material* material : m_Materials)
            DestroyObjectNow(material);
    }
    Radir::Material& MakeMaterial()
    {
        m_Materials.push_back(static_cast<Radir::Material*>(
            Object::CreateByClassID(Radir::Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
        // The reference is to the material itself, not to the vector's element, so it stays valid
        // when further materials are added.
        return *m_Materials.back();
    }
    std::vector<Radir::Material*> m_Materials;
};

class QueuedRenderable : public Renderable
{
public:
    void RenderRenderable(const CullingOutput&, ShaderPassContext&) override { }
};

int s_ReleaseCalls = 0;
// Meant for nodes with a sheet and at least one material, since it looks at both.
void CountNodeRelease(RenderNodeQueue& queue, int nodeIndex)
{
    ++s_ReleaseCalls;
    // The node's sheet and materials are still held while its record is released.
    EXPECT_NE(queue.GetNode(nodeIndex).customProperties, nullptr);
    EXPECT_NE(queue.GetMaterials(queue.GetNode(nodeIndex))[0].sharedMaterial, nullptr);
}
} // namespace

TEST_F(RenderNodeQueueTest, ANodeCopiesTheRendererAndItsMaterialSlots)
{
    SlotRenderer renderer;
    Radir::Material& tagged = MakeMaterial();
    const int32_t tag = ShaderDef::GetShaderTagID("RenderType");
    tagged.GetTagMap()[tag] = ShaderDef::GetShaderTagID("Opaque");
    renderer.SetMaterialCount(3);
    renderer.SetMaterialInstanceID(tagged.GetInstanceID(), 0);
    // This material has no "RenderType" tag, so the three slots cover a tagged material, an empty
    // slot and an untagged material.
    renderer.SetMaterialInstanceID(MakeMaterial().GetInstanceID(), 2); // slot 1 stays empty
    renderer.SetSubsetIndex(2, 7);
    renderer.SetLightmapIndex(3);
    renderer.SetShadowCastingMode(2);
    renderer.SetReceiveShadows(false);
    renderer.m_Bounds = AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    renderer.GetOrCreateCustomProperties();

    RenderNodeQueue queue;
    EXPECT_EQ(renderer.AddAsRenderNode(queue, 1, 9, tag), 0);
    ASSERT_EQ(queue.GetNodeCount(), 1);
    const RenderNode& node = queue.GetNode(0);
    EXPECT_EQ(node.listIndex, 1);
    EXPECT_EQ(node.nodeIndex, 9);
    EXPECT_EQ(node.renderer, &renderer);
    EXPECT_EQ(node.rendererType, kRendererTypeMesh);
    EXPECT_EQ(node.materialCount, 3);
    EXPECT_EQ(node.worldAABB.m_Center, Vector3f(1, 2, 3));
    EXPECT_EQ(node.lightmapIndex, 3);
    // Only the static lightmap index was set, so the dynamic one and the scale and offset show
    // their defaults.
    EXPECT_EQ(node.dynamicLightmapIndex, kNoLightmapIndex);
    EXPECT_EQ(node.lightmapST, Vector4f(1, 1, 0, 0));
    EXPECT_EQ(node.flags, kRenderNodeTwoSidedShadows) << "no batching, no received shadows";
    EXPECT_EQ(node.rendererDataOffset, -1);
    EXPECT_EQ(node.drawCallback, nullptr);
    EXPECT_EQ(node.releaseCallback, nullptr);
    EXPECT_EQ(node.customProperties, renderer.GetCustomProperties());

    const RenderNodeMaterial* materials = queue.GetMaterials(node);
    EXPECT_EQ(materials[0].sharedMaterial, &tagged.GetSharedMaterialData());
    EXPECT_EQ(materials[0].tagValue, ShaderDef::GetShaderTagID("Opaque"));
    EXPECT_EQ(materials[1].sharedMaterial, &Radir::GetHiddenDefaultMaterial()->GetSharedMaterialData())
        << "an empty slot draws with the hidden default material";
    EXPECT_EQ(materials[1].tagValue, -1);
    EXPECT_EQ(materials[2].tagValue, -1) << "a material without the tag";
    const uint32_t* subsets = queue.GetSubsets(node);
    EXPECT_EQ(std::vector<uint32_t>(subsets, subsets + 3), (std::vector<uint32_t> {0, 1, 7}));

    // The same renderer can be queued again and gets a second node. Its first material does have
    // the tag, but with -1 as the tag ID no value is looked up.
    EXPECT_EQ(renderer.AddAsRenderNode(queue, 0, 0, -1), 1);
    EXPECT_EQ(queue.GetMaterials(queue.GetNode(1))[0].tagValue, -1) << "no tag asked for";
}

TEST_F(RenderNodeQueueTest, NothingToDrawAddsNoNode)
{
    SlotRenderer renderer;
    renderer.SetMaterialCount(0);
    RenderNodeQueue queue;
    // The result is -1 rather than an index, so it must not be passed on to GetNode.
    EXPECT_EQ(renderer.AddAsRenderNode(queue, 0, 0, -1), -1);
    EXPECT_EQ(queue.GetNodeCount(), 0);
}

TEST_F(RenderNodeQueueTest, TheQueueHoldsSheetsAndMaterialsUntilCleanupAndReleasesRecordsOnce)
{
    SlotRenderer renderer;
    Radir::Material& material = MakeMaterial();
    renderer.SetMaterialInstanceID(material.GetInstanceID(), 0);
    ShaderPropertySheet& sheet = renderer.GetOrCreateCustomProperties();
    SharedMaterialData& shared = material.GetSharedMaterialData();
    // Counts are compared with these starting values, because the renderer and the material hold
    // references of their own.
    const int sheetCount = sheet.GetRefCount();
    const int sharedCount = shared.GetRefCount();
    s_ReleaseCalls = 0;
    {
        // The inner scope makes the queue's destructor run before the last checks.
        RenderNodeQueue queue;
        for (int i = 0; i < 2; ++i)
            queue.GetNode(renderer.AddAsRenderNode(queue, 0, i, -1)).releaseCallback = &CountNodeRelease;
        // Both nodes come from the same renderer, yet each takes its own reference, hence + 2 for
        // the sheet and for the material.
        EXPECT_EQ(sheet.GetRefCount(), sheetCount + 2);
        EXPECT_EQ(shared.GetRefCount(), sharedCount + 2);
        queue.Cleanup();
        EXPECT_EQ(s_ReleaseCalls, 2);
        EXPECT_EQ(sheet.GetRefCount(), sheetCount);
        EXPECT_EQ(shared.GetRefCount(), sharedCount);
        EXPECT_EQ(queue.GetNodeCount(), 0);
        // The queue can be filled again after Cleanup. This node is left for the destructor: 2
        // earlier releases + 1 = 3, and a higher count would mean that old nodes were released
        // again.
        queue.GetNode(renderer.AddAsRenderNode(queue, 0, 0, -1)).releaseCallback = &CountNodeRelease;
    }
    EXPECT_EQ(s_ReleaseCalls, 3) << "the destructor cleans up what is left, once";
    EXPECT_EQ(sheet.GetRefCount(), sheetCount);
    EXPECT_EQ(shared.GetRefCount(), sharedCount);
}

TEST_F(RenderNodeQueueTest, AnIntermediateRenderersSheetOutlivesTheRendererWhileQueued)
{
    IntermediateRendererList list;
    List<IntermediateRenderer> batches;
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(0.0f, 4.0f, 0.0f));
    CanvasBatchIntermediateRenderer* batch = CanvasBatchIntermediateRenderer::Create(batches, nullptr, nullptr, 24,
        nullptr, matrix, 3, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, 5, 1, true, &list);
    RenderNodeQueue queue;
    ASSERT_EQ(batch->AddAsRenderNode(queue, 2, 0, -1), 0);
    const RenderNode& node = queue.GetNode(0);
    EXPECT_EQ(node.rendererType, kRendererTypeIntermediate);
    // The box is centred on the origin and the matrix moves it up by 4, so the node holds the box
    // in world space.
    EXPECT_EQ(node.worldAABB.m_Center, Vector3f(0, 4, 0));
    EXPECT_EQ(node.flags, kRenderNodeReceiveShadows);
    ASSERT_NE(node.customProperties, nullptr);
    // One reference belongs to the renderer, the other to the node.
    EXPECT_EQ(node.customProperties->GetRefCount(), 2);
    // Clearing the list destroys the batch, so the pointer must not be used from here on.
    list.Clear(0);
    EXPECT_EQ(node.customProperties->GetRefCount(), 1) << "the node's reference keeps the sheet";
    queue.Cleanup();
}

TEST_F(RenderNodeQueueTest, ARenderableAddsAZeroedCustomNode)
{
    QueuedRenderable renderable;
    RenderNodeQueue queue;
    // 40 is not a multiple of 16, so the later allocation is aligned only if the queue pads the
    // offset, for instance to 48.
    queue.AllocateData(40);
    EXPECT_EQ(renderable.AddAsRenderNode(queue, 2501), 0);
    const RenderNode& node = queue.GetNode(0);
    EXPECT_EQ(node.flags, kRenderNodeCustomRenderable);
    EXPECT_EQ(node.renderQueue, 2501);
    EXPECT_EQ(node.renderable, &renderable);
    EXPECT_EQ(node.renderer, nullptr);
    EXPECT_EQ(node.materialCount, 0);
    // An identity matrix would have 1 here; 0 shows that the node was zeroed.
    EXPECT_EQ(node.worldMatrix.m_Data[0], 0.0f);
    EXPECT_EQ(queue.AllocateData(1) % 16, 0u) << "data stays 16-byte aligned";
}

// Render objects built from a camera's visible renderers: one per material slot, split by queue.
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Memory/MemoryLabels.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/RenderLoops/RenderLoopContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A renderer without geometry: one material slot per id handed in, and the shadow casting mode
// written straight into the base class field. Render stays empty because the test builds render
// objects and draws nothing.
class SlotRenderer : public BaseRenderer
{
public:
    SlotRenderer(std::vector<InstanceID> materials, uint8_t shadowCastingMode)
        : BaseRenderer(kRendererTypeSprite)
        , m_Materials(std::move(materials))
    {
        m_ShadowCastingMode = shadowCastingMode;
    }
    void Render(int, const VertexChannelBinding&) override { }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    // The index is not checked, so callers must stay below GetMaterialCount. An id of 0 is passed
    // on as it is, which lets a test describe a slot whose material does not resolve.
    InstanceID GetMaterialInstanceID(int index) const override { return m_Materials[size_t(index)]; }
    void UpdateTransformInfo() override { }

private:
    std::vector<InstanceID> m_Materials;
};

class RenderObjectBuildTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // The fixture owns what MakeMaterial returns, so a test must not destroy a material
        // itself. They go before the base TearDown, while the base fixture is still up.
        for (Radir::Material* material : m_Materials)
            DestroyObjectNow(material);
        CameraTest::TearDown();
    }

    Radir::Material& MakeMaterial(int queue)
    {
        Radir::Material* material = Radir::Material::Produce(kAwakeNewObject, kMemBaseObject);
        material->SetCustomRenderQueue(queue);
        m_Materials.push_back(material);
        return *material;
    }

    std::vector<Radir::Material*> m_Materials;
};

// Queue 2500 still draws with the opaque objects, 2501 with the transparent ones; a slot whose
// material does not resolve draws with the hidden default material; a shadows-only renderer
// makes none.
TEST_F(RenderObjectBuildTest, EverySlotMakesOneObjectSplitAtQueue2500)
{
    Camera& camera = MakeCamera("Main", Vector3f(0, 0, -10));
    Radir::Material& opaque = MakeMaterial(2500);
    Radir::Material& transparent = MakeMaterial(2501);
    SlotRenderer drawn({opaque.GetInstanceID(), transparent.GetInstanceID(), 0}, 1);
    SlotRenderer shadowsOnly({opaque.GetInstanceID()}, 3);

    CullingOutput output;
    VisibleNode node;
    node.worldBounds = AABB(Vector3f(0, 0, 5), Vector3f(1, 1, 1));
    node.renderer = &drawn;
    output.visibleNodes.push_back(node);
    // The same node is pushed again with another renderer, so the two entries share their bounds
    // and differ in the renderer alone.
    node.renderer = &shadowsOnly;
    output.visibleNodes.push_back(node);

    RenderLoopContext& context = camera.GetRenderLoopContext();
    PrepareRenderLoopContext(context, false, false);
    BuildRenderObjects(context, output);

    ASSERT_EQ(context.opaqueObjects.size(), 2u);
    ASSERT_EQ(context.transparentObjects.size(), 1u);
    EXPECT_EQ(context.opaqueObjects[0].material, &opaque);
    EXPECT_EQ(context.opaqueObjects[0].queue, 2500);
    EXPECT_EQ(context.opaqueObjects[1].material, Radir::GetHiddenDefaultMaterial());
    // This is the renderer's slot, not the place in the list: the second opaque object comes from
    // slot 2.
    EXPECT_EQ(context.opaqueObjects[1].materialIndex, 2);
    EXPECT_EQ(context.transparentObjects[0].material, &transparent);
    EXPECT_EQ(context.transparentObjects[0].queue, 2501);
    for (const RenderObject& object : context.opaqueObjects)
    {
        EXPECT_EQ(object.node->renderer, &drawn);
        EXPECT_EQ(object.subshader, RenderObject::kSubShaderNotChosen);
        // A perspective camera sorts by squared distance, nearer being larger.
        EXPECT_FLOAT_EQ(object.sortDistance, -225.0f);
        // The camera is at z -10 and the centre of the bounds at z 5, so the depth is 15 and the
        // squared distance 225, negated for sorting.
        EXPECT_FLOAT_EQ(object.depth, 15.0f);
    }

    // An orthographic camera sorts by the view-space z, negative in front.
    camera.SetOrthographic(true);
    PrepareRenderLoopContext(context, false, false);
    BuildRenderObjects(context, output);
    // Still one object, so preparing and building again replaces the earlier lists instead of
    // adding to them.
    ASSERT_EQ(context.transparentObjects.size(), 1u);
    EXPECT_FLOAT_EQ(context.transparentObjects[0].sortDistance, -15.0f);
}
} // namespace

/*
 * Checks the canvas batch renderers that live for one frame. Each batch is linked into two lists:
 * the canvas's own, through which its source can reach it, and a frame list, either a camera's or
 * the scene's, whose clearing destroys it. The tests follow a batch through creation, drawing,
 * release of its source and destruction.
 */
#include "Runtime/Cameras/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Cameras/Renderers/IntermediateRendererList.h"
#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Device/VertexChannelBinding.h"

namespace
{
class IntermediateRendererTest : public testing::Test
{
protected:
    // With a null list the batch goes to the renderer scene. The caller never deletes the result,
    // because clearing the frame list does. The matrix moves the bounds, centered on the origin,
    // to x = 2.
    CanvasBatchIntermediateRenderer* MakeBatch(int layer, IntermediateRendererList* list)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(2.0f, 0.0f, 0.0f));
        return CanvasBatchIntermediateRenderer::Create(m_CanvasBatches, nullptr, nullptr, 24, nullptr, matrix, 7,
            AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 55, layer, 0, false, list);
    }
    List<IntermediateRenderer> m_CanvasBatches;
};
} // namespace

TEST_F(IntermediateRendererTest, ALayerOutsideTheThirtyTwoBecomesZero)
{
    IntermediateRendererList cameraList;
    for (int layer : {31, 32, 77, -1})
    {
        CanvasBatchIntermediateRenderer* batch = MakeBatch(layer, &cameraList);
        // Layers run from 0 to 31, so 31 is kept while 32, 77 and -1 all become 0.
        EXPECT_EQ(batch->GetLayer(), layer == 31 ? 31 : 0) << layer;
    }
    // The cast relies on MakeBatch having filled the whole list, since the nodes hold only the
    // base type.
    CanvasBatchIntermediateRenderer* first
        = static_cast<CanvasBatchIntermediateRenderer*>(cameraList.GetNodes()[0].renderer);
    EXPECT_EQ(first->GetWorldAABB().m_Center, Vector3f(2, 0, 0));
    EXPECT_TRUE(first->IsVisibleFlagSet());
    EXPECT_EQ(first->GetMaterialInstanceID(0), 55);
    EXPECT_EQ(first->GetRendererType(), kRendererTypeIntermediate);
    EXPECT_EQ(m_CanvasBatches.size(), 4u);
    cameraList.Clear(0);
    EXPECT_TRUE(m_CanvasBatches.empty()) << "destroyed batches leave the canvas's list";
}

TEST_F(IntermediateRendererTest, BatchesWithoutACameraLiveInTheSceneUntilTheFrameEnds)
{
    MakeBatch(0, nullptr);
    EXPECT_EQ(GetRendererScene().GetIntermediateRenderers().GetCount(), 1u);
    GetRendererScene().ClearIntermediateRenderers();
    EXPECT_EQ(GetRendererScene().GetIntermediateRenderers().GetCount(), 0u);
    EXPECT_TRUE(m_CanvasBatches.empty());
}

TEST_F(IntermediateRendererTest, AReleasedSourceLeavesNothingToDraw)
{
    IntermediateRendererList cameraList;
    CanvasBatchIntermediateRenderer* batch = MakeBatch(0, &cameraList);
    DeviceDrawRange range;
    range.indexCount = 6;
    batch->AddDrawRecord(range, nullptr);
    batch->AddDrawRecord(range, nullptr);
    // Earlier draws are dropped, so the count below comes from this batch alone: two records, two
    // draws.
    GetCamerasTestDevice().m_Draws.clear();
    VertexChannelBinding binding;
    batch->Render(0, binding);
    EXPECT_EQ(GetCamerasTestDevice().m_Draws.size(), 2u);
    // The batch stays in the camera's list and can still be rendered, but it has lost its draw
    // records. The count of 2 therefore does not grow.
    NotifyIntermediateRenderers(m_CanvasBatches, 0);
    EXPECT_EQ(batch->GetDrawRecordCount(), 0u);
    batch->Render(0, binding);
    EXPECT_EQ(GetCamerasTestDevice().m_Draws.size(), 2u);
}

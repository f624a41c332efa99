/*
 * Drives canvas renderers through real canvases and checks each stage a change passes through. A
 * setter marks dirty bits and puts the renderer on the manager's waiting list; a flush, run by
 * UpdateBatches or called directly, carries the change into the canvas's entry list; a job then
 * builds draw commands from the entries. Tests that read draw commands call Sync first, or check
 * right after an update for a world canvas. The last stage, handing commands to cameras, and the
 * routine that expands indexed vertices are tested here too.
 */
#include "Runtime/Canvas/Tests/CanvasDrawingTestSupport.h"
#include "Runtime/Canvas/UIVertexStreams.h"
#include "Runtime/Cameras/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/NativeMessages.h"

#include <functional>

namespace
{
using UI::Canvas;
using UI::CanvasRenderer;

class CanvasRendererTest : public CanvasDrawingTest
{
protected:
    // The component is added by name and fetched by class ID, then dereferenced without a check,
    // so the name and kClassID must mean the same class.
    CanvasRenderer& MakeRenderer(const char* name, Transform* parent)
    {
        Radir::GameObject& element = MakeElement(name, parent, "CanvasRenderer");
        return *static_cast<CanvasRenderer*>(element.GetComponentExactClass(CanvasRenderer::kClassID));
    }
    static Transform& TransformOfRenderer(CanvasRenderer& renderer) { return *renderer.GetGameObject().GetTransform(); }
};

TEST_F(CanvasRendererTest, EachChangeSetsItsDirtyBitsAndUnchangedValuesSetNone)
{
    Canvas& canvas = MakeCanvas("Canvas", UI::Overlay);
    CanvasRenderer& renderer = MakeRenderer("Element", TransformOf(canvas));
    Mesh& quads = MakeQuads(2);
    Radir::Material& material = MakeMaterial();
    // Creation leaves marks of its own; this first update attaches the renderer and clears them,
    // so the table starts from 0.
    canvas.UpdateBatches(false);
    ASSERT_TRUE(renderer.GetMainSlot().IsAttached());
    ASSERT_EQ(renderer.GetDirtyFlags(), 0);

    struct Case
    {
        const char* name;
        // The changes run in table order on one renderer, and each builds on the state left before
        // it. The material case, for example, needs the count of 1 set earlier, so rows cannot be
        // reordered freely.
        std::function<void()> change;
        uint16_t dirty;
    } cases[] = {
        {"colour", [&] { renderer.SetColor(Vector4f(1, 0, 0, 1)); }, 0x840},
        {"the same colour again", [&] { renderer.SetColor(Vector4f(1, 0, 0, 1)); }, 0x840},
        {"mesh", [&] { renderer.SetMesh(&quads); }, 0x825},
        {"material count", [&] { renderer.SetMaterialCount(1); }, 0x808},
        {"the same material count", [&] { renderer.SetMaterialCount(1); }, 0},
        {"material", [&] { renderer.SetMaterial(&material, 0); }, 0x808},
        {"the same material", [&] { renderer.SetMaterial(&material, 0); }, 0},
        {"clipping", [&] { renderer.EnableRectClipping(0, 0, 10, 10); }, 0x810},
        {"the same clipping", [&] { renderer.EnableRectClipping(0, 0, 10, 10); }, 0},
        {"clipping one component off", [&] { renderer.EnableRectClipping(0, 0, 10, 11); }, 0x810},
        {"no clipping", [&] { renderer.DisableRectClipping(); }, 0x810},
        {"cull", [&] { renderer.SetCull(true); }, 0xa00},
        {"the same cull", [&] { renderer.SetCull(true); }, 0},
        {"a group above", [&] { renderer.GetGameObject().DispatchMessage(kCanvasGroupChanged); }, 0x880},
        {"a move", [&] { TransformOfRenderer(renderer).SetLocalPosition(Vector3f(5, 0, 0)); }, 0x813},
        {"clear", [&] { renderer.Clear(); }, 0xc6d},
    };
    // An equal colour marks the renderer again, unlike an equal material count, material, clipping
    // or cull, which leave 0. The clear row combines the mesh, material and colour rows plus one
    // more bit: 0x825 | 0x808 | 0x840 | 0x400 = 0xc6d.
    for (const Case& c : cases)
    {
        c.change();
        EXPECT_EQ(renderer.GetDirtyFlags(), c.dirty) << c.name;
        canvas.UpdateBatches(false);
        EXPECT_EQ(renderer.GetDirtyFlags(), 0) << c.name << ": flushed";
    }
}

TEST_F(CanvasRendererTest, MovingANonPixelPerfectCanvasKeepsItsRenderersOutOfTheBatchRebuild)
{
    Canvas& canvas = MakeCanvas("Canvas", UI::World);
    CanvasRenderer& renderer = MakeRenderer("Element", TransformOf(canvas));
    canvas.UpdateBatches(false);
    TransformOf(canvas)->SetPosition(Vector3f(3, 0, 0));
    // The canvas moved, not the element, and no update has run since. The comparison covers the
    // whole flag word, so any further bit, such as one asking for a rebuild, fails the test.
    EXPECT_EQ(renderer.GetDirtyFlags(), UI::DirtyBounds | UI::DirtyTransform | UI::DirtyClipping);
    EXPECT_TRUE(renderer.HasMoved());
}

TEST_F(CanvasRendererTest, AMaterialIndexOutsideTheListIsRefused)
{
    Canvas& canvas = MakeCanvas("Canvas", UI::Overlay);
    CanvasRenderer& renderer = MakeRenderer("Element", TransformOf(canvas));
    Radir::Material& material = MakeMaterial();
    renderer.SetMaterialCount(2);
    canvas.UpdateBatches(false);
    // With two materials the valid indices are 0 and 1, so these are the nearest values outside.
    // Two setters for each of two indices give the four messages counted below.
    for (int32_t index : {-1, 2})
    {
        renderer.SetMaterial(&material, index);
        renderer.SetPopMaterial(&material, index);
        EXPECT_EQ(renderer.GetDirtyFlags(), 0) << index;
    }
    EXPECT_EQ(CountLogged("Failed setting material. Index is out of bounds."), 4);
}

TEST_F(CanvasRendererTest, NineSubmeshesDrawEightAndTheTotalsFollowCullAndPop)
{
    Canvas& canvas = MakeCanvas("Canvas", UI::Overlay);
    CanvasRenderer& renderer = MakeRenderer("Element", TransformOf(canvas));
    Mesh& nine = MakeQuads(9, true);
    renderer.SetMesh(&nine);
    EXPECT_EQ(CountLogged("Mesh has more than the 8 submeshes. Extra submeshes will be ignored."), 1);
    renderer.SetMaterialCount(9);
    canvas.UpdateBatches(false);
    // Held by reference, so the later checks see the totals as they stand after each update.
    const UI::CanvasEntryList& list = canvas.GetEntryList();
    ASSERT_EQ(list.GetEntries().size(), 1u);
    // Nine materials do not help a mesh cut to eight submeshes. Eight quads of 4 vertices and 6
    // indices give the totals 8 * 4 = 32 and 8 * 6 = 48.
    EXPECT_EQ(list.GetEntries()[0].drawCount, 8u);
    EXPECT_EQ(list.GetVertexTotal(), 32);
    EXPECT_EQ(list.GetIndexTotal(), 48);

    renderer.SetCull(true);
    canvas.UpdateBatches(false);
    EXPECT_EQ(list.GetVertexTotal(), 0);
    renderer.SetCull(false);
    canvas.UpdateBatches(false);
    EXPECT_EQ(list.GetVertexTotal(), 32);

    // A pop instruction adds a pop entry after the children and doubles the contribution.
    renderer.SetHasPopInstruction(true);
    canvas.UpdateBatches(false);
    EXPECT_EQ(list.GetEntries().size(), 2u);
    EXPECT_TRUE(renderer.GetPopSlot().IsAttached());
    EXPECT_EQ(list.GetVertexTotal(), 64);
    EXPECT_EQ(list.GetIndexTotal(), 96);

    renderer.SetMaterialCount(2);
    canvas.UpdateBatches(false);
    // The smaller of the two counts wins: eight usable submeshes but two materials give two draws.
    EXPECT_EQ(list.GetEntries()[0].drawCount, 2u) << "two materials on the mesh";
}

TEST_F(CanvasRendererTest, ANestedCanvasMetAfterThreeRenderersIsTheFourthEntry)
{
    Canvas& parent = MakeCanvas("Parent", UI::Overlay);
    CanvasRenderer* renderers[3];
    for (int i = 0; i < 3; ++i)
        renderers[i] = &MakeRenderer("Element", TransformOf(parent));
    Canvas& nested = MakeCanvas("Nested", UI::Overlay, TransformOf(parent));
    CanvasRenderer& inner = MakeRenderer("Inner", TransformOf(nested));
    CanvasRenderer& last = MakeRenderer("Last", TransformOf(parent));
    parent.UpdateBatches(false);

    const auto& entries = parent.GetEntryList().GetEntries();
    ASSERT_EQ(entries.size(), 5u);
    // The nested canvas takes one placeholder entry in its parent, at index 3 after the three
    // renderers, while its own element sits in its own list. Its nested order index is 0 all the
    // same, so that index is not the entry index.
    EXPECT_TRUE(entries[3].nestedCanvas);
    EXPECT_EQ(nested.GetNestedOrderIndex(), 0.0f);
    EXPECT_EQ(nested.GetEntryList().GetEntries().size(), 1u);
    // Drawing order across both canvases: the nested canvas's element where its placeholder is.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(renderers[i]->GetAbsoluteDepth(), i);
    EXPECT_EQ(inner.GetAbsoluteDepth(), 3);
    EXPECT_EQ(last.GetAbsoluteDepth(), 4);
}

// Renderers marked over and over between two flushes flush with their last change; one taken off
// the waiting list (listed more than once, between marks of another) is not flushed, nor one
// destroyed while it waits.
TEST_F(CanvasRendererTest, RenderersMarkedRepeatedlyFlushTheirLastChangeAndOnesTakenOffAreNot)
{
    Canvas& canvas = MakeCanvas("Canvas", UI::Overlay);
    CanvasRenderer& kept = MakeRenderer("Kept", TransformOf(canvas));
    CanvasRenderer& dropped = MakeRenderer("Dropped", TransformOf(canvas));
    CanvasRenderer& gone = MakeRenderer("Gone", TransformOf(canvas));
    canvas.UpdateBatches(false);
    for (int i = 0; i < 200; ++i)
    {
        kept.SetColor(Vector4f(float(i % 2), 0, 0, 1));
        dropped.SetColor(Vector4f(0, float(i % 2), 0, 1));
    }
    canvas.UpdateBatches(false);
    // Marked, another marked, marked again: listed twice when it is taken off.
    dropped.SetColor(Vector4f(1, 1, 0, 1));
    kept.SetColor(Vector4f(0, 0, 1, 1));
    gone.SetColor(Vector4f(1, 1, 1, 1));
    dropped.SetColor(Vector4f(1, 0, 1, 1));
    // Both listings of the renderer must go. If one stayed, the flush below would clear its flags
    // and the check on them would fail.
    UI::GetCanvasManager().RemoveDirtyRenderer(&canvas, &dropped);
    const int32_t keptEntry = kept.GetMainSlot().entryIndex;
    // The waiting list still names this renderer when it is destroyed, so destruction has to take
    // it off, or the flush would reach a dead object.
    DestroyGameObjectHierarchy(gone.GetGameObject());
    UI::GetCanvasManager().FlushDirtyRenderers(&canvas);
    EXPECT_EQ(kept.GetDirtyFlags(), 0);
    EXPECT_NE(dropped.GetDirtyFlags(), 0) << "taken off the list, not flushed";
    ASSERT_GE(keptEntry, 0);
    // The entry must hold the blue set last, not a colour from the loop above.
    EXPECT_EQ(canvas.GetEntryList().GetEntries()[size_t(keptEntry)].color, Vector4f(0, 0, 1, 1));
}

TEST_F(CanvasRendererTest, AFlushWaitsForTheBuildStillReadingTheEntries)
{
    if (!m_CreatedJobs)
        GTEST_SKIP() << "a job system of the program's own runs";
    // Without workers the build waits, unstarted, for someone to wait on it.
    DestroyJobSystem();
    // With workers the job could finish before IsBuilding is checked, and the test would depend on
    // timing.
    CreateJobSystem(0);
    Canvas& canvas = MakeCanvas("Canvas", UI::Overlay);
    CanvasRenderer& renderer = MakeRenderer("Element", TransformOf(canvas));
    renderer.SetMesh(&MakeQuads(1));
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(&MakeMaterial(), 0);
    TransformOfRenderer(renderer).SetLocalScale(Vector3f(10, 10, 1));
    canvas.UpdateBatches(false);
    ASSERT_TRUE(canvas.GetBatchData().IsBuilding());

    renderer.SetCull(true);
    // Flushing the cull changes entries that the pending job still has to read, so the flush must
    // finish the build first. That is why the commands checked next still contain the quad, and
    // only the following update drops it.
    UI::GetCanvasManager().FlushDirtyRenderers(&canvas);
    EXPECT_FALSE(canvas.GetBatchData().IsBuilding()) << "the flush waited";
    canvas.GetBatchData().Sync();
    EXPECT_EQ(canvas.GetBatchData().GetDrawCommands().size(), 1u) << "built from the entries before the flush";
    canvas.UpdateBatches(false);
    canvas.GetBatchData().Sync();
    EXPECT_TRUE(canvas.GetBatchData().GetDrawCommands().empty());
    DestroyJobSystem();
    // The test ends with a running job system again, in place of the one it destroyed.
    CreateJobSystem(2);
}

TEST_F(CanvasRendererTest, AWorldCanvasHandsEachCommandToTheCamerasWithItsSortingKey)
{
    // Both halves are offset by 0x8000 so that signed values compare correctly as one unsigned
    // number: -1 gives 0x7FFF in the high half and 5 gives 0x8005 in the low half. A negative
    // first value thus sorts before 0.
    EXPECT_EQ(MakeRendererSortKey(-1, 5), 0x7FFF8005u);
    EXPECT_EQ(MakeRendererSortKey(0, 0), 0x80008000u);
    Canvas& canvas = MakeCanvas("World", UI::World);
    uint16_t counter = 0;
    canvas.EmitBatchRenderers(nullptr, counter, false);
    EXPECT_EQ(counter, 0) << "an empty canvas emits nothing";

    CanvasRenderer& renderer = MakeRenderer("Element", TransformOf(canvas));
    renderer.SetMesh(&MakeQuads(1));
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(&MakeMaterial(), 0);
    canvas.UpdateBatches(false);
    canvas.EmitBatchRenderers(nullptr, counter, false);
    EXPECT_EQ(counter, 1);
    ASSERT_EQ(canvas.GetBatchRenderers().size(), 1u);
    auto& emitted = static_cast<CanvasBatchIntermediateRenderer&>(*canvas.GetBatchRenderers().First()->GetOwner());
    EXPECT_EQ(emitted.GetSortKey(), 0x80008000u);
    // The counter was 0 before this call and 1 after it; the sequence number matches the value
    // after the step.
    EXPECT_EQ(emitted.GetSequenceNumber(), 1);
    EXPECT_EQ(emitted.GetDrawRecordCount(), 1u);
}

TEST(UIVertexStreams, RecordsFollowTheIndicesAndAStrayIndexChangesNothing)
{
    const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0)};
    const Vector3f normals[4] = {};
    const ColorRGBA32 colors[4] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8), ColorRGBA32(), ColorRGBA32()};
    const Vector2f uvs[4] = {};
    const Vector4f tangents[4] = {};
    UI::UIVertexStreams streams;
    streams.positions = positions;
    streams.normals = normals;
    streams.colors = colors;
    streams.uv0s = uvs;
    streams.uv1s = uvs;
    streams.tangents = tangents;
    streams.count = 4;
    const int32_t quad[6] = {0, 1, 2, 2, 3, 0};
    dynamic_array<UI::UIVertex> out(kMemTempAlloc);
    // Receives the position in the index array of the first bad index, not its value: the stray -1
    // and the stray 4 below are both reported as 1.
    uint32_t bad = 0;
    ASSERT_TRUE(UI::AssembleUIVertices(streams, quad, 6, out, bad));
    ASSERT_EQ(out.size(), 6u);
    // The output has one vertex per index, not per source vertex. Slot 4 comes from index 3, at
    // (1, 0, 0), and slot 5 from index 0, whose green is 2.
    EXPECT_EQ(out[4].position.x, 1.0f);
    EXPECT_EQ(out[5].color.g, 2);

    // One value below the range and one equal to the count of 4, the first index past the end.
    for (int32_t stray : {-1, 4})
    {
        const int32_t indices[3] = {0, stray, 1};
        EXPECT_FALSE(UI::AssembleUIVertices(streams, indices, 3, out, bad)) << stray;
        EXPECT_EQ(bad, 1u);
        EXPECT_EQ(out.size(), 6u) << "the output is left as it was";
    }
}
} // namespace

namespace
{
TEST_F(CanvasRendererTest, ACanvasFadedToZeroDrawsNothingButItsNestedCanvasesStillBuild)
{
    Canvas& canvas = MakeCanvas("Faded", UI::Overlay);
    Radir::Material& material = MakeMaterial();
    Mesh& quad = MakeQuads(1);
    auto setUp = [&](CanvasRenderer& renderer) {
        renderer.SetMesh(&quad);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(&material, 0);
        TransformOfRenderer(renderer).SetLocalScale(Vector3f(10, 10, 1));
    };
    setUp(MakeRenderer("Element", TransformOf(canvas)));
    Canvas& nested = MakeCanvas("Nested", UI::Overlay, TransformOf(canvas), [](Canvas& c) {
        c.SetOverrideSorting(false);
    });
    setUp(MakeRenderer("Inner", TransformOf(nested)));
    AddComponentByName(canvas.GetGameObject(), "CanvasGroup", nullptr);
    auto* group = static_cast<UI::CanvasGroup*>(canvas.GetGameObject().GetComponentExactClass(UI::CanvasGroup::kClassID));
    ASSERT_NE(group, nullptr);
    // Set before the first update, so the faded canvas has never had commands to leave behind.
    group->SetAlpha(0.0f);
    canvas.UpdateBatches(false);
    canvas.GetBatchData().Sync();
    EXPECT_TRUE(canvas.GetBatchData().GetDrawCommands().empty());
    nested.GetBatchData().Sync();
    EXPECT_EQ(nested.GetEntryList().GetEntries().size(), 1u) << "the nested canvas was still updated";

    group->SetAlpha(1.0f);
    // The test asks for the batch rebuild itself rather than relying on the alpha change to do so.
    canvas.GetEntryList().SetFlags(UI::EntryListRebuildBatches);
    canvas.UpdateBatches(false);
    canvas.GetBatchData().Sync();
    // Both elements use the same mesh and material, yet the nested canvas keeps a command of its
    // own.
    EXPECT_EQ(canvas.GetBatchData().GetDrawCommands().size(), 2u) << "its element and the nested canvas";
}
} // namespace

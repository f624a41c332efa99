/*
 * Checks how a graphic turns changes into redraws and how it finds its canvas. Most tests settle
 * the graphic with Update, change one thing, then read its dirty flags, the rebuild queue, the log
 * written by the test scripts or the worker mesh left by the last build. Others follow the
 * registry that maps each canvas to its graphics, the hit test's walk up the parents, and fades of
 * the renderer's colour. The queue, the registry and the worker mesh are reached through static
 * calls and outlive a single graphic, so tests clear the log before the step they measure and
 * compare registry sizes with an earlier count.
 */
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "Runtime/ObjectModel/Transform.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Graphics/CanvasGraphicsRegistry.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Graphics/VertexHelper.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"
#include "ScriptApi/Widgets/Rebuild/CanvasRebuildQueue.h"
#include "ScriptApi/Widgets/Tests/GraphicTestScripts.h"
#include "ScriptApi/Widgets/Tests/GraphicTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

namespace
{
using RadirEngine::Color;
using RadirEngine::Vector2;
using RadirEngine::UI::CanvasGraphicsRegistry;
using RadirEngine::UI::CanvasRebuildQueue;
using RadirEngine::UI::CanvasUpdateStage;
using RadirEngine::UI::Graphic;
using RadirEngine::UI::Image;
using WidgetsTests::HitGate;
using WidgetsTests::PlainGraphic;
using WidgetsTests::ShiftEffect;

class Graphics : public WidgetsTests::GraphicTest
{
protected:
    // Scans the queue of pending graphic rebuilds for this very object. The queue holds its
    // entries as canvas elements, so the graphic's pointer is cast to that type and compared by
    // identity.
    static bool Queued(Graphic* graphic)
    {
        auto* queue = CanvasRebuildQueue::GetInstance()->graphicQueue;
        for (int32_t i = 0; i < queue->get_Count(); ++i)
            if (queue->get_Item(i) == reinterpret_cast<RadirEngine::UI::CanvasElement*>(graphic))
                return true;
        return false;
    }
    // The x of every vertex the renderer was last handed.
    static std::vector<float> WorkerXs()
    {
        std::vector<float> xs;
        // The mesh is not tied to one graphic, so this shows whichever was built last; a test must
        // leave only the graphic it means to read dirty. A missing vertex array reads as no
        // vertices.
        auto* vertices = Graphic::GetWorkerMesh()->get_vertices();
        for (uint32_t i = 0; vertices != nullptr && i < vertices->GetLength(); ++i)
            xs.push_back(vertices->Data()[i].x);
        return xs;
    }
    // Adds the native component by name and returns its script-side wrapper, whose setters the
    // tests use.
    static RadirEngine::CanvasGroup* AddGroup(Radir::GameObject& gameObject)
    {
        CoreString error;
        ::Object* group = AddComponentByName(gameObject, "CanvasGroup", &error);
        EXPECT_NE(group, nullptr) << error.c_str();
        return static_cast<RadirEngine::CanvasGroup*>(GetManagedWrapper(group));
    }
};

TEST_F(Graphics, AnEqualColourMarksNothingAndADifferentOneMarksTheVerticesOnce)
{
    Radir::GameObject& canvas = NewCanvas();
    auto* graphic = NewGraphic<PlainGraphic>("Graphic", canvas);
    // The first update builds the graphic and leaves its flags clear, so a flag seen later comes
    // from the colour change alone.
    Update();
    ASSERT_FALSE(graphic->m_VertsDirty);
    const managed::Method* note = managed::ClassOf<PlainGraphic>()->FindMethod("NoteDirty", 0, 0);
    graphic->AddVerticesDirtyListener(RadirEngine::Events::EventAction<>::Create(nullptr, note));
    TakeLog();

    // White is the colour the graphic already has, so this is the equal case. It must neither set
    // the flag, nor queue a rebuild, nor call the listener.
    graphic->SetColor({1, 1, 1, 1});
    EXPECT_FALSE(graphic->m_VertsDirty);
    EXPECT_FALSE(Queued(graphic));
    EXPECT_TRUE(TakeLog().empty());
    graphic->SetColor({1, 1, 1, 0.5f});
    EXPECT_TRUE(graphic->m_VertsDirty);
    EXPECT_TRUE(Queued(graphic));
    // The colour travels in the vertices, so a new one leaves the material flag alone. The single
    // "dirty" entry shows that the listener ran once.
    EXPECT_FALSE(graphic->m_MaterialDirty);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"dirty"}));
}

// A resized element redraws and asks for a layout, except while the layout passes resize it.
TEST_F(Graphics, AResizeDuringTheLayoutPassesMarksOnlyTheVertices)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& drawn = NewDrawn("Graphic", canvas, 20.0f, 20.0f);
    auto* graphic = Add<PlainGraphic>(drawn);
    Update();
    const managed::Method* note = managed::ClassOf<PlainGraphic>()->FindMethod("NoteDirty", 0, 0);
    graphic->AddLayoutDirtyListener(RadirEngine::Events::EventAction<>::Create(nullptr, note));
    auto* queue = CanvasRebuildQueue::GetInstance();
    // The width goes from 20 to 40 outside the layout passes, then from 40 to 30 inside them. Each
    // round needs a size unlike the last, or there would be no resize to react to.
    for (const bool inLayout : {false, true})
    {
        TakeLog();
        // The flag is raised by hand around the resize alone and dropped before the checks,
        // because the queue is shared and the Update below must run as a normal frame.
        queue->performingLayoutUpdate = inLayout;
        RectOf(drawn)->set_sizeDelta({inLayout ? 30.0f : 40.0f, 20.0f});
        queue->performingLayoutUpdate = false;
        EXPECT_TRUE(graphic->m_VertsDirty) << inLayout;
        EXPECT_EQ(TakeLog().size(), inLayout ? 0u : 1u) << "the layout listener, in the layout passes: " << inLayout;
        // Rebuilds the graphic so that the vertex flag is clear again; otherwise the second round
        // would pass on the flag left by the first.
        Update();
    }
}

TEST_F(Graphics, ANullMaterialReadsTheDefaultAndSettingNullAgainMarksNothing)
{
    Radir::GameObject& canvas = NewCanvas();
    auto* graphic = NewGraphic<PlainGraphic>("Graphic", canvas);
    Update();
    // No material was assigned before, so null equals the stored value and the setter has nothing
    // to mark. Reading the material still gives the canvas default, not null.
    graphic->SetMaterial(nullptr);
    EXPECT_FALSE(graphic->m_MaterialDirty);
    EXPECT_EQ(graphic->GetMaterial(), RadirEngine::Canvas::GetDefaultCanvasMaterial());
}

TEST_F(Graphics, RebuildActsOnlyAtThePrerenderStageAndHandsTheMeshOver)
{
    Radir::GameObject& canvas = NewCanvas();
    auto* graphic = NewGraphic<PlainGraphic>("Graphic", canvas, 100.0f, 60.0f);
    Update();
    // Both flags are set once, before the loop. Each of the four other stages must leave them
    // standing, so the PreRender call below still has work to do.
    graphic->MarkAllDirty();
    for (CanvasUpdateStage stage : {CanvasUpdateStage::Prelayout, CanvasUpdateStage::Layout,
             CanvasUpdateStage::PostLayout, CanvasUpdateStage::LatePreRender})
    {
        graphic->Rebuild(stage);
        EXPECT_TRUE(graphic->m_VertsDirty) << int(stage);
        EXPECT_TRUE(graphic->m_MaterialDirty) << int(stage);
    }
    graphic->Rebuild(CanvasUpdateStage::PreRender);
    EXPECT_FALSE(graphic->m_VertsDirty);
    EXPECT_FALSE(graphic->m_MaterialDirty);
    // A 100 wide rect around a centred pivot spans -50 to 50, and the quad lists its two left
    // corners before its two right ones.
    EXPECT_EQ(WorkerXs(), (std::vector<float> {-50, -50, 50, 50}));
    EXPECT_EQ(graphic->GetCanvasRenderer()->get_materialCount(), 1);
}

TEST_F(Graphics, BothMeshPathsRunTheMeshEffectsOfTheObject)
{
    Radir::GameObject& canvas = NewCanvas();
    for (const bool legacy : {true, false})
    {
        Radir::GameObject& drawn = NewDrawn(legacy ? "Legacy" : "Current", canvas, 20.0f, 20.0f);
        // The two classes take different mesh paths: PlainGraphic uses the legacy one and Image
        // the one that fills a vertex helper directly. The same effect must act on both.
        Graphic* graphic = legacy ? static_cast<Graphic*>(Add<PlainGraphic>(drawn)) : Add<Image>(drawn);
        Add<ShiftEffect>(drawn);
        Update();
        // Drops the notes of the first build, so the log below holds only what the second build
        // wrote. One "shift" means that the effect ran once for that build.
        TakeLog();
        graphic->MarkVerticesDirty();
        Update();
        EXPECT_EQ(TakeLog(), (std::vector<std::string> {"shift"})) << legacy;
        // The 20 wide quad spans -10 to 10, and the effect adds 1000, which gives 990 and 1010. A
        // second run of the effect would give 1990 and 2010.
        EXPECT_EQ(WorkerXs(), (std::vector<float> {990, 990, 1010, 1010})) << legacy;
    }
}

// A mesh effect turned on or off, or animated, redraws the graphic beside it, with or without it.
TEST_F(Graphics, AMeshEffectTurnedOnOrOffRedrawsItsGraphic)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& drawn = NewDrawn("Graphic", canvas, 20.0f, 20.0f);
    auto* graphic = Add<PlainGraphic>(drawn);
    auto* effect = Add<ShiftEffect>(drawn);
    Update();
    ASSERT_EQ(WorkerXs(), (std::vector<float> {990, 990, 1010, 1010}));

    // Turning the effect off must mark the graphic by itself, since nothing here touches the
    // graphic directly. The update then rebuilds from the plain quad, so the earlier shift does
    // not linger in the vertices.
    SetEnabled(effect, false);
    EXPECT_TRUE(graphic->m_VertsDirty);
    Update();
    EXPECT_EQ(WorkerXs(), (std::vector<float> {-10, -10, 10, 10})) << "drawn without the effect";
    SetEnabled(effect, true);
    EXPECT_TRUE(graphic->m_VertsDirty);
    Update();
    EXPECT_EQ(WorkerXs(), (std::vector<float> {990, 990, 1010, 1010}));
    effect->OnDidApplyAnimationProperties();
    EXPECT_TRUE(graphic->m_VertsDirty);
}

// The legacy path round-trips the mesh through a builder of its own; an effect that raises must
// not keep its streams from the pools.
TEST_F(Graphics, AMeshEffectThatRaisesStillGivesItsBuilderBack)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& drawn = NewDrawn("Graphic", canvas, 20.0f, 20.0f);
    auto* graphic = Add<PlainGraphic>(drawn);
    Add<ShiftEffect>(drawn)->raises = true;
    Update();
    auto* pool = RadirEngine::UI::SharedListPool<RadirEngine::Vector3>::ThePool();
    // The counts are taken after one build in which the effect has already raised, so the pool
    // holds what a build needs. A builder that kept its lists would lower the inactive count, or
    // raise the total when the next build had to make new ones.
    const int32_t made = pool->get_countAll();
    const int32_t inactive = pool->get_countInactive();
    graphic->MarkVerticesDirty();
    // Collects the log entries of the failing build. Without the count at the end, the test would
    // also pass if the effect had never raised.
    BindingTests::LogEntries entries;
    Update();
    EXPECT_EQ(pool->get_countAll(), made) << "the streams of the last build came back";
    EXPECT_EQ(pool->get_countInactive(), inactive);
    EXPECT_GE(CountLogged("effect failed"), 1);
}

TEST_F(Graphics, ANegativeRectDrawsAnEmptyMeshThatIsStillHandedOver)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& drawn = NewDrawn("Graphic", canvas, 20.0f, 20.0f);
    auto* graphic = Add<Image>(drawn);
    Update();
    // A width of -1 leaves nothing to draw. The worker mesh still held the 20 x 20 quad from the
    // update above, so finding it empty proves that the empty build was handed over and did not
    // just get skipped.
    RectOf(drawn)->set_sizeDelta({-1.0f, 20.0f});
    graphic->MarkVerticesDirty();
    Update();
    EXPECT_TRUE(WorkerXs().empty());
}

TEST_F(Graphics, HitFiltersAboveTheElementDecideUpToTheFirstCanvasThatSortsOnItsOwn)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& panel = NewRect("Panel", &canvas);
    auto* graphic = NewGraphic<PlainGraphic>("Graphic", panel);
    Update();
    // With no filter on the way up, the point hits. This is the baseline that the refusals below
    // are measured against.
    EXPECT_TRUE(graphic->HitTest({0, 0}, nullptr));

    auto* group = AddGroup(panel);
    group->set_blocksRaycasts(false);
    EXPECT_FALSE(graphic->HitTest({0, 0}, nullptr)) << "a parent group that blocks no raycasts";
    // The group is opened again so that the next refusal can only come from the gate.
    group->set_blocksRaycasts(true);

    // A gate that fails above a canvas that sorts on its own is not asked; one beside it is.
    Add<HitGate>(canvas)->pass = false;
    EXPECT_FALSE(graphic->HitTest({0, 0}, nullptr));
    CoreString error;
    auto* nested = static_cast<UI::Canvas*>(AddComponentByName(panel, "Canvas", &error));
    ASSERT_NE(nested, nullptr) << error.c_str();
    // The nested canvas sits on the panel, between the graphic and the root. Once it sorts on its
    // own, the walk ends at the panel and the failing gate on the root no longer counts.
    nested->SetOverrideSorting(true);
    TakeLog();
    EXPECT_TRUE(graphic->HitTest({0, 0}, nullptr));
    // The empty log shows that the root's gate was never asked, not merely that its answer was
    // ignored.
    EXPECT_TRUE(TakeLog().empty());
    auto* beside = Add<HitGate>(panel);
    beside->pass = false;
    EXPECT_FALSE(graphic->HitTest({0, 0}, nullptr));
    // The walk finishes the object that carries the sorting canvas before it ends, so the gate on
    // the panel is asked and the one on the root is not.
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"gate:Panel"}));

    // A disabled element asks nobody.
    SetEnabled(graphic, false);
    EXPECT_FALSE(graphic->HitTest({0, 0}, nullptr));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Graphics, OnlyAPixelPerfectCanvasSnaps)
{
    for (const bool pixelPerfect : {false, true})
    {
        Radir::GameObject& canvas = NewCanvas(pixelPerfect ? "Perfect" : "Plain", pixelPerfect);
        // The sizes are chosen to miss the pixel grid. On the 400 wide screen the centre is at
        // 200, so the left edge lies at 200 + 0.3 - 50.2 = 150.1 and the point 10.3 at 210.6. With
        // whole numbers, snapping would change nothing and the perfect case could not be told from
        // the plain one.
        auto* graphic = NewGraphic<PlainGraphic>("Graphic", canvas, 100.4f, 50.0f);
        RadirEngine::RectTransform* rect = graphic->GetRectTransform();
        rect->set_anchoredPosition({0.3f, 0.0f});
        Update();
        RadirEngine::Rect plain = rect->get_rect();
        RadirEngine::Rect snapped = graphic->GetPixelSnappedRect();
        const Vector2 point = graphic->SnapPointToPixels({10.3f, 7.5f});
        if (pixelPerfect)
        {
            EXPECT_NE(snapped.GetMinX(), plain.GetMinX());
            EXPECT_NE(point.x, 10.3f);
        }
        else
        {
            // Without pixel snapping both calls must hand back their input unchanged, so exact
            // comparison is right here.
            EXPECT_EQ(snapped.GetMinX(), plain.GetMinX());
            EXPECT_EQ(snapped.GetWidth(), plain.GetWidth());
            EXPECT_EQ(point.x, 10.3f);
        }
    }
}

TEST_F(Graphics, FadeToAlphaMovesOnlyTheRenderersAlpha)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& drawn = NewDrawn("Graphic", canvas);
    auto* graphic = Add<PlainGraphic>(drawn);
    Update();
    RadirEngine::CanvasRenderer* renderer = graphic->GetCanvasRenderer();
    // Sets a known white on the renderer, so the check below can tell that red, green and blue
    // stayed put while alpha went to 0.5.
    renderer->SetColor({1, 1, 1, 1});
    // An inactive object's fade jumps to its end.
    drawn.SetActive(false);
    graphic->FadeToAlpha(0.5f, 1.0f, true);
    const Color faded = renderer->GetColor();
    EXPECT_EQ((std::vector<float> {faded.r, faded.g, faded.b, faded.a}), (std::vector<float> {1, 1, 1, 0.5f}));
    EXPECT_EQ(graphic->GetColor().a, 1.0f) << "the element's own colour stays";
}

// A fade starts a tween, which stops the one running: a fade to the colour already shown starts
// none, so the running fade goes on to its end.
TEST_F(Graphics, AFadeToTheColourAlreadyShownLeavesTheRunningFadeGoing)
{
    PlayerFrameDriver frames;
    Radir::GameObject& canvas = NewCanvas();
    auto* graphic = NewGraphic<PlainGraphic>("Graphic", canvas);
    Update();
    RadirEngine::CanvasRenderer* renderer = graphic->GetCanvasRenderer();
    renderer->SetColor({1, 1, 1, 1});
    frames.Frame(1.0 / 60.0);
    // Fades from white to black over 0.1 seconds, about six frames of 1/60 second.
    graphic->FadeToColor({0, 0, 0, 1}, 0.1f, true, true);
    const Color started = renderer->GetColor();
    ASSERT_LT(started.r, 1.0f) << "the first step runs at once";
    // The target is the colour shown at this moment, with a duration of a full second. Had this
    // call replaced the running tween, red would stay at its present value instead of reaching 0.
    graphic->FadeToColor(started, 1.0f, true, true);
    // Ten frames last about 0.17 seconds, enough for the 0.1 second fade to finish but far short
    // of the second fade's one second.
    for (int frame = 0; frame < 10; ++frame)
        frames.Frame(1.0 / 60.0);
    EXPECT_EQ(renderer->GetColor().r, 0.0f);
}

TEST_F(Graphics, EnabledGraphicsRegisterWithTheNearestEnabledCanvas)
{
    Radir::GameObject& outer = NewCanvas("Outer");
    Radir::GameObject& inner = NewRect("Inner", &outer);
    CoreString error;
    auto* innerCanvas = static_cast<UI::Canvas*>(AddComponentByName(inner, "Canvas", &error));
    ASSERT_NE(innerCanvas, nullptr) << error.c_str();
    // The canvas is turned off before the graphic exists, so the graphic's first search must pass
    // over the nearer canvas and settle on the outer one.
    innerCanvas->SetEnabled(false);
    auto* graphic = NewGraphic<PlainGraphic>("Graphic", inner);
    EXPECT_EQ(graphic->GetCanvas(), CanvasOf(outer));
    auto* set = CanvasGraphicsRegistry::GetGraphics(CanvasOf(outer));
    ASSERT_EQ(set->get_Count(), 1);
    EXPECT_EQ(set->get_Item(0), graphic);
    SetEnabled(graphic, false);
    // The set fetched earlier is read again, which shows that disabling the graphic empties that
    // same set in place.
    EXPECT_EQ(set->get_Count(), 0);
}

TEST_F(Graphics, TheRegistryKeepsOneEntryPerGraphicAndSwapsOnRemoval)
{
    Radir::GameObject& canvasObject = NewCanvas();
    RadirEngine::Canvas* canvas = CanvasOf(canvasObject);
    // The parent has no canvas above it, so the three graphics register nowhere on their own and
    // the test alone decides what the set holds.
    Radir::GameObject& loose = NewRect("Loose");
    auto* a = NewGraphic<PlainGraphic>("A", loose);
    auto* b = NewGraphic<PlainGraphic>("B", loose);
    auto* c = NewGraphic<PlainGraphic>("C", loose);
    EXPECT_EQ(CanvasGraphicsRegistry::GetGraphics(canvas)->get_Count(), 0);

    // Adding b a second time changes nothing, which leaves a, b, c. Removing a then moves the last
    // entry into its slot and gives c, b. Callers therefore cannot rely on the order in which
    // graphics were added.
    for (Graphic* graphic : std::initializer_list<Graphic*> {a, b, c, b})
        CanvasGraphicsRegistry::AddGraphic(canvas, graphic);
    CanvasGraphicsRegistry::RemoveGraphic(canvas, a);
    auto* set = CanvasGraphicsRegistry::GetGraphics(canvas);
    ASSERT_EQ(set->get_Count(), 2);
    EXPECT_EQ(set->get_Item(0), c);
    EXPECT_EQ(set->get_Item(1), b);

    // Removing for a canvas that never had graphics makes no entry.
    Radir::GameObject& other = NewCanvas("Other");
    auto* dictionary = CanvasGraphicsRegistry::GetInstance()->m_Graphics;
    // Counted after the second canvas is made, so only the removals below can change the number.
    // Removing b leaves c behind and keeps the entry; removing c empties the set and drops it.
    const int32_t entries = dictionary->get_Count();
    CanvasGraphicsRegistry::RemoveGraphic(CanvasOf(other), a);
    EXPECT_EQ(dictionary->get_Count(), entries);
    CanvasGraphicsRegistry::RemoveGraphic(canvas, b);
    EXPECT_EQ(dictionary->get_Count(), entries);
    CanvasGraphicsRegistry::RemoveGraphic(canvas, c);
    EXPECT_EQ(dictionary->get_Count(), entries - 1) << "an emptied set leaves with its canvas";
    // A canvas without an entry reads as an empty set, so callers need no null check.
    EXPECT_EQ(CanvasGraphicsRegistry::GetGraphics(canvas)->get_Count(), 0);
}

// A scene load destroys its canvases: whether the canvas goes with its graphics or before them,
// it leaves no entry behind (a game reloading its level kept one canvas and its set per load).
TEST_F(Graphics, ADestroyedCanvasLeavesTheRegistry)
{
    auto* dictionary = CanvasGraphicsRegistry::GetInstance()->m_Graphics;
    for (const bool canvasAlone : {false, true})
    {
        SCOPED_TRACE(canvasAlone ? "the canvas destroyed before its graphic" : "the canvas with its graphic");
        // The registry is shared, so each round compares with the count at its own start instead
        // of expecting zero.
        const int32_t entries = dictionary->get_Count();
        Radir::GameObject& canvasObject = NewCanvas();
        auto* graphic = NewGraphic<PlainGraphic>("Graphic", canvasObject);
        ASSERT_EQ(dictionary->get_Count(), entries + 1);
        if (canvasAlone)
        {
            // Only the canvas component goes, while its object and the graphic live on. The
            // graphic is then disabled with its canvas already destroyed, and the entry must still
            // be gone at the end.
            DestroyObjectWithChecks(canvasObject.GetComponentExactClass(UI::Canvas::kClassID), true);
            SetEnabled(graphic, false);
        }
        DestroyRoot(canvasObject);
        EXPECT_EQ(dictionary->get_Count(), entries);
    }
}

TEST_F(Graphics, AGraphicMovedToAnotherCanvasDrawsIntoThatOne)
{
    Radir::GameObject& first = NewCanvas("First");
    Radir::GameObject& second = NewCanvas("Second");
    Radir::GameObject& drawn = NewDrawn("Graphic", first);
    auto* graphic = Add<PlainGraphic>(drawn);
    Update();
    drawn.GetTransform()->SetParent(second.GetTransform());
    // Checked without an update in between: the move itself must drop the old canvas, leave its
    // set and join the new one.
    EXPECT_EQ(graphic->GetCanvas(), CanvasOf(second));
    EXPECT_EQ(CanvasGraphicsRegistry::GetGraphics(CanvasOf(first))->get_Count(), 0);
    ASSERT_EQ(CanvasGraphicsRegistry::GetGraphics(CanvasOf(second))->get_Count(), 1);
    EXPECT_TRUE(graphic->m_VertsDirty) << "moved, it draws again";
}

// A canvas turned on or off above a graphic tells it through the hierarchy-change message: the
// graphic moves to the nearest enabled canvas's registry and draws there.
TEST_F(Graphics, ACanvasEnabledAboveAGraphicTakesItOver)
{
    Radir::GameObject& outer = NewCanvas("Outer");
    Radir::GameObject& inner = NewRect("Inner", &outer);
    CoreString error;
    auto* innerCanvas = static_cast<UI::Canvas*>(AddComponentByName(inner, "Canvas", &error));
    ASSERT_NE(innerCanvas, nullptr) << error.c_str();
    innerCanvas->SetEnabled(false);
    auto* graphic = NewGraphic<PlainGraphic>("Graphic", inner);
    ASSERT_EQ(graphic->GetCanvas(), CanvasOf(outer));

    // Nothing is done to the graphic here, so each change of registry comes from the canvas switch
    // alone. Turning the canvas off again must lead back to the outer one, which shows that the
    // choice is made afresh each time.
    innerCanvas->SetEnabled(true);
    EXPECT_EQ(graphic->GetCanvas(), CanvasOf(inner));
    EXPECT_EQ(CanvasGraphicsRegistry::GetGraphics(CanvasOf(outer))->get_Count(), 0);
    ASSERT_EQ(CanvasGraphicsRegistry::GetGraphics(CanvasOf(inner))->get_Count(), 1);
    EXPECT_EQ(CanvasGraphicsRegistry::GetGraphics(CanvasOf(inner))->get_Item(0), graphic);

    innerCanvas->SetEnabled(false);
    EXPECT_EQ(graphic->GetCanvas(), CanvasOf(outer));
    EXPECT_EQ(CanvasGraphicsRegistry::GetGraphics(CanvasOf(outer))->get_Count(), 1);
}

// A group that ignores its parent groups answers for every group above it in the hit test.
TEST_F(Graphics, AGroupThatIgnoresItsParentsHidesTheirRaycastBlock)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject& upper = NewRect("Upper", &canvas);
    Radir::GameObject& lower = NewRect("Lower", &upper);
    auto* graphic = NewGraphic<PlainGraphic>("Graphic", lower);
    Update();
    // The upper group blocks no raycasts, so the hit fails until the lower group cuts it off from
    // the walk.
    AddGroup(upper)->set_blocksRaycasts(false);
    RadirEngine::CanvasGroup* lowerGroup = AddGroup(lower);
    EXPECT_FALSE(graphic->HitTest({0, 0}, nullptr));
    // The flag is set on the native group behind the wrapper and read back through the wrapper,
    // which confirms that both refer to the same component.
    static_cast<UI::CanvasGroup*>(ScriptingObjectGetCachedPtr(lowerGroup))->SetIgnoreParentGroups(true);
    ASSERT_TRUE(lowerGroup->get_ignoreParentGroups());
    EXPECT_TRUE(graphic->HitTest({0, 0}, nullptr));
    lowerGroup->set_blocksRaycasts(false);
    EXPECT_FALSE(graphic->HitTest({0, 0}, nullptr)) << "its own block still counts";
}
} // namespace

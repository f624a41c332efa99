/*
 * Checks the two ways graphics are masked: stencil masks, seen in the materials handed to the
 * renderers, and rectangular masks, seen in the renderers' clip rectangle and cull flag. A test
 * builds a tree under a canvas, runs an update so that materials and clipping are worked out, and
 * then compares. Tests that change the tree afterwards update again, except where the effect is
 * expected at once. Expected rectangles are in canvas space with the origin at the canvas's
 * centre, written as x, y, width, height.
 */
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasRenderer.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Masking/Mask.h"
#include "ScriptApi/Widgets/Masking/RectClipMask.h"
#include "ScriptApi/Widgets/Tests/GraphicTestScripts.h"
#include "ScriptApi/Widgets/Tests/MaskTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using RadirEngine::Vector2;
using RadirEngine::UI::Image;
using RadirEngine::UI::Mask;
using RadirEngine::UI::RectClipMask;
using WidgetsTests::PlainGraphic;
using Stencil = WidgetsTests::MaskTest::Stencil;

// The first three are stencil operations and the last two comparisons; they fill the second and
// third field of Stencil.
constexpr int kKeep = 0, kZero = 1, kReplace = 2, kEqual = 3, kAlways = 8;

class Masks : public WidgetsTests::MaskTest
{
protected:
    static UI::CanvasRenderer* NativeRenderer(RadirEngine::UI::Graphic* graphic)
    {
        return static_cast<UI::CanvasRenderer*>(ScriptingObjectGetCachedPtr(graphic->GetCanvasRenderer()));
    }
};

// Canvas > outer mask > (graphic a, inner mask > graphic b): each level tests the bits of the masks
// above it, and each mask adds its own bit and clears it again after its children.
TEST_F(Masks, GraphicsTestTheBitsOfEveryMaskAboveAndMasksAddTheirOwn)
{
    Radir::GameObject& canvas = NewCanvas();
    Mask* outer = NewMask("Outer", canvas);
    Image* a = NewMasked("A", ObjectOf(outer->GetGraphic()));
    Mask* inner = NewMask("Inner", ObjectOf(outer->GetGraphic()));
    Image* b = NewMasked("B", ObjectOf(inner->GetGraphic()));
    Update();

    // A graphic under n masks tests for the value 2^n - 1: 1 under one mask, 3 under two, and
    // writes nothing. The inner mask has one mask above it, so it reads bit 1, requires it to be
    // set, and writes 1 + 2 = 3. Its unmask passes the same test and replaces the value by 1
    // through write mask 3, so 3 becomes 1 and the outer bit survives. The outer mask has nothing
    // to test and can simply zero its bit.
    const struct
    {
        const char* what;
        Radir::Material* material;
        Stencil expected;
    } cases[] = {
        {"outer mask", DrawnMaterial(outer->GetGraphic()), {1, kReplace, kAlways, 255, 255, 15}},
        {"outer unmask", PopMaterial(outer->GetGraphic()), {1, kZero, kAlways, 255, 255, 0}},
        {"graphic under one mask", DrawnMaterial(a), {1, kKeep, kEqual, 1, 0, 15}},
        {"inner mask", DrawnMaterial(inner->GetGraphic()), {3, kReplace, kEqual, 1, 3, 15}},
        {"inner unmask", PopMaterial(inner->GetGraphic()), {1, kReplace, kEqual, 1, 3, 0}},
        {"graphic under two masks", DrawnMaterial(b), {3, kKeep, kEqual, 3, 0, 15}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StencilOf(c.material), c.expected) << c.what;
    EXPECT_TRUE(NativeRenderer(inner->GetGraphic())->GetHasPopInstruction());
    // The stencil value is the number of masks above the graphic, not the reference written to the
    // material.
    EXPECT_EQ(a->m_StencilValue, 1);
    EXPECT_EQ(b->m_StencilValue, 2);
}

TEST_F(Masks, TheNinthNestedMaskLogsAnErrorAndDrawsItsGraphicUnmasked)
{
    Radir::GameObject& canvas = NewCanvas();
    Radir::GameObject* parent = &canvas;
    Mask* masks[9] = {};
    // Each mask becomes the parent of the next, so masks[i] has i masks above it.
    for (Mask*& mask : masks)
    {
        mask = NewMask("Mask", *parent);
        parent = &ObjectOf(mask->GetGraphic());
    }
    BindingTests::LogEntries entries;
    Update();
    // Eight masks use up the eight stencil bits: the last reference is 2^8 - 1 = 255. A ninth
    // would need bit 256.
    EXPECT_EQ(StencilOf(DrawnMaterial(masks[7]->GetGraphic())).ref, 255) << "the eighth mask still works";
    EXPECT_EQ(DrawnMaterial(masks[8]->GetGraphic()), ScriptingObjectGetCachedPtr(m_Base));
    // This has to stop the test on failure, since the next check takes the last entry of the log.
    ASSERT_EQ(CountLogged("masks are nested"), 1);
    EXPECT_EQ(BindingTests::LogEntries::Entries().back().instanceID,
        ScriptingObjectGetCachedPtr(masks[8]->get_gameObject())->GetInstanceID())
        << "the mask's object is the context";
}

// A mask that is off, whose graphic is off, or a graphic that opts out: the base material.
TEST_F(Masks, MasksThatAreOffAndGraphicsThatOptOutDrawWithTheBaseMaterial)
{
    const struct
    {
        const char* what;
        bool maskOn, maskGraphicOn, maskable;
    } cases[] = {
        {"disabled mask", false, true, true},
        {"mask graphic disabled", true, false, true},
        {"not maskable", true, true, false},
    };
    for (const auto& c : cases)
    {
        Radir::GameObject& canvas = NewCanvas();
        Mask* mask = NewMask("Mask", canvas);
        Image* inside = NewMasked("Inside", ObjectOf(mask->GetGraphic()));
        Update();
        // The graphic is first shown to be masked, so that the base material found later is the
        // result of the change.
        ASSERT_EQ(StencilOf(DrawnMaterial(inside)).ref, 1) << c.what;
        SetEnabled(mask, c.maskOn);
        SetEnabled(mask->GetGraphic(), c.maskGraphicOn);
        inside->SetMaskable(c.maskable);
        // Turning off the mask's graphic is the one case that asks for the recalculation
        // explicitly; the other two rely on the component's own notice.
        if (!c.maskGraphicOn)
            inside->RecalculateMasking();
        Update();
        EXPECT_EQ(DrawnMaterial(inside), ScriptingObjectGetCachedPtr(m_Base)) << c.what;
        DestroyRoot(canvas);
    }
}

TEST_F(Masks, AHiddenMaskGraphicWritesTheStencilWithoutColour)
{
    Radir::GameObject& canvas = NewCanvas();
    Mask* mask = NewMask("Mask", canvas);
    mask->SetShowGraphic(false);
    Update();
    // Compared with a visible outer mask just the colour mask differs: 0 instead of 15.
    EXPECT_EQ(StencilOf(DrawnMaterial(mask->GetGraphic())), (Stencil {1, kReplace, kAlways, 255, 255, 0}));
}

// Canvas > mask > sorting canvas > graphic: the count stops at the sorting canvas, whose own
// level counts (it carries no mask here), so the graphic is unmasked.
TEST_F(Masks, ACanvasThatSortsOnItsOwnStopsTheDepthCount)
{
    Radir::GameObject& canvas = NewCanvas();
    Mask* mask = NewMask("Mask", canvas);
    Radir::GameObject& nested = NewDrawn("Nested", ObjectOf(mask->GetGraphic()));
    CoreString error;
    auto* sorting = static_cast<UI::Canvas*>(AddComponentByName(nested, "Canvas", &error));
    ASSERT_NE(sorting, nullptr) << error.c_str();
    Image* graphic = NewMasked("Graphic", nested);
    Update();
    // A nested canvas that does not override sorting is transparent to the count, so the mask
    // above it still applies.
    EXPECT_EQ(graphic->m_StencilValue, 1);
    sorting->SetOverrideSorting(true);
    // The new sorting takes effect on the stencil depth after this request and the update that
    // follows.
    graphic->RecalculateMasking();
    Update();
    EXPECT_EQ(graphic->m_StencilValue, 0);
    EXPECT_EQ(DrawnMaterial(graphic), ScriptingObjectGetCachedPtr(m_Base));
}

class RectClipping : public Masks
{
protected:
    RectClipMask* NewRectMask(Radir::GameObject& parent, Vector2 position, float size = 100.0f)
    {
        Radir::GameObject& object = NewRect("RectMask", &parent, size, size);
        // NewRect anchors at the parent's centre, so the position is the offset between the two
        // centres.
        RectOf(object)->set_anchoredPosition(position);
        return Add<RectClipMask>(object);
    }
    Image* NewAt(Radir::GameObject& parent, Vector2 position)
    {
        Image* image = NewGraphic<Image>("Graphic", parent, 20.0f, 20.0f);
        RectOf(ObjectOf(image))->set_anchoredPosition(position);
        return image;
    }
    static Radir::GameObject& ObjectOfMask(RectClipMask* mask)
    {
        return *static_cast<Radir::GameObject*>(ScriptingObjectGetCachedPtr(mask->get_gameObject()));
    }
};

TEST_F(RectClipping, NestedMasksClipToTheIntersectionAndDisjointOnesCullEverything)
{
    // The outer mask spans -50 to 50 on both axes. The inner one, centred at (30, 20), spans -20
    // to 80 and -30 to 70. They share x from -20 to 50 and y from -30 to 50, which is 70 by 80. At
    // (150, 0) the inner mask starts at x = 100, beyond the outer edge, so nothing is left; the
    // clip rectangle of that row is not compared.
    const struct
    {
        const char* what;
        Vector2 innerPosition;
        bool culled;
        Vector4f clip;
    } cases[] = {
        {"overlapping", {30.0f, 20.0f}, false, {-20.0f, -30.0f, 70.0f, 80.0f}},
        {"disjoint", {150.0f, 0.0f}, true, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        Radir::GameObject& canvas = NewCanvas();
        RectClipMask* outer = NewRectMask(canvas, {0.0f, 0.0f});
        RectClipMask* inner = NewRectMask(ObjectOfMask(outer), c.innerPosition);
        Image* graphic = NewAt(ObjectOfMask(inner), {0.0f, 0.0f});
        Update();
        UI::CanvasRenderer* renderer = NativeRenderer(graphic);
        EXPECT_EQ(renderer->GetCull(), c.culled) << c.what;
        // With an empty intersection the renderer is culled and rectangle clipping is expected to
        // be off.
        EXPECT_EQ(renderer->GetRectClipping(), !c.culled) << c.what;
        if (!c.culled)
        {
            EXPECT_EQ(renderer->GetClipRect(), c.clip) << c.what;
        }
        DestroyRoot(canvas);
    }
}

// The cull state follows the clip rectangle only when the renderer reports that it moved, and the
// event fires on changes of state only.
TEST_F(RectClipping, CullingWaitsForTheRendererToMove)
{
    Radir::GameObject& canvas = NewCanvas();
    RectClipMask* mask = NewRectMask(canvas, {0.0f, 0.0f});
    Image* graphic = NewAt(ObjectOfMask(mask), {0.0f, 0.0f});
    const managed::Method* note = managed::ClassOf<PlainGraphic>()->FindMethod("NoteCull", 1, 0);
    // The listener has no target object; each call leaves an entry in the widget log, which the
    // end of the test reads.
    graphic->m_CullStateChanged->AddRuntimeListener(RadirEngine::Events::EventAction<bool>::Create(nullptr, note));
    Update();
    // Drawing ends the frame, after which the renderer no longer counts as moved. The first Cull
    // below depends on that.
    Draw();
    RadirEngine::Rect far;
    // The rectangle starts at 500 while the graphic reaches from -10 to 10, so they cannot
    // overlap.
    far.Construct(500.0f, 500.0f, 10.0f, 10.0f);
    graphic->Cull(far, true);
    EXPECT_FALSE(NativeRenderer(graphic)->GetCull()) << "not moved since the last frame";
    RectOf(ObjectOf(graphic))->set_anchoredPosition({1.0f, 0.0f});
    graphic->Cull(far, true);
    // The repeated call finds the graphic already culled, so the log must still hold a single
    // entry.
    graphic->Cull(far, true);
    EXPECT_TRUE(NativeRenderer(graphic)->GetCull());
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"cull:1"});
}

TEST_F(RectClipping, AGraphicRegistersOnceAndAMaskTurnedOffLetsItGo)
{
    Radir::GameObject& canvas = NewCanvas();
    RectClipMask* outer = NewRectMask(canvas, {0.0f, 0.0f});
    Image* graphic = NewAt(ObjectOfMask(outer), {0.0f, 0.0f});
    // Registering again with the same mask must not add a second entry to its targets.
    graphic->UpdateClipParent();
    graphic->UpdateClipParent();
    EXPECT_EQ(outer->m_ClipTargets->get_Count(), 1);
    Update();
    EXPECT_TRUE(NativeRenderer(graphic)->GetRectClipping());
    EXPECT_EQ(NativeRenderer(graphic)->GetClipRect(), Vector4f(-50.0f, -50.0f, 100.0f, 100.0f));

    // An inner mask enabled later takes the graphic over; the outer one lets it go.
    Radir::GameObject& innerObject = NewRect("Inner", &ObjectOfMask(outer), 40.0f, 40.0f);
    RectOf(innerObject)->set_anchoredPosition({0.0f, 0.0f});
    // Keeping the local placement leaves the graphic centred on its new parent.
    graphic->get_transform()->SetParent(RectOf(innerObject), false);
    RectClipMask* inner = Add<RectClipMask>(innerObject);
    // The hand-over happens as the component is added, before any update; the clip rectangle
    // follows with the update.
    EXPECT_EQ(outer->m_ClipTargets->get_Count(), 0);
    EXPECT_EQ(inner->m_ClipTargets->get_Count(), 1);
    Update();
    // The inner square of 40 lies wholly inside the outer one, so the intersection is the inner
    // square itself.
    EXPECT_EQ(NativeRenderer(graphic)->GetClipRect(), Vector4f(-20.0f, -20.0f, 40.0f, 40.0f));

    // A mask that is turned off lets its graphics go to the next one up, or to none.
    SetEnabled(inner, false);
    EXPECT_EQ(outer->m_ClipTargets->get_Count(), 1);
    Update();
    EXPECT_EQ(NativeRenderer(graphic)->GetClipRect(), Vector4f(-50.0f, -50.0f, 100.0f, 100.0f));
    SetEnabled(outer, false);
    // No update runs here: with no mask left to take the graphic, its clipping is switched off
    // immediately.
    EXPECT_FALSE(NativeRenderer(graphic)->GetRectClipping());
}
} // namespace

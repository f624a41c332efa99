/*
 * Tests how the GUI clip stack, style layout, clip texture and window list behave at their edges,
 * and how scripts reach them through internal calls. The clip tests work on display 0's state: a
 * pass is opened on its event, clips are pushed, and the stack rewrites the event's position into
 * local coordinates as it goes. The binding tests register the calls inside a replacement scope,
 * resolve them by name and call them through a cast pointer, with small arrays in place of managed
 * objects. Many refusals are checked both by the logged error and by the value that stayed as it
 * was.
 */
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIObjects.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/IMGUI/IMGUIBindingCalls.h"
#include "Runtime/IMGUI/Tests/IMGUITestSupport.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Texturing/Texture2D.h"

#include <cmath>
#include <functional>

namespace
{
class GUIClip : public IMGUITest
{
protected:
    // Returns a reference, so a position the stack rewrites during a push is seen by the next
    // Event() call.
    DisplayGUIState& State() { return GetDisplayGUIState(0); }
    GUIEvent& Event() { return State().GetEvent(); }
};

TEST_F(GUIClip, UnbalancedPushesAndPopsAreReportedAndLeaveTheStackUsable)
{
    GUIClipStack& clip = State().clipStack;
    Event().type = kGUIMouseDown;
    clip.BeginPass(Event());
    clip.Push(Event(), Rectf(0, 0, 100, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    // Two entries are left open on purpose: EndPass reports the imbalance once, not once for each
    // entry.
    clip.Push(Event(), Rectf(0, 0, 50, 50), Vector2f(0, 0), Vector2f(0, 0), false);
    clip.EndPass(Event());
    EXPECT_EQ(
        CountLogged("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)"), 1);

    // The new pass begins after one that ended two entries too deep. The count of 1 below shows
    // that none of those leftovers survive.
    clip.BeginPass(Event());
    // Only the top-level entry is there to pop, so the call is reported and removes nothing.
    clip.Pop(Event());
    EXPECT_EQ(CountLogged("Invalid GUIClip stack popping"), 1);
    EXPECT_EQ(clip.GetCount(), 1u) << "the top-level entry stays";
}

TEST_F(GUIClip, AChildStartingLeftOfItsParentMovesTheCutIntoItsScrollOffset)
{
    GUIClipStack& clip = State().clipStack;
    Event().type = kGUIMouseDown;
    // Set before the pass begins, because the pushes turn this screen position into the local one:
    // the parent makes it (30, 10), the child (50, 0).
    Event().position = Vector2f(130, 60);
    clip.BeginPass(Event());
    clip.Push(Event(), Rectf(100, 50, 200, 100), Vector2f(0, 0), Vector2f(0, 0), false);
    // The child spans screen x 80 to 140. The parent starts at 100, so the visible part is 100 to
    // 140, 40 wide, and the 20 cut off on the left become a scroll offset of -20. Physical x plus
    // scroll offset still gives the child's real left edge, 80.
    clip.Push(Event(), Rectf(-20, 10, 60, 30), Vector2f(0, 0), Vector2f(0, 0), false);
    const GUIClipEntry& child = clip.GetTop();
    EXPECT_EQ(child.physical.x, 100.0f);
    EXPECT_EQ(child.physical.width, 40.0f);
    EXPECT_EQ(child.scrollOffset.x, -20.0f);
    EXPECT_EQ(Event().position.x, 50.0f) << "local coordinates unchanged: 130 - 100 + 20";
    EXPECT_EQ(Event().position.y, 0.0f);

    // The child's origin is screen x 80, so this clip would start at 580, far beyond the visible
    // edge at 140. Right edge minus left edge would be negative; the width must come out as 0, and
    // an empty clip can't hold the mouse.
    clip.Push(Event(), Rectf(500, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
    EXPECT_EQ(clip.GetTop().physical.width, 0.0f) << "wholly outside: empty, never negative";
    EXPECT_FALSE(clip.IsMouseInside());
}

TEST_F(GUIClip, ASingularMatrixIsRefusedAndTheOldOneKept)
{
    GUIClipStack& clip = State().clipStack;
    clip.BeginPass(Event());
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 1));
    clip.SetMatrix(Event(), scale);
    Matrix4x4f flat;
    // A zero scale on one axis makes the determinant 0, so the matrix has no inverse.
    flat.SetScale(Vector3f(1, 1, 0));
    clip.SetMatrix(Event(), flat);
    EXPECT_EQ(CountLogged("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did "
                          "you scale by 0 on Z-axis?"),
        1);
    // The refused matrix has 1 in this element and the earlier one 2, so the value tells which of
    // them is in force.
    EXPECT_EQ(clip.GetMatrix().Get(0, 0), 2.0f);
}

TEST_F(GUIClip, TheClipTextureMatrixPutsTheRectangleOnTheInnerPixels)
{
    // The texture is 16 texels wide with a border of one, so the rectangle has to map to 1/16
    // through 15/16, not to 0 through 1. Here x 10 gives 0.0625, x 110 gives 0.9375 and the
    // middle, x 60, gives 0.5; a point outside the rectangle falls on the border.
    const Matrix4x4f m = MakeGUIClipTextureMatrix(Rectf(10, 20, 100, 50));
    const Vector3f corner = m.MultiplyPoint3(Vector3f(10, 20, 0));
    const Vector3f far = m.MultiplyPoint3(Vector3f(110, 70, 0));
    EXPECT_FLOAT_EQ(corner.x, 0.0625f);
    EXPECT_FLOAT_EQ(corner.y, 0.0625f);
    EXPECT_FLOAT_EQ(far.x, 0.9375f);
    EXPECT_FLOAT_EQ(far.y, 0.9375f);
    EXPECT_FLOAT_EQ(corner.z, 1.0f);
}

TEST(GUIStyleLayout, SnappingRoundsTheEdgesAndDerivesTheSize)
{
    GUIStyle style;
    struct Case
    {
        float x, width, x0, drawnWidth;
    };
    // Both edges are rounded and the width is their difference. 10.4 + 20 = 30.4 gives edges 10
    // and 30; 10.5 gives 11 and 31, halves going up; 10.4 + 20.2 = 30.6 gives 10 and 31, so 21
    // wide, where rounding the width by itself would give 20.
    for (const Case& c :
        {Case {10.4f, 20.0f, 10.0f, 20.0f}, Case {10.5f, 20.0f, 11.0f, 20.0f}, Case {10.4f, 20.2f, 10.0f, 21.0f}})
    {
        const Rectf r = SnapStyleRect(style, Rectf(c.x, 0, c.width, 10));
        EXPECT_EQ(r.x, c.x0) << c.x;
        EXPECT_EQ(r.width, c.drawnWidth) << c.x << " " << c.width;
    }
    // A fixed width wins over the rectangle's own width of 10.
    style.fixedWidth = 64;
    EXPECT_EQ(SnapStyleRect(style, Rectf(0, 0, 10, 10)).width, 64.0f);
}

TEST(GUIStyleLayout, AnImageLeftOfARowShrinksToTheRowHeight)
{
    GUIStyle style;
    style.imagePosition = 0;
    // The 64 x 64 image is scaled by 20 / 64 to fit the row's height and keeps its proportions, so
    // its width becomes 20 as well.
    const GUIContentPlacement placed = PlaceStyleContent(style, Rectf(0, 0, 200, 20), 64, 64, 0, 0, true);
    EXPECT_EQ(placed.imageRect.width, 20.0f);
    EXPECT_EQ(placed.imageRect.height, 20.0f);
    style.alignment = 4;
    // The 20 wide image leaves 180 of the 200 free, and half of that is 90.
    const GUIContentPlacement centred = PlaceStyleContent(style, Rectf(0, 0, 200, 20), 64, 64, 0, 0, true);
    EXPECT_EQ(centred.imageRect.x, 90.0f) << "middle centre";
    // An alignment of 9 is taken without failing and puts the image at the left edge.
    style.alignment = 9;
    EXPECT_EQ(PlaceStyleContent(style, Rectf(0, 0, 200, 20), 64, 64, 0, 0, true).imageRect.x, 0.0f);
}

// Each state of the style gets a background of its own; a state counts only while its texture lives.
class GUIStyleStates : public IMGUITest
{
protected:
    void SetUp() override
    {
        IMGUITest::SetUp();
        for (int i = 0; i < GUIStyle::kStateCount; ++i)
        {
            m_Textures[i] = static_cast<Texture2D*>(
                Object::CreateByClassID(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
            m_Textures[i]->InitTexture(4, 4, kTexFormatRGBA32, 0, 1, 1, nullptr);
            // The style holds the texture's instance ID, not a pointer, so destroying the texture
            // is enough to make the state stop counting.
            m_Style.states[i].background.SetInstanceID(m_Textures[i]->GetInstanceID());
        }
    }
    void TearDown() override
    {
        // A test that destroys a texture itself has to null its slot, or this loop would destroy
        // it a second time.
        for (Texture2D*& texture : m_Textures)
            if (texture != nullptr)
                DestroyObjectNow(texture);
        IMGUITest::TearDown();
    }
    int Selected(bool hover, bool active, bool on, bool focus, bool enabled = true)
    {
        // Subtracting the array's start turns the chosen state into its index. This works only
        // because SelectStyleState returns a reference to an element of m_Style.states.
        return int(&SelectStyleState(m_Style, hover, active, on, focus, enabled) - m_Style.states);
    }

    GUIStyle m_Style;
    Texture2D* m_Textures[GUIStyle::kStateCount] = {};
};

TEST_F(GUIStyleStates, ActiveBeatsFocusBeatsHoverAndDisabledDrawsTheNormalLookAtHalfAlpha)
{
    // The order must match that of the style's states array, as Selected returns plain indexes.
    // Each "on" state lies four after its plain one: kHover is 1, kOnHover 5.
    enum
    {
        kNormal,
        kHover,
        kActive,
        kFocused,
        kOnNormal,
        kOnHover,
        kOnActive,
        kOnFocused
    };
    EXPECT_EQ(Selected(true, false, false, false), kHover);
    EXPECT_EQ(Selected(true, false, false, true), kFocused);
    EXPECT_EQ(Selected(true, true, false, true), kActive);
    EXPECT_EQ(Selected(false, true, false, false), kNormal) << "active shows only under the mouse";
    EXPECT_EQ(Selected(true, true, true, true), kOnActive);
    // Disabled drops hover, active and focus, but not on: the next line still gets the "on" look.
    EXPECT_EQ(Selected(true, true, false, true, false), kNormal);
    EXPECT_EQ(Selected(true, true, true, true, false), kOnNormal);

    // With the active background gone, the choice moves to focus, the next in rank, although hover
    // is set too.
    DestroyObjectNow(m_Textures[kActive]);
    m_Textures[kActive] = nullptr;
    EXPECT_EQ(Selected(true, true, false, true), kFocused) << "a state whose background has gone is never chosen";

    DisplayGUIState& state = GetDisplayGUIState(0);
    state.pass.color = ColorRGBAf(1, 1, 1, 0.8f);
    EXPECT_FLOAT_EQ(GetGUIBackgroundTint(state).a, 0.8f);
    // Disabling halves the alpha of both tints: 0.8 becomes 0.4.
    state.pass.enabled = 0;
    EXPECT_FLOAT_EQ(GetGUIBackgroundTint(state).a, 0.4f);
    EXPECT_FLOAT_EQ(GetGUIContentTint(state).a, 0.4f);
}

TEST_F(GUIClip, EveryInternalCallRegistersByItsExactName)
{
    // The registry is shared by the process and earlier tests may have registered the same names,
    // so the growth is only bounded from above.
    const size_t before = managed::InternalCalls::GetCount();
    {
        // The scope ends with this block, while the registrations outlast it: the names are
        // resolved afterwards.
        managed::InternalCalls::ReplacementScope replacing;
        RegisterIMGUIBindingCalls();
    }
    EXPECT_LE(managed::InternalCalls::GetCount() - before, 102u);
    for (const char* name :
        {"RadirEngine.GUIClip::Pop", "RadirEngine.Event::PopEvent", "RadirEngine.GUIStyle::GetRectOffsetPtr",
            "RadirEngine.GUIUtility::set_mouseUsed", "RadirEngine.GUI::INTERNAL_CALL_DoWindow",
            "RadirEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
            "RadirEngine.GUISettings::Internal_GetCursorFlashSpeed",
            "RadirEngine.GUIStyleState::INTERNAL_set_textColor"})
        EXPECT_NE(managed::InternalCalls::Resolve(name), nullptr) << name;
}

TEST_F(GUIClip, PopEventOnAnEmptyQueueLeavesTheTargetAndAnswersFalse)
{
    using PopEvent = bool (*)(ScriptingObjectPtr);
    {
        managed::InternalCalls::ReplacementScope replacing;
        RegisterIMGUIBindingCalls();
    }
    auto pop = reinterpret_cast<PopEvent>(managed::InternalCalls::Resolve("RadirEngine.Event::PopEvent"));
    ASSERT_NE(pop, nullptr);
    GUIEvent record(0);
    record.type = kGUIKeyDown;
    // Imitates a managed object: the binding finds the native record in the third pointer slot.
    // The array and the record must both outlive the call.
    void* managedEvent[3] = {nullptr, nullptr, &record};
    // The record was marked as a key press beforehand, so any write to it by the failed pop would
    // show.
    EXPECT_FALSE(pop(reinterpret_cast<ScriptingObjectPtr>(managedEvent)));
    EXPECT_EQ(record.type, kGUIKeyDown);

    using GetStatePtr = void* (*)(ScriptingObjectPtr, int32_t);
    auto statePtr
        = reinterpret_cast<GetStatePtr>(managed::InternalCalls::Resolve("RadirEngine.GUIStyle::GetStyleStatePtr"));
    GUIStyle style;
    void* managedStyle[3] = {nullptr, nullptr, &style};
    // The call hands out a pointer into the style itself, not to a copy.
    EXPECT_EQ(statePtr(reinterpret_cast<ScriptingObjectPtr>(managedStyle), 2), &style.states[2]);
    EXPECT_EQ(statePtr(reinterpret_cast<ScriptingObjectPtr>(managedStyle), 8), nullptr) << "refused, not followed";
    EXPECT_EQ(CountLogged("GUIStyle: style state index must lie in 0-7"), 1);
    // A wrapper whose native record is gone, and a style pointer that is null, raise the
    // null-reference error naming "GetRef".
    auto raisedMessage = [](const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const managed::ThrownException& thrown)
        {
            // Builds "class: message". The temporary UTF-8 string lives until the end of the
            // return expression, so its c_str() is still valid while it is appended.
            const ScriptingExceptionPtr exception = thrown.GetException();
            return std::string(ScriptingClassGetName(ScriptingObjectGetClass(exception))) + ": "
                + ScriptingStringToUTF8(exception->message).c_str();
        }
        // Reached only when the call returns normally, so an error that was not raised shows up as
        // a readable mismatch.
        return std::string("<nothing raised>");
    };
    void* deadStyle[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(raisedMessage([&] { statePtr(reinterpret_cast<ScriptingObjectPtr>(deadStyle), 0); }),
        "NullReferenceException: GetRef");
    using GetLineHeight = float (*)(GUIStyle*);
    auto lineHeight = reinterpret_cast<GetLineHeight>(
        managed::InternalCalls::Resolve("RadirEngine.GUIStyle::Internal_GetLineHeight"));
    ASSERT_NE(lineHeight, nullptr);
    EXPECT_EQ(raisedMessage([&] { lineHeight(nullptr); }), "NullReferenceException: GetRef");
}
} // namespace

namespace
{
TEST(GUIClipTexture, IsSixteenSquareAlphaWithAZeroBorder)
{
    Texture2D* texture = GetGUIClipTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 16);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(std::string(texture->GetName()), "RadirGUIClip");
    EXPECT_EQ(GetGUIClipTexture(), texture) << "made once";
    // Row 0 and columns 0 and 15 are zero, and the inner texels start at 1 and end at 14. That
    // fits the clip matrix, which maps a rectangle's edges to 1/16 and 15/16.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(GUIClipTexel(i, 0), 0);
        EXPECT_EQ(GUIClipTexel(0, i), 0);
        EXPECT_EQ(GUIClipTexel(15, i), 0);
    }
    EXPECT_EQ(GUIClipTexel(1, 1), 255);
    EXPECT_EQ(GUIClipTexel(14, 14), 255);
}
} // namespace

namespace
{
class GUIIndexChecks : public IMGUITest
{
protected:
    void SetUp() override
    {
        IMGUITest::SetUp();
        // SetUp runs before each test, so the same names are registered repeatedly; the scope is
        // open for each of those rounds.
        managed::InternalCalls::ReplacementScope replacing;
        RegisterIMGUIBindingCalls();
    }
    // F has to match the signature of the registered function exactly, since the cast checks
    // nothing.
    template<class F> static F Call(const char* name)
    {
        return reinterpret_cast<F>(managed::InternalCalls::Resolve(name));
    }
};

// Indexes from scripts and events are refused with an error and change nothing.
TEST_F(GUIIndexChecks, OutOfRangeIndexesAreRefused)
{
    GUIStyle style;
    void* managedStyle[3] = {nullptr, nullptr, &style};
    auto offset = Call<void* (*)(ScriptingObjectPtr, int32_t)>("RadirEngine.GUIStyle::GetRectOffsetPtr");
    EXPECT_EQ(offset(reinterpret_cast<ScriptingObjectPtr>(managedStyle), 2), &style.padding);
    EXPECT_EQ(offset(reinterpret_cast<ScriptingObjectPtr>(managedStyle), 4), nullptr);
    EXPECT_EQ(offset(reinterpret_cast<ScriptingObjectPtr>(managedStyle), -1), nullptr);
    EXPECT_EQ(CountLogged("GUIStyle: rect offset index must lie in 0-3"), 2);

    GUIEvent record(3);
    void* managedEvent[3] = {nullptr, nullptr, &record};
    auto setDisplay = Call<void (*)(ScriptingObjectPtr, int32_t)>("RadirEngine.Event::set_displayIndex");
    // 8 is one past the last display: the record keeps the 3 it was built with, and the 7 that
    // follows is accepted.
    setDisplay(reinterpret_cast<ScriptingObjectPtr>(managedEvent), 8);
    EXPECT_EQ(record.displayIndex, 3);
    setDisplay(reinterpret_cast<ScriptingObjectPtr>(managedEvent), 7);
    EXPECT_EQ(record.displayIndex, 7);
    EXPECT_EQ(CountLogged("GUI Error: an event's display index must lie in 0-7"), 1);

    int pushed = 0;
    // Cycles through displays 0 to 7 until a push is refused; the limit of 200 ends the loop even
    // if none is. The last accepted push is number 127, counted from 0, hence display 7.
    while (pushed < 200 && PushCurrentGUIDisplay(pushed % 8))
        ++pushed;
    EXPECT_EQ(pushed, 128) << "the display stack holds 128";
    EXPECT_EQ(GetCurrentGUIDisplay(), 127 % 8);
    // One pop for each accepted push; the refused one left nothing behind.
    for (int i = 0; i < pushed; ++i)
        PopCurrentGUIDisplay();
    EXPECT_FALSE(PushCurrentGUIDisplay(8));
    EXPECT_EQ(GetCurrentGUIDisplay(), 0);
}
} // namespace

namespace
{
TEST_F(GUIIndexChecks, NullContentWarnsAndAWindowInsideAWindowIsRefused)
{
    GUIStyle style;
    DisplayGUIState& state = GetDisplayGUIState(0);
    state.GetEvent().type = kGUIRepaint;
    auto label = Call<void (*)(const Rectf*, ScriptingObjectPtr, GUIStyle*)>("RadirEngine.GUI::INTERNAL_CALL_DoLabel");
    const Rectf rect(0, 0, 10, 10);
    label(&rect, nullptr, &style);
    EXPECT_EQ(CountLogged("GUIContent is null. Use GUIContent.none."), 1);

    GUIContentData title;
    title.text = UTF16String("Tools");
    GUIWindowList::DeclareWindow(state, 1, Rectf(0, 0, 50, 50), nullptr, &title, nullptr, nullptr, false);
    ASSERT_NE(state.windows, nullptr);
    // Clears the caller's title, so the five letters of "Tools" found below can only come from the
    // window's own copy.
    title = GUIContentData {};
    EXPECT_EQ(state.windows->FindWindow(1)->title.text.GetLength(), 5) << "the window keeps a copy of its title";
    // Puts the list in the state it has while window 1's function runs. A declaration made now is
    // refused: it returns an empty rectangle and adds no window.
    state.windows->currentWindow = state.windows->FindWindow(1);
    const Rectf inner
        = GUIWindowList::DeclareWindow(state, 2, Rectf(5, 5, 20, 20), nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_EQ(inner.width, 0.0f);
    EXPECT_EQ(state.windows->GetCount(), 1);
    EXPECT_EQ(CountLogged("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in "
                          "a OnGUI code path."),
        1);
    state.windows->currentWindow = nullptr;
    DeleteGUIObject(state.windows);
    // The state belongs to the display, not to this test, so the pointer is cleared to keep it
    // from dangling.
    state.windows = nullptr;
}
} // namespace

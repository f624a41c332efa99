/*
 * Runs native GUI passes on fake behaviours, mostly through the player loop's input and repaint
 * hooks and sometimes straight through the registry. The fixture swaps the behaviour calls for the
 * fakes' own, so a pass notes the behaviour's name and event type in a log and runs the test's
 * body. Events go through the global queue; queue and log both outlive a test, so SetUp clears
 * them. The tests then read the log, the control ids, the focus record and the window list of
 * display 0.
 */
#include "Runtime/IMGUI/BehaviourControlIds.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/IMGUI/OnGUIRegistry.h"
#include "Runtime/IMGUI/Tests/FakeGUIBehaviour.h"
#include "Runtime/IMGUI/Tests/IMGUITestSupport.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoopHooks.h"

#include <functional>

namespace
{
// A reference to the fakes' own log, not a copy, so clearing it here empties what they append to.
std::vector<std::string>& gRuns = FakeGUIBehaviour::Runs();

class OnGUIPass : public IMGUITest
{
protected:
    void SetUp() override
    {
        IMGUITest::SetUp();
        // Taken after the base has created the module, so the calls in force at that point are the
        // ones put back.
        m_Saved = GetOnGUIBehaviourCalls();
        SetOnGUIBehaviourCalls(FakeGUIBehaviour::Calls());
        gRuns.clear();
        GetGUIEventManager().Clear();
    }
    void TearDown() override
    {
        GetGUIEventManager().Clear();
        // Put back before the base destroys the module, so the fakes play no part in its shutdown.
        SetOnGUIBehaviourCalls(m_Saved);
        IMGUITest::TearDown();
    }
    void Add(FakeGUIBehaviour& behaviour) { GetIIMGUI()->RegisterOnGUIBehaviour(behaviour.node); }

    // One frame as the player loop runs it: the input step, then the repaint of display 0.
    static void Frame()
    {
        GetPlayerLoopHooks().GUIInputEvents();
        GetPlayerLoopHooks().GUIRenderDisplay(0);
    }
    static void Queue(int type, float x, float y, uint16_t character = 0, int modifiers = 0)
    {
        GUIEvent event(0);
        event.type = type;
        event.position = Vector2f(x, y);
        event.character = character;
        event.modifiers = modifiers;
        GetGUIEventManager().QueueEvent(event);
    }

    OnGUIBehaviourCalls m_Saved;
};

TEST_F(OnGUIPass, TwoButtonsOfOneHintKeepDistinctIdsAndClickOnlyWhenReleasedInside)
{
    FakeGUIBehaviour panel("panel");
    GUIStyle style;
    std::vector<int> ids;
    int clicks = 0;
    panel.body = [&](DisplayGUIState& state)
    {
        for (float y : {0.0f, 40.0f})
        {
            if (DoGUIButton(state, Rectf(0.0f, y, 100.0f, 30.0f), GUIContentData {}, style))
                ++clicks;
        }
        // Both passes of a frame append here, so one frame adds the two layout ids and then the
        // two repaint ids.
        for (size_t i = 0; i < state.currentIds->GetEntryCount(); ++i)
            ids.push_back(state.currentIds->GetEntry(i).id);
    };
    Add(panel);
    Frame();
    ASSERT_EQ(ids.size(), 4u) << "layout and repaint";
    EXPECT_NE(ids[0], ids[1]);
    const std::vector<int> first(ids.begin(), ids.begin() + 2);
    ids.clear();
    Frame();
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 2), first) << "stable across frames";

    Queue(kGUIMouseDown, 10.0f, 45.0f);
    // Dispatched by hand on a copy, so that hotControl can be read between press and release. The
    // point (10, 45) lies in the second button, which spans y 40 to 70, hence first[1]. The queued
    // original is cleared afterwards, or the next frame would press again.
    GUIEvent down = GetGUIEventManager().GetEvent(0);
    GetOnGUIRegistry()->DispatchEvent(down, true);
    EXPECT_EQ(down.type, kGUIUsed);
    EXPECT_EQ(GetSharedGUIState().hotControl, first[1]);
    GetGUIEventManager().Clear();

    Queue(kGUIMouseUp, 10.0f, 200.0f);
    Frame();
    EXPECT_EQ(clicks, 0) << "released outside";
    EXPECT_EQ(GetSharedGUIState().hotControl, 0);
    EXPECT_EQ(GetGUIEventManager().GetEventCount(), 0) << "the used mouse-up leaves the queue";

    // Both points lie in the first button, y 0 to 30, and one input step handles press and release
    // together.
    Queue(kGUIMouseDown, 10.0f, 5.0f);
    Queue(kGUIMouseUp, 12.0f, 6.0f);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(OnGUIPass, RepaintRunsLayoutThenRepaintAfterTheBehavioursWithoutLayout)
{
    FakeGUIBehaviour a("a"), direct1("d1", false), b("b"), direct2("d2", false);
    for (FakeGUIBehaviour* behaviour : {&a, &direct1, &b, &direct2})
        Add(*behaviour);
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    // The two without layout run once, in the order added. The others get layout (8) in that order
    // and then repaint (7) in reverse.
    EXPECT_EQ(gRuns, (std::vector<std::string> {"d1 7 direct", "d2 7 direct", "a 8", "b 8", "b 7", "a 7"}))
        << "repaint draws back to front: the last layer of equal depth first";
}

TEST_F(OnGUIPass, MouseMovesStayQueuedAndAreNeverDispatched)
{
    FakeGUIBehaviour a("a");
    Add(a);
    Queue(kGUIMouseMove, 5.0f, 5.0f);
    GetPlayerLoopHooks().GUIInputEvents();
    EXPECT_TRUE(gRuns.empty());
    EXPECT_EQ(GetGUIEventManager().GetEventCount(), 1);
}

TEST_F(OnGUIPass, AnEventOfAnInvalidDisplayIsDroppedWithAnError)
{
    FakeGUIBehaviour a("a");
    Add(a);
    GUIEvent event(9);
    event.type = kGUIMouseDown;
    GetOnGUIRegistry()->DispatchEvent(event, true);
    EXPECT_TRUE(gRuns.empty());
    EXPECT_EQ(event.type, kGUIMouseDown);
    EXPECT_EQ(CountLogged("GUI Error: event of display 9 dropped (displays 0-7)"), 1);
    // Display 8 is the first number past the valid range 0 to 7.
    GetOnGUIRegistry()->RepaintDisplay(8);
    EXPECT_TRUE(gRuns.empty());
}

TEST_F(OnGUIPass, TabFromTheLastFocusableControlWrapsToTheFirstBehaviour)
{
    FakeGUIBehaviour first("first"), second("second");
    std::vector<int> firstIds, secondIds;
    first.body = [&](DisplayGUIState& s) { firstIds = {s.GetControlID(7, 1), s.GetControlID(7, 2)}; };
    second.body = [&](DisplayGUIState& s) { secondIds = {s.GetControlID(7, 1)}; };
    Add(first);
    Add(second);
    // A frame has to run first, since the ids are known only once the bodies have run.
    Frame();
    // Focus starts on the last focusable control, so Tab, character 9, finds nothing after it and
    // wraps.
    GetOnGUIRegistry()->focusRecord[0].keyboardControl = secondIds[0];
    Queue(kGUIKeyDown, 0.0f, 0.0f, 9);
    GetPlayerLoopHooks().GUIInputEvents();
    EXPECT_EQ(GetOnGUIRegistry()->focusRecord[0].keyboardControl, firstIds[0]) << "focus type 2 is not focusable";

    // Character 25 with modifier 1 is shift-tab. Focus is on the first behaviour's first control,
    // so going back wraps to the second behaviour.
    Queue(kGUIKeyDown, 0.0f, 0.0f, 25, 1);
    GetGUIEventManager().RemoveEvent(0);
    GetPlayerLoopHooks().GUIInputEvents();
    EXPECT_EQ(GetOnGUIRegistry()->focusRecord[0].keyboardControl, secondIds[0]) << "shift-tab wraps backwards";
}

TEST_F(OnGUIPass, WindowsComeToTheFrontWhenDeclaredOrClickedAndGoWhenUndeclared)
{
    FakeGUIBehaviour back("back"), front("front");
    Rectf first(0, 0, 50, 50);
    back.body = [&](DisplayGUIState& s)
    {
        // The returned rectangle is stored and becomes the one declared in the next pass.
        first = GUIWindowList::DeclareWindow(s, 1, first, nullptr, nullptr, nullptr, nullptr, false);
        GUIWindowList::DeclareWindow(s, 2, Rectf(20, 20, 50, 50), nullptr, nullptr, nullptr, nullptr, false);
    };
    Add(back);
    Add(front);
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    GUIWindowList* windows = GetOnGUIRegistry()->focusRecord[0].windows;
    ASSERT_NE(windows, nullptr);
    ASSERT_EQ(windows->GetCount(), 2);
    EXPECT_EQ(windows->GetWindow(0).id, 2) << "the later window comes to the front";

    // Window 2 starts at (20, 20), so (5, 5) hits window 1 alone.
    Queue(kGUIMouseDown, 5.0f, 5.0f);
    GetPlayerLoopHooks().GUIInputEvents();
    EXPECT_EQ(windows->GetWindow(0).id, 1) << "a click raises the window under it";
    EXPECT_EQ(windows->focusedWindow, 1);

    windows->MoveWindow(1, Rectf(100, 100, 50, 50));
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    EXPECT_EQ(windows->GetWindowRect(1).x, 100.0f) << "a move by id wins over the declared rectangle";
    first = Rectf(30, 30, 50, 50);
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    EXPECT_EQ(windows->GetWindowRect(1).x, 30.0f) << "once";

    back.body = [&](DisplayGUIState& s)
    { GUIWindowList::DeclareWindow(s, 2, Rectf(20, 20, 50, 50), nullptr, nullptr, nullptr, nullptr, false); };
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    EXPECT_EQ(windows->GetCount(), 1) << "an undeclared window is removed";
    EXPECT_EQ(windows->focusedWindow, -1);
}

TEST_F(OnGUIPass, ABehaviourLeavingTheListDuringItsOwnPassDoesNotBreakTheWalk)
{
    FakeGUIBehaviour a("a", false), b("b", false), c("c", false);
    // The node unlinks itself while the walk stands on it; b and c must still run, and the count
    // falls from three to two.
    a.body = [&](DisplayGUIState&) { a.node.RemoveFromList(); };
    for (FakeGUIBehaviour* behaviour : {&a, &b, &c})
        Add(*behaviour);
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    EXPECT_EQ(gRuns, (std::vector<std::string> {"a 7 direct", "b 7 direct", "c 7 direct"}));
    EXPECT_EQ(GetOnGUIRegistry()->GetBehaviourCount(), 2u);
}
} // namespace

#include "Platform/ScriptingRuntime/Exception.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIWindowList.h"
#include "Runtime/IMGUI/OnGUIRegistry.h"
#include "Runtime/IMGUI/Tests/IMGUITestSupport.h"
#include "Runtime/IMGUI/Tests/OnGUITestScripts.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"

// Script behaviours with OnGUI on real player-loop frames: the module created after the driver
// (which clears the loop's hooks), so its input and repaint hooks are the installed ones.
namespace
{
using IMGUITests::GUIProbe;
using IMGUITests::ScriptLog;
using Log = std::vector<std::string>;

// PlayerFrameDriver is a base class, so it is complete before SetUp creates the module and its
// hooks.
class OnGUIScripts : public PlayerFrameDriver, public IMGUITest
{
protected:
    void SetUp() override
    {
        IMGUITest::SetUp();
        ScriptLog().clear();
        GUIProbe::s_Body = nullptr;
        GetGUIEventManager().Clear();
    }
    void TearDown() override
    {
        // The bodies refer to locals of the finished test, so they are dropped before the module
        // is destroyed.
        GUIProbe::s_Body = nullptr;
        IMGUITests::GUIStandIn::s_WindowBody = nullptr;
        IMGUITest::TearDown();
    }

    // Finds the script class by name and adds it through the engine's AddComponent, whose error
    // text is shown if no behaviour results.
    MonoBehaviour& AddProbe(Radir::GameObject& gameObject)
    {
        CoreString error;
        auto* behaviour = static_cast<MonoBehaviour*>(
            AddComponent(gameObject, MonoBehaviour::kClassID, ScriptingClassFromName("", "", "GUIProbe"), &error));
        EXPECT_NE(behaviour, nullptr) << error.c_str();
        return *behaviour;
    }
    // The frame's input step and, as the rendering step does for the main display, its repaint.
    void GUIFrame()
    {
        Frame();
        GetPlayerLoopHooks().GUIRenderDisplay(0);
    }
    static Log TakeLog()
    {
        // Swapping hands over the entries and leaves the shared log empty, so the next check
        // starts fresh.
        Log log;
        log.swap(ScriptLog());
        return log;
    }
};

TEST_F(OnGUIScripts, APublishedModuleRunsOnGUIForLayoutThenRepaintWithoutTheStrippedLine)
{
    Radir::GameObject& hud = NewObject("hud");
    testing::internal::CaptureStdout();
    AddProbe(hud);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("IMGUI module is stripped"), std::string::npos);
    EXPECT_EQ(GetOnGUIRegistry()->GetBehaviourCount(), 1u);

    std::vector<int> types;
    GUIProbe::s_Body = [&](GUIProbe&) { types.push_back(GetCurrentGUIState().GetEvent().type); };
    TakeLog();
    // The repaint hook alone gives two passes, each bracketed by its own begin and end, so
    // guiDepth is back at 0.
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    EXPECT_EQ(types, (std::vector<int> {kGUILayout, kGUIRepaint}));
    EXPECT_EQ(TakeLog(), (Log {"BeginGUI 0 1", "OnGUI", "EndGUI 1", "BeginGUI 0 1", "OnGUI", "EndGUI 1"}));
    EXPECT_EQ(GetCurrentGUIState().guiDepth, 0);
}

TEST_F(OnGUIScripts, AButtonClicksOnceWhenPressedAndReleasedInsideOnRealFrames)
{
    Radir::GameObject& hud = NewObject("hud");
    AddProbe(hud);
    GUIStyle style;
    int clicks = 0;
    GUIProbe::s_Body = [&](GUIProbe&)
    {
        if (DoGUIButton(GetCurrentGUIState(), Rectf(10, 10, 100, 30), GUIContentData {}, style))
            ++clicks;
    };
    // A first frame without events runs the button's layout and repaint before it is pressed.
    GUIFrame();
    for (int type : {kGUIMouseDown, kGUIMouseUp})
    {
        GUIEvent event(0);
        event.type = type;
        // Inside the button, which spans x 10 to 110 and y 10 to 40.
        event.position = Vector2f(20, 20);
        GetGUIEventManager().QueueEvent(event);
    }
    GUIFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetSharedGUIState().hotControl, 0);
}

TEST_F(OnGUIScripts, AnExceptionEmptiesTheClipStackSilentlyAndIsLoggedUnlessItIsTheExitSignal)
{
    Radir::GameObject& hud = NewObject("hud");
    AddProbe(hud);
    bool exitSignal = false;
    GUIProbe::s_Body = [&](GUIProbe&)
    {
        DisplayGUIState& state = GetCurrentGUIState();
        // Pushed and not popped, so the pass ends with a clip that the engine has to take off
        // itself.
        state.clipStack.Push(state.GetEvent(), Rectf(0, 0, 10, 10), Vector2f(0, 0), Vector2f(0, 0), false);
        // EndGUIFromException returns true for this class, which marks it as the exit signal; for
        // the argument exception it returns false, and that one is logged.
        if (exitSignal)
            managed::Raise(managed::ClassOf<IMGUITests::ExitGUIStandIn>(), nullptr);
        managed::RaiseArgument("broken panel");
    };
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    const DisplayGUIState& state = GetDisplayGUIState(0);
    EXPECT_EQ(state.clipStack.GetCount(), 0u);
    EXPECT_EQ(state.guiDepth, 0);
    EXPECT_EQ(
        CountLogged("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)"), 0);
    const auto broken = std::count_if(Messages().begin(), Messages().end(),
        [](const std::string& m) { return m.find("broken panel") != std::string::npos; });
    EXPECT_EQ(broken, 2) << "layout and repaint each log it";

    Messages().clear();
    exitSignal = true;
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    // The streamed front() is evaluated only on failure, when the list has an entry.
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(state.guiDepth, 0);
}
// Two behaviours of depth 1 keep registration order: a repaint draws them back to front and
// paints the windows after the last one drawn; an input event reaches the windows before the
// first behaviour.
TEST_F(OnGUIScripts, WindowsPaintAfterTheLastLayerAndTakeInputBeforeTheFirst)
{
    AddProbe(NewObject("first"));
    AddProbe(NewObject("second"));
    std::vector<const BehaviourControlIds*> behaviours;
    Log order;
    GUIProbe::s_Body = [&](GUIProbe& probe)
    {
        DisplayGUIState& state = GetCurrentGUIState();
        // A behaviour is known by the address of its id list, numbered by first appearance. The
        // first pass is a layout in registration order, so the first address seen belongs to the
        // probe added first.
        auto found = std::find(behaviours.begin(), behaviours.end(), state.currentIds);
        if (found == behaviours.end())
            found = behaviours.insert(behaviours.end(), state.currentIds);
        const bool first = found == behaviours.begin();
        order.push_back(std::string(first ? "first " : "second ") + std::to_string(state.GetEvent().type));
        if (first)
            // Any managed object stands in for the window function: the script side's call runs it.
            GUIWindowList::DeclareWindow(state, 7, Rectf(300, 300, 50, 50),
                reinterpret_cast<ScriptingObjectPtr>(&probe), nullptr, nullptr, nullptr, false);
    };
    IMGUITests::GUIStandIn::s_WindowBody = [&](int32_t id)
    { order.push_back("window " + std::to_string(id) + " " + std::to_string(GetCurrentGUIState().GetEvent().type)); };
    GetPlayerLoopHooks().GUIRenderDisplay(0);
    EXPECT_EQ(order, (Log {"first 8", "second 8", "window 7 8", "second 7", "first 7", "window 7 7"}));

    order.clear();
    GUIEvent down(0);
    down.type = kGUIMouseDown;
    down.position = Vector2f(310, 310); // on the window
    GetGUIEventManager().QueueEvent(down);
    // The input step alone, so no repaint entries follow. Layout comes first, then the press,
    // which the window body leaves unused, so it goes on to both behaviours.
    Frame();
    EXPECT_EQ(order, (Log {"first 8", "second 8", "window 7 8", "window 7 0", "first 0", "second 0"}));
}
} // namespace

#include "Runtime/IMGUI/GUIEventTypes.h"
#include "Runtime/IMGUI/OnGUIRegistry.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/Tests/PlayerFrameDriver.h"
#include "ScriptApi/ImmediateGUI/Event.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayout.h"
#include "ScriptApi/ImmediateGUI/Tests/GUIPassTestSupport.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestScripts.h"

#include <vector>

// The layout under the native OnGUI pass on real player-loop frames: the driver first (it clears
// the loop's hooks), then the GUI module, whose repaint hook runs the layout event and the repaint.
namespace
{
using ImmediateGUITests::LayoutPanelProbe;
using RadirEngine::Rect;

class NativeLayoutPass : public PlayerFrameDriver, public GUIPassTest
{
protected:
    void SetUp() override
    {
        GUIPassTest::SetUp();
        GetGUIEventManager().Clear();
        CoreString error;
        Radir::GameObject& panel = NewObject("panel");
        EXPECT_NE(
            AddComponent(panel, MonoBehaviour::kClassID, ScriptingClassFromName("", "", "LayoutPanelProbe"), &error),
            nullptr)
            << error.c_str();
    }
    void TearDown() override
    {
        LayoutPanelProbe::s_Body = nullptr;
        GUIPassTest::TearDown();
    }
    static void RenderGUI() { GetPlayerLoopHooks().GUIRenderDisplay(0); }
};

TEST_F(NativeLayoutPass, AReplayWithOneCallMoreIsLoggedAndTheNextFrameLaysOutAgain)
{
    ASSERT_EQ(GetOnGUIRegistry()->GetBehaviourCount(), 1u);
    bool extraInRepaint = true;
    std::vector<Rect> repainted;
    LayoutPanelProbe::s_Body = [&]
    {
        const bool repaint = RadirEngine::Event::GetCurrent()->get_type() == kGUIRepaint;
        const Rect first = Fixed(40, 10);
        const Rect second = Fixed(60, 20);
        if (repaint)
            repainted = {first, second};
        if (repaint && extraInRepaint)
            Fixed(5, 5);
    };
    RenderGUI();
    EXPECT_TRUE(Logged("Getting control 2's position in a group with only 2 controls when doing event type 7"));
    EXPECT_EQ(State().guiDepth, 0);
    EXPECT_EQ(State().clipStack.GetCount(), 0u);

    Messages().clear();
    extraInRepaint = false;
    repainted.clear();
    RenderGUI();
    EXPECT_FALSE(Logged("Exception"));
    EXPECT_EQ(repainted, (std::vector<Rect> {{0, 0, 40, 10}, {0, 10, 60, 20}}));
}
} // namespace

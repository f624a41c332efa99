/*
 * Runs the layout functions inside simulated GUI passes and checks the groups, clips and
 * rectangles they leave. A body runs under event type 8 to lay out, 7 to repaint or 12 for an
 * already used event. Layout results are read from the group pointers or rectangles that the body
 * captures by reference. The window tests reach their code through the static WindowProbe::s_Body,
 * which CallWindowDelegate ends up invoking. Errors are caught as managed exceptions and compared
 * by class name or message.
 */
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/ImmediateGUI/Controls/GUI.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayout.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutCache.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutWindowHost.h"
#include "ScriptApi/ImmediateGUI/Layout/ScrollLayoutGroup.h"
#include "ScriptApi/ImmediateGUI/Tests/GUIPassTestSupport.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestScripts.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <vector>

using ImmediateGUITests::WindowProbe;
using RadirEngine::GUI;
using RadirEngine::GUIContent;
using RadirEngine::GUILayout;
using RadirEngine::GUILayoutUtility;
using RadirEngine::LayoutGroup;
using RadirEngine::LayoutOptionKind;
using RadirEngine::Rect;
using RadirEngine::ScrollLayoutGroup;

namespace
{
class LayoutFunctions : public GUIPassTest
{
protected:
    void TearDown() override
    {
        // The probe's body is a static holding a lambda that captures a test's locals by
        // reference, so it must not outlive that test.
        WindowProbe::s_Body = nullptr;
        GUIPassTest::TearDown();
    }
    // Reads whichever cache is current at the moment of the call, so the bodies call it while
    // their pass or window function is running.
    static LayoutGroup* Top() { return GUILayoutUtility::current->topLevel; }
    static ScriptStyle* None() { return ScriptStyle::NoStyle(); }
};

TEST_F(LayoutFunctions, AScrollAreaNarrowerThanItsContentNeedsABarAndAsksFor32Points)
{
    // No restore is needed, because SetUp puts the width back to 400 before the next test.
    ImmediateGUITests::g_ScreenWidth = 300;
    const struct
    {
        const char* name;
        RadirEngine::LayoutOptions* options;
        float measuredMinimum;
        float width;
    } cases[] = {
        {"no option: stretches to the screen", nullptr, 32, 300},
        {"a minimum width, which raises the unset maximum to it", Options({{LayoutOptionKind::MinWidth, 50}}), 50, 50},
    };
    for (const auto& c : cases)
    {
        // Both pointers are filled inside the body but examined after RunPass returns, once EndGUI
        // has completed the layout event.
        LayoutGroup* outermost = nullptr;
        ScrollLayoutGroup* area = nullptr;
        RunPass(8,
            [&]
            {
                outermost = Top();
                GUILayout::BeginScrollAreaWithStyles({0, 0}, false, false, None(), None(), None(), c.options);
                // The cast holds only between the begin and the end, while the scroll area's own
                // group is on top.
                area = static_cast<ScrollLayoutGroup*>(Top());
                Fixed(500, 10);
                GUILayout::EndScrollArea();
            });
        EXPECT_EQ(outermost->childMinWidth, c.measuredMinimum) << c.name;
        EXPECT_TRUE(area->needsHorizontalScrollbar) << c.name;
        // The client width follows the 500-point content in both cases, while the area itself is
        // 300 or 50 wide. That difference is why the bar is needed.
        EXPECT_EQ(area->clientWidth, 500) << c.name;
        EXPECT_EQ(area->rect.m_Width, c.width) << c.name;
    }
}

TEST_F(LayoutFunctions, AFixedAreaIsExactlyItsRectangleAndPlacesItsContentsFromItsOrigin)
{
    Rect area {};
    Rect clip {};
    Rect content {};
    const auto body = [&]
    {
        GUILayout::BeginFixedArea({10, 20, 200, 100});
        area = Top()->rect;
        // The clip has to be read before EndFixedArea, since the area's entry is on the stack only
        // until then.
        const GUIClipEntry& top = State().clipStack.GetTop();
        clip = {top.pushed.x, top.pushed.y, top.pushed.width, top.pushed.height};
        // The content is larger than the area in both directions, so an area that grew to fit
        // would fail the rectangle checks.
        content = Fixed(500, 300);
        GUILayout::EndFixedArea();
    };
    // The body runs twice and overwrites its captures, so the checks see the repaint's values and
    // not the layout event's placeholders.
    LayoutThenRepaint(body);
    EXPECT_EQ(area, (Rect {10, 20, 200, 100}));
    EXPECT_EQ(clip, (Rect {10, 20, 200, 100}));
    // Content coordinates are relative to the area: its first control is at 0, 0 although the area
    // is at 10, 20.
    EXPECT_EQ(content.m_XMin, 0);
    EXPECT_EQ(content.m_YMin, 0);
}

TEST_F(LayoutFunctions, ALabelWithAFixedWidthIsThatWideWhateverItsText)
{
    ScriptStyle* label = ImmediateGUITests::g_PassSkin->m_label;
    LayoutGroup* outermost = nullptr;
    RunPass(8,
        [&]
        {
            outermost = Top();
            GUILayout::LabelWithContent(GUIContent::SharedTempFromText(Text("a label a good deal longer than that")),
                label, Options({{LayoutOptionKind::FixedWidth, 120}}));
        });
    // A fatal check, because the next line indexes entry 0.
    ASSERT_EQ(outermost->EntryCount(), 1);
    EXPECT_EQ(outermost->EntryAt(0)->rect.m_Width, 120);
}

TEST_F(LayoutFunctions, AFixedAreaInAUsedEventLeavesBothStacksAsTheyWere)
{
    RunPass(12,
        [&]
        {
            // The counts are taken inside the pass and compared relatively, as the pass may
            // already have entries of its own on both stacks.
            const size_t clips = State().clipStack.GetCount();
            const int32_t groups = GUILayoutUtility::current->groupStack->get_Count();
            GUILayout::BeginFixedArea({10, 20, 200, 100});
            GUILayout::EndFixedArea();
            EXPECT_EQ(State().clipStack.GetCount(), clips);
            EXPECT_EQ(GUILayoutUtility::current->groupStack->get_Count(), groups);
            // With groups entries the last index is groups - 1, so this shows that topLevel and
            // the top of the stack agree again after the end call.
            EXPECT_EQ(Top(), GUILayoutUtility::current->groupStack->get_Item(groups - 1));
        });
}

TEST_F(LayoutFunctions, MismatchedBeginsAndEndsRaiseTheLayoutErrors)
{
    // The body closes a group it never opened. The exception crosses RunPass, which unwinds the
    // pass state before rethrowing, so the next passes can run on the same fixture.
    const auto closeTooMany = ScriptApiTests::CatchManaged([&] { RunPass(8, [] { GUILayout::EndVerticalGroup(); }); });
    EXPECT_EQ(closeTooMany.className, "System.InvalidOperationException");
    EXPECT_EQ(closeTooMany.message, "Stack empty.");

    bool extraGroup = false;
    const auto body = [&]
    {
        if (extraGroup)
        {
            GUILayout::BeginVerticalGroup(nullptr);
            GUILayout::EndVerticalGroup();
        }
        Fixed(10, 10);
    };
    RunPass(8, body);
    // Flipped between the passes: the layout recorded one 10 x 10 control, and the repaint then
    // asks for a group in its place. The lambda sees the change because it captures the flag by
    // reference.
    extraGroup = true;
    const auto extra = ScriptApiTests::CatchManaged([&] { RunPass(7, body); });
    EXPECT_EQ(extra.className, "System.ArgumentException");
}

// The window's function runs on the window's own outermost group: laid out in the layout event,
// replayed from its first entry in the repaint.
TEST_F(LayoutFunctions, ALayoutWindowsContentsGetTheirLayoutRectanglesInTheRepaint)
{
    std::vector<Rect> rects;
    LayoutGroup* windowGroup = nullptr;
    WindowProbe::s_Body = [&](int32_t)
    {
        windowGroup = Top();
        rects.push_back(Fixed(50, 10));
        rects.push_back(Fixed(30, 10));
    };
    for (int type : {8, 7})
    {
        // Without this the repaint's rectangles would follow the layout event's two placeholders
        // and the final comparison would see four entries.
        rects.clear();
        RunPass(type,
            [&]
            {
                // Each pass makes a new host, so the repaint can find the layout only through
                // something that outlives the host. The window id 9 is the same in both passes.
                auto* host = RadirEngine::LayoutWindowHost::Make(
                    WindowProbe::NewFunction(), {5, 5, 200, 100}, GUIContent::Blank(), nullptr, None());
                GUI::CallWindowDelegate(
                    host->AsWindowFunction(), 9, ImmediateGUITests::g_PassSkin, 1, 200, 100, None());
            });
    }
    EXPECT_TRUE(windowGroup->isWindow);
    EXPECT_EQ(windowGroup->windowId, 9);
    // The widest control is 50, so 200 cannot have come from the contents.
    EXPECT_EQ(windowGroup->rect.m_Width, 200) << "the forced size";
    // The controls are stacked: the second starts at y = 10, the height of the first.
    EXPECT_EQ(rects, (std::vector<Rect> {{0, 0, 50, 10}, {0, 10, 30, 10}}));
}

TEST_F(LayoutFunctions, AWindowFunctionThatThrowsStillGetsTheOwnersSkinBack)
{
    // A skin distinct from g_PassSkin, so the checks can tell which of the two is current.
    RadirEngine::GUISkin* windowSkin = managed::New<RadirEngine::GUISkin>();
    windowSkin->OnEnable();
    RadirEngine::GUISkin* during = nullptr;
    WindowProbe::s_Body = [&](int32_t)
    {
        // Recorded before the raise, since nothing after it in this body runs.
        during = GUI::GetSkin();
        managed::RaiseInvalidOperation("window failed");
    };
    RunPass(7,
        [&]
        {
            // Caught inside the pass body, so the skin can be checked while the pass is still
            // open. An escaping exception would leave through RunPass before the checks.
            const auto raised = ScriptApiTests::CatchManaged(
                [&] { GUI::CallWindowDelegate(WindowProbe::NewFunction(), 3, windowSkin, 0, 0, 0, None()); });
            EXPECT_EQ(raised.message, "window failed");
            EXPECT_EQ(during, windowSkin);
            EXPECT_EQ(GUI::GetSkin(), ImmediateGUITests::g_PassSkin);
        });
}
} // namespace

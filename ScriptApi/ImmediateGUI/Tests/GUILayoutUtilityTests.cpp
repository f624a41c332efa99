/*
 * Checks how rectangles are reserved in a layout event and handed back in the repaint that
 * follows. A layout event records entries and returns placeholders, and the repaint walks the same
 * entries in order, so a body has to make the same calls in both. A differing call sequence raises
 * an ArgumentException. Further tests cover the cache chosen by id and window flag, and the width
 * limit on the outermost group.
 */
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutCache.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"
#include "ScriptApi/ImmediateGUI/Tests/GUIPassTestSupport.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <vector>

using RadirEngine::GUIContent;
using RadirEngine::GUILayoutUtility;
using RadirEngine::LayoutGroup;
using RadirEngine::LayoutOptionKind;
using RadirEngine::Rect;

namespace
{
using LayoutPass = GUIPassTest;

TEST_F(LayoutPass, RepaintReplaysTheLayoutRectanglesInOrderAndPlaceholdersOtherwise)
{
    std::vector<Rect> rects;
    const auto body = [&]
    {
        rects.push_back(Fixed(50, 10));
        // Opens a horizontal group, so its two controls sit side by side while the outer entries
        // stack downwards.
        Open(false);
        rects.push_back(Fixed(30, 20));
        rects.push_back(Fixed(40, 20));
        GUILayoutUtility::CloseGroup();
        rects.push_back(Fixed(60, 5));
    };
    RunPass(8, body);
    const Rect placeholder {0, 0, 1, 1};
    EXPECT_EQ(rects, std::vector<Rect>(4, placeholder)) << "layout";
    rects.clear();
    RunPass(12, body);
    EXPECT_EQ(rects, std::vector<Rect>(4, placeholder)) << "used";
    rects.clear();
    // The used event built a tree of its own: a new layout event lays out again.
    RunPass(8, body);
    rects.clear();
    RunPass(7, body);
    // The row starts at y = 10 below the first control, its second control at x = 30 after the
    // 30-wide one. The row is 20 high, so the last control lands at y = 10 + 20 = 30.
    EXPECT_EQ(rects, (std::vector<Rect> {{0, 0, 50, 10}, {0, 10, 30, 20}, {30, 10, 40, 20}, {0, 30, 60, 5}}));

    const auto oneMore = [&]
    {
        body();
        Fixed(1, 1);
    };
    // The outermost group holds three entries, since the row counts as one: control, group,
    // control. A second repaint replays from entry 0, so the additional control asks for index 3
    // and fails.
    const auto raised = ScriptApiTests::CatchManaged([&] { RunPass(7, oneMore); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_NE(raised.message.find("control 3's position in a group with only 3 controls"), std::string::npos)
        << raised.message;
    EXPECT_NE(raised.message.find("event type 7"), std::string::npos) << raised.message;
}

TEST_F(LayoutPass, OwnersAndWindowsKeepSeparateCachesUnderTheSameNumber)
{
    RadirEngine::LayoutCache* owner = GUILayoutUtility::SelectLayoutCache(5, false);
    RadirEngine::LayoutCache* window = GUILayoutUtility::SelectLayoutCache(5, true);
    EXPECT_NE(owner, window);
    EXPECT_EQ(GUILayoutUtility::SelectLayoutCache(5, false), owner);
    // Selecting a cache also makes it current. The latest selection was the owner's, so its
    // topLevel is expected and not the window's.
    EXPECT_EQ(GUILayoutUtility::current->topLevel, owner->topLevel);
    EXPECT_NE(GUILayoutUtility::SelectLayoutCache(6, false), owner);
}

TEST_F(LayoutPass, AGroupWhereTheLayoutReservedAControlIsAnError)
{
    bool group = false;
    const auto body = [&]
    {
        // The group is opened in the repaint only, so the layout event still records a plain
        // control at that position. No close call follows, because opening is expected to raise.
        if (group && CurrentType() == 7)
            Open(true);
        else
            Fixed(10, 10);
    };
    LayoutThenRepaint(body);
    group = true;
    RunPass(8, body);
    const auto raised = ScriptApiTests::CatchManaged([&] { RunPass(7, body); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_NE(raised.message.find("event type 7"), std::string::npos) << raised.message;
}

TEST_F(LayoutPass, TheOutermostGroupIsNoWiderThanTheScreenNorItsOwnMaximum)
{
    LayoutGroup* outermost = nullptr;
    const auto body = [&](float width)
    {
        // The width is captured by value because the parameter is gone once the outer lambda
        // returns. The outermost pointer belongs to the test and stays a reference.
        return [&, width]
        {
            outermost = GUILayoutUtility::current->topLevel;
            Fixed(width, 10);
        };
    };
    RunPass(8, body(120));
    EXPECT_EQ(outermost->rect, (Rect {0, 0, 120, 10})) << "its own maximum";
    RunPass(8, body(900));
    EXPECT_EQ(outermost->rect.m_Width, 400) << "the screen";
    ImmediateGUITests::g_ScreenWidth = 800;
    State().pixelsPerPoint = 2.0f;
    RunPass(8, body(900));
    // 800 pixels at 2 pixels per point give 400 points, which caps the 900-wide content. Without
    // the division the width would be 800.
    EXPECT_EQ(outermost->rect.m_Width, 400) << "the screen in points";
}
} // namespace

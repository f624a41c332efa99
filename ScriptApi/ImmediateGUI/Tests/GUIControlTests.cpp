#include "ScriptApi/ImmediateGUI/Controls/GUI.h"
#include "ScriptApi/ImmediateGUI/Controls/ScrollViewRecord.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/ImmediateGUI/Tests/GUIPassTestSupport.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUITestScripts.h"
#include "ScriptApi/ImmediateGUI/WallClock.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <vector>

using ImmediateGUITests::g_ControlIdRequests;
using RadirEngine::GUI;
using RadirEngine::GUIContent;
using RadirEngine::GUIUtility;
using RadirEngine::Rect;
using RadirEngine::Vector2;

namespace
{
double g_Now = 0.0;
double TestNow()
{
    return g_Now;
}

class GUIControls : public GUIPassTest
{
protected:
    void SetUp() override
    {
        GUIPassTest::SetUp();
        GUI::EnsureInitialised();
        GUI::activeScrollerId = 0;
        g_Now = 0.0;
        RadirEngine::WallClock::SetSource(&TestNow);
    }
    void TearDown() override
    {
        RadirEngine::WallClock::SetSource(nullptr);
        GUIUtility::SetHotControl(0);
        GUIPassTest::TearDown();
    }
    static ScriptStyle* None() { return ScriptStyle::NoStyle(); }
    static ScriptStyle* FixedSize(float width, float height)
    {
        ScriptStyle* style = ScriptStyle::NewStyle();
        style->set_fixedWidth(width);
        style->set_fixedHeight(height);
        return style;
    }
    // The test skin's scroll bars, 10 points thick.
    static void ThickBars()
    {
        RadirEngine::GUISkin* skin = ImmediateGUITests::g_PassSkin;
        skin->m_horizontalScrollbar->set_fixedHeight(10);
        skin->m_verticalScrollbar->set_fixedWidth(10);
    }
    static const GUIClipEntry& TopClip() { return State().clipStack.GetTop(); }
};

TEST_F(GUIControls, ABoxWithTheEmptyStyleStillTakesAnIdSoLaterIdsMatch)
{
    std::vector<int32_t> ids;
    const auto body = [&]
    {
        GUI::DrawBox({0, 0, 10, 10}, GUIContent::Blank(), None());
        ids.push_back(GUIUtility::GetControlID(GUI::boxHint, GUI::kFocusNone));
    };
    g_ControlIdRequests = 0;
    RunPass(8, body);
    EXPECT_EQ(g_ControlIdRequests, 2);
    RunPass(7, body);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], ids[1]);
}

TEST_F(GUIControls, ARepeatButtonIsHeldOnRepaintsWhilePressedAndOnAReleaseInside)
{
    const Rect rect {10, 10, 50, 20};
    std::vector<bool> held;
    const auto body = [&] { held.push_back(GUI::HandleRepeatButton(rect, GUIContent::Blank(), None(), 0)); };
    const struct
    {
        int type;
        float x;
    } steps[] = {{0, 20}, {7, 20}, {7, 200}, {7, 30}, {1, 20}, {7, 20}, {0, 20}, {1, 200}};
    for (const auto& step : steps)
        RunPass(step.type, body, step.x, 15);
    EXPECT_EQ(held, (std::vector<bool> {false, true, false, true, true, false, false, false}));
    EXPECT_EQ(GUIUtility::GetHotControl(), 0) << "a release outside clears the hot control too";
}

TEST_F(GUIControls, AnInvertedScrollerStepsTheOtherWayAndClampsToItsRange)
{
    ScriptStyle* button = FixedSize(10, 0);
    const Rect rect {0, 0, 100, 10};
    float value = 50;
    const auto body
        = [&] { value = GUI::HandleScroller(rect, value, 10, 100, 0, None(), None(), button, button, true); };
    RunPass(0, body, 5, 5); // on the first (left) button
    RunPass(7, body, 5, 5);
    EXPECT_EQ(value, 60) << "the left button adds where low > high";
    RunPass(1, body, 5, 5);
    EXPECT_EQ(GUI::activeScrollerId, 0) << "the release was used";

    for (const auto& [given, clamped] : {std::pair {95.0f, 90.0f}, {-5.0f, 0.0f}, {40.0f, 40.0f}})
    {
        value = given;
        RunPass(7, body, 500, 500);
        EXPECT_EQ(value, clamped) << given;
    }
}

TEST_F(GUIControls, AHeldStepButtonStepsAtThePressThenAfter250MsThenEvery30Ms)
{
    ScriptStyle* button = FixedSize(10, 10);
    const Rect rect {0, 0, 10, 10};
    std::vector<double> steps;
    const auto body = [&]
    {
        if (GUI::HandleScrollerStepButton(77, rect, button))
            steps.push_back(g_Now);
    };
    RunPass(0, body, 5, 5);
    for (double now : {0.0, 0.1, 0.24, 0.25, 0.26, 0.279, 0.29, 0.3, 0.325})
    {
        g_Now = now;
        RunPass(7, body, 5, 5);
    }
    EXPECT_EQ(steps, (std::vector<double> {0.0, 0.25, 0.29, 0.325}));
}

TEST_F(GUIControls, AScrollViewTakesItsIdAndSixMoreExceptInAUsedEvent)
{
    ThickBars();
    RadirEngine::GUISkin* skin = ImmediateGUITests::g_PassSkin;
    const auto body = [&]
    {
        GUI::OpenScrollView({0, 0, 100, 100}, {0, 0}, {0, 0, 300, 300}, false, false, skin->m_horizontalScrollbar,
            skin->m_verticalScrollbar, None());
        GUI::CloseScrollView(false);
    };
    for (const auto& [type, ids] : {std::pair {8, 7}, {7, 7}, {0, 7}, {12, 1}})
    {
        g_ControlIdRequests = 0;
        RunPass(type, body, 500, 500);
        EXPECT_EQ(g_ControlIdRequests, ids) << "event type " << type;
    }
}

TEST_F(GUIControls, TheScrollOffsetPushedForTheClipRoundsHalfToEven)
{
    const struct
    {
        Vector2 scroll;
        float x;
        float y;
    } cases[] = {{{0.5f, 1.5f}, 0, -2}, {{2.5f, 3.5f}, -2, -4}, {{0.6f, 1.4f}, -1, -1}};
    for (const auto& c : cases)
    {
        RunPass(7,
            [&]
            {
                // Style-less bars keep the position within the content's overflow.
                GUI::OpenScrollView({0, 0, 100, 100}, c.scroll, {0, 0, 300, 300}, false, false, None(), None(), None());
                EXPECT_EQ(TopClip().scrollOffset.x, c.x) << c.scroll.x;
                EXPECT_EQ(TopClip().scrollOffset.y, c.y) << c.scroll.y;
                GUI::CloseScrollView(false);
            });
    }
}

TEST_F(GUIControls, TheWheelScrolls20PointsPerUnitAtTheNextOpeningInsideTheViewOnly)
{
    Vector2 scroll {0, 0};
    const auto body = [&]
    {
        scroll = GUI::OpenScrollView({0, 0, 100, 100}, scroll, {0, 0, 100, 500}, false, false, None(), None(), None());
        GUI::CloseScrollView(true);
    };
    m_DeltaY = 2;
    RunPass(6, body, 500, 50);
    RunPass(7, body);
    EXPECT_EQ(scroll.y, 0) << "outside the view";
    RunPass(6, body, 50, 50);
    EXPECT_EQ(scroll.y, 0) << "not before the next opening";
    m_DeltaY = 0;
    RunPass(7, body);
    EXPECT_EQ(scroll.y, 40);
    m_DeltaY = 100;
    RunPass(6, body, 50, 50);
    RunPass(7, body);
    EXPECT_EQ(scroll.y, 400) << "no further than the content's overflow";
}

// The clip a scroll view pushes shows which bars it took room for.
TEST_F(GUIControls, AVerticalBarCanForceAHorizontalOneAndExactContentNeedsNone)
{
    ThickBars();
    RadirEngine::GUISkin* skin = ImmediateGUITests::g_PassSkin;
    const struct
    {
        const char* name;
        Rect content;
        float clipWidth;
        float clipHeight;
    } cases[] = {
        {"exactly as large", {0, 0, 100, 100}, 100, 100},
        {"taller: the vertical bar narrows it under the content's width", {0, 0, 95, 200}, 90, 90},
        {"taller only", {0, 0, 80, 200}, 90, 100},
        {"wider only", {0, 0, 200, 80}, 100, 90},
    };
    for (const auto& c : cases)
    {
        RunPass(7,
            [&]
            {
                GUI::OpenScrollView({0, 0, 100, 100}, {0, 0}, c.content, false, false, skin->m_horizontalScrollbar,
                    skin->m_verticalScrollbar, None());
                EXPECT_EQ(TopClip().pushed.width, c.clipWidth) << c.name;
                EXPECT_EQ(TopClip().pushed.height, c.clipHeight) << c.name;
                GUI::CloseScrollView(false);
            });
    }
}

TEST_F(GUIControls, ClosingAScrollViewWithNoneOpenIsTheEmptyStackErrorAndPopsNoClip)
{
    RunPass(7,
        [&]
        {
            GUI::OpenGroup({0, 0, 50, 50}, GUIContent::Blank(), None());
            const size_t clips = State().clipStack.GetCount();
            const auto raised = ScriptApiTests::CatchManaged([] { GUI::CloseScrollView(true); });
            EXPECT_EQ(raised.className, "System.InvalidOperationException");
            EXPECT_EQ(raised.message, "Stack empty.");
            EXPECT_EQ(State().clipStack.GetCount(), clips);
            GUI::CloseGroup();
        });
}

TEST_F(GUIControls, ATextureIsDrawnOnRepaintOnlyTintedByTheGUIColourWithTheChosenMaterial)
{
    std::vector<RadirEngine::InternalDrawTextureArguments>& drawn = ImmediateGUITests::DrawnTextures();
    drawn.clear();
    const Rect screen {10, 20, 30, 40};
    const Rect coords {0, 0, 0.5f, 1};
    const auto body = [&]
    {
        GUI::SetColor({1, 0.5f, 0, 1});
        GUI::DrawTextureRegion(screen, nullptr, coords, true);
        GUI::DrawTextureRegion(screen, nullptr, coords, false);
    };
    for (int type : {8, 0, 12})
        RunPass(type, body);
    EXPECT_TRUE(drawn.empty());
    RunPass(7, body);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].screenRect, screen);
    EXPECT_EQ(drawn[0].sourceRect, coords);
    EXPECT_EQ(drawn[0].leftBorder + drawn[0].rightBorder + drawn[0].topBorder + drawn[0].bottomBorder, 0);
    const RadirEngine::Color32 tint = RadirEngine::Color32::FromColor({1, 0.5f, 0, 1});
    EXPECT_EQ(drawn[0].color.r, tint.r);
    EXPECT_EQ(drawn[0].color.g, tint.g);
    EXPECT_EQ(drawn[0].color.b, 0);
    EXPECT_EQ(drawn[0].color.a, 255);
    EXPECT_EQ(drawn[0].mat, GUI::get_blendMaterial());
    EXPECT_EQ(drawn[1].mat, GUI::get_blitMaterial());
    EXPECT_NE(drawn[0].mat, drawn[1].mat);
}

TEST_F(GUIControls, EveryControlOutsideOnGUIRaisesTheArgumentError)
{
    SetCurrentEvent(7);
    ASSERT_EQ(State().guiDepth, 0);
    ScriptStyle* style = None();
    GUIContent* content = GUIContent::Blank();
    const Rect rect {0, 0, 10, 10};
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"DrawTextLabel", [&] { GUI::DrawTextLabel(rect, Text("a")); }},
        {"DrawLabel", [&] { GUI::DrawLabel(rect, content, style); }},
        {"DrawTextureRegion", [&] { GUI::DrawTextureRegion(rect, nullptr, rect, true); }},
        {"DrawBox", [&] { GUI::DrawBox(rect, content, style); }},
        {"DrawTextButton", [&] { GUI::DrawTextButton(rect, Text("a")); }},
        {"DrawButton", [&] { GUI::DrawButton(rect, content, style); }},
        {"DrawTextRepeatButton", [&] { GUI::DrawTextRepeatButton(rect, Text("a")); }},
        {"HandleRepeatButton", [&] { GUI::HandleRepeatButton(rect, content, style, 0); }},
        {"DrawHorizontalSlider", [&] { GUI::DrawHorizontalSlider(rect, 0, 0, 1); }},
        {"HandleSlider", [&] { GUI::HandleSlider(rect, 0, 0, 0, 1, style, style, true, 1); }},
        {"DrawHorizontalScrollbar", [&] { GUI::DrawHorizontalScrollbar(rect, 0, 1, 0, 10, style); }},
        {"DrawVerticalScrollbar", [&] { GUI::DrawVerticalScrollbar(rect, 0, 1, 0, 10, style); }},
        {"HandleScroller", [&] { GUI::HandleScroller(rect, 0, 1, 0, 10, style, style, style, style, true); }},
        {"HandleScrollerStepButton", [&] { GUI::HandleScrollerStepButton(1, rect, style); }},
        {"OpenGroup", [&] { GUI::OpenGroup(rect, content, style); }},
        {"CloseGroup", [&] { GUI::CloseGroup(); }},
        {"OpenScrollView",
            [&] {
                GUI::OpenScrollView(rect, {0, 0}, rect, false, false, style, style, style);
            }},
        {"CloseScrollView", [&] { GUI::CloseScrollView(true); }},
        {"DrawWindow", [&] { GUI::DrawWindow(1, rect, nullptr, content, style); }},
        {"GetSkin", [&] { GUI::GetSkin(); }},
        {"SetSkin", [&] { GUI::SetSkin(nullptr); }},
    };
    for (const auto& [name, call] : calls)
    {
        const auto raised = ScriptApiTests::CatchManaged(call);
        EXPECT_EQ(raised.className, "System.ArgumentException") << name;
        EXPECT_EQ(raised.message, "You can only call GUI functions from inside OnGUI.") << name;
    }
}
} // namespace

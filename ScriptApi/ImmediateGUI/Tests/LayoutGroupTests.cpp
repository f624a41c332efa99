#include "Platform/ScriptingRuntime/Boxing.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/Layout/GUILayoutUtility.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutCache.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutEntry.h"
#include "ScriptApi/ImmediateGUI/Layout/LayoutGroup.h"
#include "ScriptApi/ImmediateGUI/Tests/GUIPassTestSupport.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <vector>

using RadirEngine::GUIContent;
using RadirEngine::GUILayoutUtility;
using RadirEngine::LayoutGroup;
using RadirEngine::LayoutOptionKind;
using RadirEngine::LayoutOptions;
using RadirEngine::Rect;

// Groups measured and placed by real layout events, their children's rectangles read back in
// the repaint that follows.
namespace
{
class LayoutGroups : public GUIPassTest
{
protected:
    // The body's rectangles as the repaint after its layout event returns them.
    std::vector<Rect> Replayed(const std::function<void(std::vector<Rect>&)>& body)
    {
        std::vector<Rect> rects;
        LayoutThenRepaint(
            [&]
            {
                rects.clear();
                body(rects);
            });
        return rects;
    }
};

TEST_F(LayoutGroups, StackedSizesAddUpWithSpacingAndAdjacentMarginsCollapse)
{
    LayoutGroup* row = nullptr;
    Replayed(
        [&](std::vector<Rect>&)
        {
            row = Open(false, Options({{LayoutOptionKind::Spacing, 5}}));
            for (float width : {10.0f, 20.0f, 30.0f})
                Fixed(width, 10);
            GUILayoutUtility::CloseGroup();
        });
    EXPECT_EQ(row->childMinWidth, 70);
    EXPECT_EQ(row->childMaxWidth, 70);

    ScriptStyle* right4 = MarginStyle(0, 4);
    ScriptStyle* left6 = MarginStyle(6, 0);
    const std::vector<Rect> rects = Replayed(
        [&](std::vector<Rect>& out)
        {
            Open(false);
            out.push_back(Fixed(10, 10, right4));
            out.push_back(Fixed(10, 10, left6));
            GUILayoutUtility::CloseGroup();
        });
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[1].m_XMin - (rects[0].m_XMin + rects[0].m_Width), 6) << "the larger margin, not the sum";
}

TEST_F(LayoutGroups, AnEmptyGroupMeasuresItsPadding)
{
    ScriptStyle* padded = ScriptStyle::NewStyle();
    padded->get_padding()->set_left(4);
    padded->get_padding()->set_right(6);
    LayoutGroup* group = nullptr;
    Replayed(
        [&](std::vector<Rect>&)
        {
            group = Open(false, nullptr, padded);
            GUILayoutUtility::CloseGroup();
        });
    EXPECT_EQ(group->minWidth, 10);
    EXPECT_EQ(group->maxWidth, 10);
}

TEST_F(LayoutGroups, ExtraWidthGoesToTheStretchingEntryOnly)
{
    const std::vector<Rect> rects = Replayed(
        [&](std::vector<Rect>& out)
        {
            Open(false, Options({{LayoutOptionKind::FixedWidth, 100}}));
            out.push_back(Fixed(20, 10));
            out.push_back(Fixed(30, 10));
            out.push_back(Reserve(Options({{LayoutOptionKind::FixedWidth, 10}, {LayoutOptionKind::StretchWidth, 1}})));
            GUILayoutUtility::CloseGroup();
        });
    ASSERT_EQ(rects.size(), 3u);
    const std::pair<float, float> placed[] = {{0, 20}, {20, 30}, {50, 50}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(rects[i].m_XMin, placed[i].first) << i;
        EXPECT_EQ(rects[i].m_Width, placed[i].second) << i;
    }
}

// Two stretching entries of no size share the row: each gets half of it, rounded half to even.
TEST_F(LayoutGroups, StackedPositionsAndSizesRoundHalfToEven)
{
    const struct
    {
        float rowWidth;
        Rect first;
        Rect second;
    } cases[] = {
        {1, {0, 0, 0, 0}, {0, 0, 0, 0}}, // 0.5 -> 0
        {3, {0, 0, 2, 0}, {2, 0, 2, 0}}, // 1.5 -> 2
        {5, {0, 0, 2, 0}, {2, 0, 2, 0}}, // 2.5 -> 2
        {7, {0, 0, 4, 0}, {4, 0, 4, 0}}, // 3.5 -> 4
    };
    for (const auto& c : cases)
    {
        const std::vector<Rect> rects = Replayed(
            [&](std::vector<Rect>& out)
            {
                Open(false, Options({{LayoutOptionKind::FixedWidth, c.rowWidth}}));
                for (int i = 0; i < 2; ++i)
                    out.push_back(Reserve(Options({{LayoutOptionKind::FixedWidth, 0},
                        {LayoutOptionKind::FixedHeight, 0}, {LayoutOptionKind::StretchWidth, 1}})));
                GUILayoutUtility::CloseGroup();
            });
        ASSERT_EQ(rects.size(), 2u);
        EXPECT_EQ(rects[0], c.first) << c.rowWidth;
        EXPECT_EQ(rects[1], c.second) << c.rowWidth;
    }
}

TEST_F(LayoutGroups, TheLaterOfAMinimumAndAMaximumWins)
{
    const auto widthWith = [&](LayoutOptions* options)
    {
        const std::vector<Rect> rects = Replayed([&](std::vector<Rect>& out) { out.push_back(Reserve(options)); });
        return rects.at(0).m_Width;
    };
    EXPECT_EQ(widthWith(Options({{LayoutOptionKind::MaxWidth, 40}, {LayoutOptionKind::MinWidth, 50}})), 50);
    EXPECT_EQ(widthWith(Options({{LayoutOptionKind::MinWidth, 50}, {LayoutOptionKind::MaxWidth, 40}})), 40);
}

// A style-less group hands its children's outer margins to its parent, unless a height option
// was applied to it: the width measurement reads the height flag.
TEST_F(LayoutGroups, AHeightOptionKeepsAStylelessGroupsMarginsAsPadding)
{
    ScriptStyle* margins = MarginStyle(5, 7);
    const struct
    {
        const char* name;
        int32_t kind;
        float value;
        float childX;
    } cases[] = {
        {"no option", 8, 0, 0},
        {"fixed height", LayoutOptionKind::FixedHeight, 30, 5},
        {"fixed width", LayoutOptionKind::FixedWidth, 22, 0},
    };
    for (const auto& c : cases)
    {
        const std::vector<Rect> rects = Replayed(
            [&](std::vector<Rect>& out)
            {
                Open(true, Options({{c.kind, c.value}}));
                out.push_back(Fixed(10, 10, margins));
                GUILayoutUtility::CloseGroup();
            });
        EXPECT_EQ(rects.at(0).m_XMin, c.childX) << c.name;
        EXPECT_EQ(rects.at(0).m_Width, 10) << c.name;
    }
}

// Word-wrapped text measures its height at the width it was placed at, unless an option fixed it.
TEST_F(LayoutGroups, WrappedTextTakesItsPlacedWidthAndKeepsAFixedHeight)
{
    ScriptStyle* wrapping = ScriptStyle::NewStyle();
    wrapping->set_wordWrap(true);
    GUIContent* text = GUIContent::SharedTempFromText(Text("words that wrap at the width they are given"));
    LayoutGroup* outermost = nullptr;
    RunPass(8,
        [&]
        {
            outermost = GUILayoutUtility::current->topLevel;
            GUILayoutUtility::ReserveRect(text, wrapping, Options({{LayoutOptionKind::FixedHeight, 40}}));
            GUILayoutUtility::ReserveRect(text, wrapping, Options({{LayoutOptionKind::FixedWidth, 70}}));
        });
    ASSERT_EQ(outermost->EntryCount(), 2);
    RadirEngine::LayoutEntry* fixedHeight = outermost->EntryAt(0);
    EXPECT_EQ(fixedHeight->GetClass()->GetName(), std::string("WrappedTextEntry"));
    EXPECT_EQ(fixedHeight->rect.m_Height, 40);
    RadirEngine::LayoutEntry* fixedWidth = outermost->EntryAt(1);
    EXPECT_EQ(fixedWidth->rect.m_Width, 70);
    EXPECT_EQ(fixedWidth->minHeight, wrapping->CalcHeight(text, 70));
}

TEST_F(LayoutGroups, AWronglyBoxedOptionFailsAsACastWithTheEarlierOptionsApplied)
{
    LayoutOptions* options = Options({{LayoutOptionKind::FixedWidth, 25}, {LayoutOptionKind::FixedHeight, 5}});
    options->Data()[1]->value = managed::Box(int32_t(5));
    RadirEngine::LayoutEntry* entry = RadirEngine::LayoutEntry::Make(0, 0, 0, 0, ScriptStyle::NoStyle(), nullptr);
    const auto raised
        = ScriptApiTests::CatchManaged([&] { RadirEngine::LayoutEntry::ApplyLayoutOptionsOf(entry, options); });
    EXPECT_EQ(raised.className, "System.InvalidCastException");
    EXPECT_EQ(entry->minWidth, 25);
    EXPECT_EQ(entry->maxWidth, 25);
    EXPECT_EQ(entry->minHeight, 0);

    LayoutGroup* outermost = nullptr;
    const auto inPass = ScriptApiTests::CatchManaged(
        [&]
        {
            RunPass(8,
                [&]
                {
                    outermost = GUILayoutUtility::current->topLevel;
                    Reserve(options);
                });
        });
    EXPECT_EQ(inPass.className, "System.InvalidCastException");
    EXPECT_EQ(outermost->EntryCount(), 0) << "the entry never got added";
}
} // namespace

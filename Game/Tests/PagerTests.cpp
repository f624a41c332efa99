#include "Game/Flow/Screens/PageSnapper.h"
#include "Game/Flow/Screens/SnapScroller.h"
#include "Game/Tests/MenuTestSupport.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"

#include <cmath>
#include <string>
#include <vector>

namespace PagerCases
{
class Pager : public GameTests::MenuTest
{
protected:
    // Six pages of 400 in a view 1000 wide: the content scrolls 2000.
    void SetUp() override
    {
        MenuTest::SetUp();
        m_Strip = NewStrip(1000.0f, 6 * 400.0f + 1000.0f - 400.0f);
        m_Strip.pager->Init(6, 400.0f);
        m_Frames->Frame(kFrame);
    }
    Game::SnapScroller* Scroller() { return m_Strip.scroller; }
    Game::PageSnapper* Pages() { return m_Strip.pager; }
    void AtOffset(float offset) { Scroller()->SetPosition(offset / 2000.0f, 0.0f); }
    RadirEngine::UI::PointerEventRecord* PointerAt(float x)
    {
        auto* pointer = managed::New<RadirEngine::UI::PointerEventRecord>();
        pointer->m_Position = {x, 0.0f};
        return pointer;
    }
    // A drag from x 500 to 500 + travel, released at the offset with the pager's speed as given.
    float Released(float offset, float travel, float velocity)
    {
        AtOffset(offset);
        Pages()->HandleBeginDrag(PointerAt(500.0f));
        Pages()->velocity = velocity;
        Pages()->HandleEndDrag(PointerAt(500.0f + travel));
        return Scroller()->get_Target();
    }
    float Page(int32_t page) { return Scroller()->PagePosition(page, 400.0f); }

    Strip m_Strip;
};

TEST_F(Pager, TheOffsetAndPagePositionsFollowTheContentAndView)
{
    AtOffset(1000.0f);
    EXPECT_NEAR(Scroller()->ContentOffset(), 1000.0f, 0.01f);
    EXPECT_FLOAT_EQ(Scroller()->ViewportSize().x, 1000.0f);
    EXPECT_FLOAT_EQ(Page(2), 0.4f);
    EXPECT_FLOAT_EQ(Page(5), 1.0f);
}

// A swipe ends on the nearest page its way, or on the next one when the projected travel
// (speed x 0.2 s) goes strictly past the nearest; a short drag ends on the nearest page.
TEST_F(Pager, ASwipeEndsOnThePageItsSpeedReaches)
{
    const struct
    {
        const char* label;
        float offset, travel, velocity;
        int32_t page;
    } cases[] = {
        {"right, at rest: g 3, 200 short of a page", 1000.0f, 50.0f, 0.0f, 2},
        {"right at 1500: reach 300 goes past", 1000.0f, 50.0f, 1500.0f, 1},
        {"right from a page: one page on", 800.0f, 50.0f, 0.0f, 1},
        {"right with exactly a page of travel: not strictly past", 800.0f, 50.0f, 2000.0f, 1},
        {"left, at rest", 1000.0f, -50.0f, 0.0f, 3},
        {"left at 1500", 1000.0f, -50.0f, -1500.0f, 4},
        {"left past the last page is clamped", 1950.0f, -50.0f, 3000.0f, 5},
        {"3 pixels: the nearest page, not a swipe", 1150.0f, 3.0f, 1500.0f, 3},
        {"-3 pixels: the nearest page", 1150.0f, -3.0f, 0.0f, 3},
        {"half-way rounds to the even page", 1000.0f, 0.0f, 0.0f, 2},
        {"right from page 0 stays on 0", 0.0f, 50.0f, 5000.0f, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(Released(c.offset, c.travel, c.velocity), Page(c.page)) << c.label;
        EXPECT_TRUE(Scroller()->snapping) << c.label;
    }
}

// The pager's speed follows the drag (quickly while speeding up) and the release glides onto the
// page; page changes are announced as the offset crosses each half page.
TEST_F(Pager, AReleasedDragGlidesOntoItsPageAnnouncingEachPageOnTheWay)
{
    std::vector<int32_t> pages;
    Pages()->add_PageChanged(GameTests::PlayListener::Handler<Game::PageSnapper::PageEvent>("page", "OnInt", 1));
    Seconds(0.05);
    GameTests::GameLog().clear();
    Pages()->HandleBeginDrag(PointerAt(500.0f));
    Scroller()->HandleBeginDrag(nullptr);
    for (int i = 1; i <= 10; ++i)
    {
        AtOffset(20.0f * i);
        m_Frames->Frame(kFrame);
    }
    EXPECT_NEAR(Pages()->velocity, 1200.0f, 5.0f) << "20 units a frame at 60 frames a second";
    Scroller()->HandleEndDrag(nullptr);
    Pages()->HandleEndDrag(PointerAt(300.0f));
    EXPECT_FLOAT_EQ(Scroller()->get_Target(), Page(2)) << "offset 200, reach 240: past page 1";
    Seconds(1.5);
    EXPECT_NEAR(Scroller()->ContentOffset(), 800.0f, 1.0f);
    EXPECT_EQ(Pages()->get_CurrentPage(), 2);
    EXPECT_EQ(LoggedWith("page"), (std::vector<std::string> {"page:1", "page:2"}));
    EXPECT_FLOAT_EQ(Pages()->velocity, 0.0f) << "no speed once released";
}

TEST_F(Pager, NextAndPreviousStopAtTheEnds)
{
    AtOffset(2000.0f);
    m_Frames->Frame(kFrame);
    ASSERT_EQ(Pages()->get_CurrentPage(), 5);
    Pages()->Next();
    EXPECT_FLOAT_EQ(Scroller()->get_Target(), Page(5));
    Scroller()->snapping = false;
    AtOffset(0.0f);
    m_Frames->Frame(kFrame);
    Pages()->Previous();
    EXPECT_FLOAT_EQ(Scroller()->get_Target(), 0.0f);
    Pages()->Next();
    EXPECT_FLOAT_EQ(Scroller()->get_Target(), Page(1));
}

// Content no wider than the view cannot scroll: every page sits at 0, never a division by 0.
TEST_F(Pager, ContentNoWiderThanTheViewPinsEveryPageToZero)
{
    for (float width : {1000.0f, 600.0f})
    {
        Strip strip = NewStrip(1000.0f, width);
        strip.pager->Init(4, 400.0f);
        m_Frames->Frame(kFrame);
        for (int32_t page = 0; page < 4; ++page)
            EXPECT_FLOAT_EQ(strip.scroller->PagePosition(page, 400.0f), 0.0f) << width << " page " << page;
        strip.pager->Next();
        EXPECT_FLOAT_EQ(strip.scroller->get_Target(), 0.0f);
        EXPECT_EQ(strip.pager->get_CurrentPage(), 0);
    }
}

// Each eased scroll stops the one before it, whose continuation never runs; a scroll to where
// the strip already is continues at once; a glide target set meanwhile ends it early.
TEST_F(Pager, AnEasedScrollDropsTheOneItReplaces)
{
    GameTests::GameLog().clear();
    Scroller()->AnimateTo(Noted("first"), 1.0f, 0.0f, 0.4f);
    Seconds(0.1);
    const float part = Scroller()->ContentOffset();
    EXPECT_GT(part, 0.0f);
    EXPECT_LT(part, 1000.0f) << "eased: slow at the start";
    Scroller()->AnimateTo(Noted("second"), 0.0f, 0.0f, 0.4f);
    Seconds(1.0);
    EXPECT_EQ(GameTests::GameLog(), std::vector<std::string> {"second"});
    EXPECT_NEAR(Scroller()->ContentOffset(), 0.0f, 0.01f);

    GameTests::GameLog().clear();
    Scroller()->AnimateTo(Noted("in place"), 0.0f, 0.0f, 0.4f);
    EXPECT_EQ(GameTests::GameLog(), std::vector<std::string> {"in place"}) << "at once";

    GameTests::GameLog().clear();
    Scroller()->AnimateTo(Noted("interrupted"), 1.0f, 0.0f, 0.4f);
    Seconds(0.1);
    Scroller()->SetTarget(0.2f);
    m_Frames->Frame(kFrame);
    EXPECT_EQ(GameTests::GameLog(), std::vector<std::string> {"interrupted"});
}

TEST(PagerEase, TheCubicEaseMeetsItsEndsAndMiddle)
{
    using Game::SnapScroller;
    const RadirEngine::Vector2 b {0.2f, 0.0f};
    const RadirEngine::Vector2 c {0.6f, 0.0f};
    EXPECT_FLOAT_EQ(SnapScroller::Ease(0.0f, b, c, 0.4f).x, 0.2f);
    EXPECT_FLOAT_EQ(SnapScroller::Ease(0.2f, b, c, 0.4f).x, 0.5f);
    EXPECT_NEAR(SnapScroller::Ease(0.4f, b, c, 0.4f).x, 0.8f, 1e-6f);
    EXPECT_NEAR(SnapScroller::Ease(0.1f, b, c, 0.4f).x, 0.2f + 0.3f * 0.125f, 1e-6f);
}
} // namespace PagerCases

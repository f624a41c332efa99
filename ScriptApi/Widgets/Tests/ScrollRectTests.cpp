#include "ScriptApi/Widgets/Scrolling/ScrollRect.h"

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Widgets/Controls/Scrollbar.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using RadirEngine::RectTransform;
using RadirEngine::Vector2;
using RadirEngine::UI::PointerEventRecord;
using RadirEngine::UI::Scrollbar;
using RadirEngine::UI::ScrollbarDirection;
using RadirEngine::UI::ScrollbarVisibility;
using RadirEngine::UI::ScrollMovement;
using RadirEngine::UI::ScrollRect;

constexpr double kFrame = 1.0 / 60.0;

class ScrollRects : public WidgetsTests::ControlTest
{
protected:
    // A `viewWidth` x `viewHeight` scroll view at the canvas centre (its own rect is the view),
    // over a content of the given size centred in it.
    ScrollRect* NewScrollView(float viewWidth, float viewHeight, float contentWidth, float contentHeight,
        managed::Class* klass = managed::ClassOf<ScrollRect>())
    {
        Radir::GameObject& view = NewRect("Scroll View", m_Canvas, viewWidth, viewHeight);
        RectOf(view)->set_anchoredPosition({0.0f, 0.0f});
        Radir::GameObject& content = NewRect("Content", &view, contentWidth, contentHeight);
        m_Content = RectOf(content);
        m_Content->set_anchoredPosition({0.0f, 0.0f});
        auto* scroll = static_cast<ScrollRect*>(AddScript(view, klass));
        scroll->SetContent(m_Content);
        return scroll;
    }
    // A left-button event at (x, y) from the canvas centre.
    PointerEventRecord* At(float x, float y)
    {
        const RadirEngine::Vector3 centre = RectOf(*m_Canvas)->get_transform()->get_position();
        auto* pointer = Pointer();
        pointer->SetPosition({centre.x + x, centre.y + y});
        return pointer;
    }
    void Frames(int count, double seconds = kFrame)
    {
        for (int i = 0; i < count; ++i)
            m_Frames->Frame(seconds);
    }
    float ContentY() { return m_Content->get_anchoredPosition().y; }
    // A 20-thick bar under the parent, its handle filling a sliding area.
    Scrollbar* NewBar(const char* name, Radir::GameObject& parent, ScrollbarDirection direction)
    {
        const bool horizontal = direction == ScrollbarDirection::LeftToRight;
        auto* bar = NewControl<Scrollbar>(
            name, 0.0f, 0.0f, horizontal ? 100.0f : 20.0f, horizontal ? 20.0f : 100.0f, &parent);
        Radir::GameObject& handle = NewRect("Handle", &ObjectOf(bar), 0.0f, 0.0f);
        RectOf(handle)->set_anchoredPosition({0.0f, 0.0f});
        bar->SetHandleRect(RectOf(handle));
        bar->SetDirection(direction, false);
        return bar;
    }

    RectTransform* m_Content = nullptr;
};

// Released at 1000 units a second with 0.135 of the velocity left after each second.
TEST_F(ScrollRects, InertiaDecaysByTheRatePerSecondAndStopsBelowOneUnit)
{
    ScrollRect* scroll = NewScrollView(300.0f, 300.0f, 300.0f, 300.0f);
    scroll->SetMovementType(ScrollMovement::Unrestricted);
    Frames(1);
    scroll->SetVelocity({0.0f, 1000.0f});
    Frames(60);
    EXPECT_NEAR(scroll->GetVelocity().y, 135.0f, 0.5f);
    EXPECT_NEAR(ContentY(), 424.7f, 1.0f);
    // Below one unit a second it stops where it is.
    scroll->SetVelocity({0.0f, 1.01f});
    const float before = ContentY();
    Frames(1);
    EXPECT_EQ(scroll->GetVelocity().y, 0.0f);
    EXPECT_EQ(ContentY(), before);
}

// View 300 high over content 600 high: the content's top may come down to the view's top, 150
// below where it starts.
TEST_F(ScrollRects, ElasticContentFollowsPastItsLimitAgainstARubberBandAndSpringsBack)
{
    ScrollRect* scroll = NewScrollView(300.0f, 300.0f, 300.0f, 600.0f);
    Frames(1);
    scroll->HandleInitializeDrag(At(0.0f, 0.0f));
    scroll->HandleBeginDrag(At(0.0f, 0.0f));
    scroll->HandleDrag(At(0.0f, -250.0f));
    // 100 past: 300 x (1 - 1 / (100 x 0.55 / 300 + 1)) of it shows.
    EXPECT_NEAR(ContentY(), -150.0f - 46.48f, 0.05f);
    scroll->HandleEndDrag(At(0.0f, -250.0f));
    Frames(30);
    EXPECT_NEAR(ContentY(), -150.0f, 0.5f);
}

TEST_F(ScrollRects, ClampedContentNeverPassesALimit)
{
    ScrollRect* scroll = NewScrollView(300.0f, 300.0f, 300.0f, 600.0f);
    scroll->SetMovementType(ScrollMovement::Clamped);
    Frames(1);
    scroll->HandleBeginDrag(At(0.0f, 0.0f));
    scroll->HandleDrag(At(0.0f, -250.0f));
    EXPECT_EQ(ContentY(), -150.0f);
    scroll->HandleEndDrag(At(0.0f, -250.0f));
    // A wheel past the other limit stops there too, as does a fast release.
    auto* wheel = At(0.0f, 0.0f);
    wheel->SetScrollDelta({0.0f, -1000.0f});
    scroll->HandleScroll(wheel);
    EXPECT_EQ(ContentY(), 150.0f);
    scroll->SetVelocity({0.0f, 5000.0f});
    Frames(3);
    EXPECT_EQ(ContentY(), 150.0f);
}

TEST_F(ScrollRects, TheWheelFollowsTheAllowedAxis)
{
    struct WheelCase
    {
        const char* name;
        bool horizontal, vertical;
        Vector2 delta;
        Vector2 moved;
    };
    const WheelCase cases[] = {
        {"both", true, true, {3.0f, 4.0f}, {3.0f, -4.0f}},
        {"vertical only: a sideways gesture scrolls vertically", false, true, {5.0f, 1.0f}, {0.0f, 5.0f}},
        {"vertical only: a vertical gesture", false, true, {1.0f, 5.0f}, {0.0f, -5.0f}},
        {"horizontal only: a vertical gesture scrolls sideways", true, false, {1.0f, 5.0f}, {-5.0f, 0.0f}},
    };
    ScrollRect* scroll = NewScrollView(300.0f, 300.0f, 300.0f, 300.0f);
    scroll->SetMovementType(ScrollMovement::Unrestricted);
    scroll->SetScrollSensitivity(2.0f);
    for (const WheelCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Content->set_anchoredPosition({0.0f, 0.0f});
        scroll->SetHorizontal(c.horizontal);
        scroll->SetVertical(c.vertical);
        auto* wheel = At(0.0f, 0.0f);
        wheel->SetScrollDelta(c.delta);
        scroll->HandleScroll(wheel);
        const Vector2 position = m_Content->get_anchoredPosition();
        EXPECT_EQ(position.x, c.moved.x * 2.0f);
        EXPECT_EQ(position.y, c.moved.y * 2.0f);
    }
    // With horizontal off a drag moves only y.
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->HandleBeginDrag(At(0.0f, 0.0f));
    scroll->HandleDrag(At(30.0f, 40.0f));
    EXPECT_EQ(m_Content->get_anchoredPosition().x, -10.0f);
    EXPECT_EQ(m_Content->get_anchoredPosition().y, 40.0f);
}

TEST_F(ScrollRects, ANormalizedPositionCloserThanAHundredthKeepsPlaceAndVelocity)
{
    ScrollRect* scroll = NewScrollView(300.0f, 300.0f, 300.0f, 600.0f);
    Frames(1);
    // 300 hidden: 0.5 is the centre; 0.50002 is 0.006 away.
    scroll->SetVelocity({0.0f, 40.0f});
    scroll->SetVerticalNormalizedPosition(0.50002f);
    EXPECT_EQ(ContentY(), 0.0f);
    EXPECT_EQ(scroll->GetVelocity().y, 40.0f);
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(ContentY(), -150.0f);
    EXPECT_EQ(scroll->GetVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1.0f);
}

// A frame that takes no time while the pointer drags must leave the velocity a number.
TEST_F(ScrollRects, AFrameOfNoTimeKeepsTheDragVelocityFinite)
{
    ScrollRect* scroll = NewScrollView(300.0f, 300.0f, 300.0f, 600.0f);
    Frames(1);
    scroll->HandleBeginDrag(At(0.0f, 0.0f));
    scroll->HandleDrag(At(0.0f, 20.0f));
    Frames(1);
    scroll->HandleDrag(At(0.0f, 30.0f));
    Frames(1, 0.0);
    EXPECT_TRUE(std::isfinite(scroll->GetVelocity().y)) << scroll->GetVelocity().y;
    scroll->HandleEndDrag(At(0.0f, 30.0f));
    Frames(2);
    EXPECT_TRUE(std::isfinite(ContentY())) << ContentY();
}

TEST_F(ScrollRects, ShortContentRestsWhereItsPivotPutsIt)
{
    ScrollRect* scroll = NewScrollView(300.0f, 500.0f, 300.0f, 300.0f);
    m_Content->set_pivot({0.5f, 1.0f});
    m_Content->set_anchorMin({0.5f, 1.0f});
    m_Content->set_anchorMax({0.5f, 1.0f});
    m_Content->set_anchoredPosition({0.0f, 0.0f});
    Frames(1);
    scroll->UpdateBounds();
    // The box is the view's height and reaches 200 below the content.
    EXPECT_EQ(scroll->m_ContentBounds.get_size().y, 500.0f);
    EXPECT_EQ(scroll->m_ContentBounds.get_max().y, 250.0f);
    EXPECT_EQ(scroll->m_ContentBounds.get_min().y, -250.0f);
    Frames(10);
    EXPECT_EQ(ContentY(), 0.0f);
    EXPECT_EQ(scroll->GetVerticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRects, TheBarSizeIsTheVisibleShareAndShrinksWhilePulledPast)
{
    ScrollRect* scroll = NewScrollView(200.0f, 200.0f, 1000.0f, 200.0f);
    Radir::GameObject& view = ObjectOf(scroll);
    Scrollbar* bar = NewBar("Horizontal", view, ScrollbarDirection::LeftToRight);
    scroll->SetHorizontalScrollbar(bar);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->GetSize(), 0.2f);
    // Content centred: half way; the bar follows the content and the content the bar.
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    bar->SetValue(0.0f);
    EXPECT_FLOAT_EQ(m_Content->get_anchoredPosition().x, 400.0f);
    // Pulled 50 past the left limit, the offset this frame shrinks the bar.
    m_Content->set_anchoredPosition({450.0f, 0.0f});
    Frames(1);
    EXPECT_FLOAT_EQ(bar->GetSize(), 0.15f);
}

// A listener is known by its target and method: a replaced bar no longer moves the content.
TEST_F(ScrollRects, AReplacedOrDisabledViewStopsListeningToItsBar)
{
    ScrollRect* scroll = NewScrollView(200.0f, 200.0f, 1000.0f, 200.0f);
    Radir::GameObject& view = ObjectOf(scroll);
    Scrollbar* first = NewBar("First", view, ScrollbarDirection::LeftToRight);
    Scrollbar* second = NewBar("Second", view, ScrollbarDirection::LeftToRight);
    scroll->SetHorizontalScrollbar(first);
    Frames(1);
    scroll->SetHorizontalScrollbar(second);
    first->SetValue(0.0f);
    EXPECT_EQ(m_Content->get_anchoredPosition().x, 0.0f);
    SetEnabled(scroll, false);
    second->SetValue(0.0f);
    EXPECT_EQ(m_Content->get_anchoredPosition().x, 0.0f);
    SetEnabled(scroll, true);
    second->SetValue(1.0f);
    EXPECT_FLOAT_EQ(m_Content->get_anchoredPosition().x, -400.0f);
}

TEST_F(ScrollRects, AnAutoHideBarIsShownOnlyWhileItsAxisNeedsScrolling)
{
    ScrollRect* scroll = NewScrollView(200.0f, 200.0f, 200.0f, 150.0f);
    Radir::GameObject& view = ObjectOf(scroll);
    Scrollbar* bar = NewBar("Vertical", view, ScrollbarDirection::BottomToTop);
    scroll->SetVerticalScrollbar(bar);
    scroll->SetVerticalScrollbarVisibility(ScrollbarVisibility::AutoHide);
    // The frame's visibility step reads the boxes measured the frame before.
    Frames(2);
    EXPECT_FALSE(bar->get_gameObject()->get_activeSelf());
    // 0.01 beyond the view is not yet enough.
    m_Content->set_sizeDelta({200.0f, 200.005f});
    Frames(2);
    EXPECT_FALSE(bar->get_gameObject()->get_activeSelf());
    m_Content->set_sizeDelta({200.0f, 260.0f});
    Frames(2);
    EXPECT_TRUE(bar->get_gameObject()->get_activeSelf());
}

// Both bars expand the viewport and both are needed: the viewport gives up each bar's room
// and each bar stops short of the other.
TEST_F(ScrollRects, ExpandingBarsTakeTheirRoomFromTheViewport)
{
    Radir::GameObject& view = NewRect("Scroll View", m_Canvas, 300.0f, 300.0f);
    RectOf(view)->set_anchoredPosition({0.0f, 0.0f});
    Radir::GameObject& viewport = NewRect("Viewport", &view, 300.0f, 300.0f);
    RectOf(viewport)->set_anchoredPosition({0.0f, 0.0f});
    Radir::GameObject& content = NewRect("Content", &viewport, 1000.0f, 1000.0f);
    m_Content = RectOf(content);
    m_Content->set_anchoredPosition({0.0f, 0.0f});
    auto* scroll = Add<ScrollRect>(view);
    scroll->SetContent(m_Content);
    scroll->SetViewport(RectOf(viewport));
    Scrollbar* horizontal = NewBar("Horizontal", view, ScrollbarDirection::LeftToRight);
    Scrollbar* vertical = NewBar("Vertical", view, ScrollbarDirection::BottomToTop);
    scroll->SetHorizontalScrollbar(horizontal);
    scroll->SetVerticalScrollbar(vertical);
    scroll->SetHorizontalScrollbarVisibility(ScrollbarVisibility::AutoHideAndExpandViewport);
    scroll->SetVerticalScrollbarVisibility(ScrollbarVisibility::AutoHideAndExpandViewport);
    scroll->SetHorizontalScrollbarSpacing(2.0f);
    scroll->SetVerticalScrollbarSpacing(3.0f);
    Frames(2);
    const Vector2 sizeDelta = RectOf(viewport)->get_sizeDelta();
    EXPECT_EQ(sizeDelta.x, -23.0f);
    EXPECT_EQ(sizeDelta.y, -22.0f);
    EXPECT_EQ(RectOf(ObjectOf(horizontal))->get_sizeDelta().x, -23.0f);
    EXPECT_EQ(RectOf(ObjectOf(vertical))->get_sizeDelta().y, -22.0f);
    // A bar outside the scroll view turns expanding off for both.
    SetEnabled(scroll, false);
    Radir::GameObject& elsewhere = NewRect("Elsewhere", m_Canvas, 20.0f, 20.0f);
    ObjectOf(vertical).GetTransform()->SetParent(elsewhere.GetTransform());
    SetEnabled(scroll, true);
    RectOf(viewport)->set_sizeDelta({-5.0f, -5.0f});
    Frames(2);
    EXPECT_EQ(RectOf(viewport)->get_sizeDelta().x, -5.0f);
}

TEST_F(ScrollRects, ContentOfNoSizeOrNaNSizeStaysPut)
{
    for (const float size : {0.0f, NAN})
    {
        SCOPED_TRACE(size);
        ScrollRect* scroll = NewScrollView(200.0f, 200.0f, size, size);
        Scrollbar* bar = NewBar("Vertical", ObjectOf(scroll), ScrollbarDirection::BottomToTop);
        scroll->SetVerticalScrollbar(bar);
        Frames(2);
        scroll->HandleBeginDrag(At(0.0f, 0.0f));
        scroll->HandleDrag(At(0.0f, 30.0f));
        scroll->HandleEndDrag(At(0.0f, 30.0f));
        Frames(30);
        EXPECT_TRUE(std::isfinite(ContentY()));
        // An empty content is padded to the view; the bar's size stays a fraction either way.
        EXPECT_GE(bar->GetSize(), 0.0f);
        EXPECT_LE(bar->GetSize(), 1.0f);
        if (size == 0.0f)
        {
            EXPECT_NEAR(bar->GetSize(), 1.0f, 1e-3f);
        }
        DestroyRoot(ObjectOf(scroll));
    }
}

// The wheel, the drag and the normalized-position setters move the content through the two
// position slots, so a scroll view that overrides them sees every move.
TEST_F(ScrollRects, ADerivedScrollViewsPositionStepsRunForEveryMove)
{
    ScrollRect* scroll
        = NewScrollView(300.0f, 300.0f, 600.0f, 600.0f, managed::ClassOf<WidgetsTests::HookLoggingScrollRect>());
    std::vector<std::string>& log = WidgetsTests::WidgetLog();
    log.clear();
    scroll->SetNormalizedPosition({0.5f, 1.0f});
    scroll->SetHorizontalNormalizedPosition(0.0f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_EQ(log, (std::vector<std::string> {"axis:0", "axis:1", "axis:0", "axis:1"}));
    log.clear();
    auto* wheel = At(0.0f, 0.0f);
    wheel->SetScrollDelta({0.0f, 1.0f});
    scroll->HandleScroll(wheel);
    scroll->HandleBeginDrag(At(0.0f, 0.0f));
    scroll->HandleDrag(At(0.0f, 10.0f));
    EXPECT_EQ(log, (std::vector<std::string> {"content", "content"}));
}
} // namespace

#include "ScriptApi/Widgets/Controls/Scrollbar.h"

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RadirEngine::Vector2;
using RadirEngine::UI::MoveDirection;
using RadirEngine::UI::NavigationEventData;
using RadirEngine::UI::Scrollbar;
using RadirEngine::UI::ScrollbarDirection;
using Log = std::vector<std::string>;

class Scrollbars : public WidgetsTests::ControlTest
{
protected:
    // A 200 x 20 bar at the canvas centre whose handle fills a sliding area of its size, with a
    // listener noting "Scrollbar:<value>".
    Scrollbar* NewScrollbar()
    {
        auto* bar = NewControl<Scrollbar>("Scrollbar", 0.0f, 0.0f, 200.0f, 20.0f);
        Radir::GameObject& barObject = ObjectOf(bar);
        Radir::GameObject& area = NewRect("Sliding Area", &barObject, 200.0f, 20.0f);
        Radir::GameObject& handle = NewRect("Handle", &area, 0.0f, 0.0f);
        for (Radir::GameObject* part : {&area, &handle})
            RectOf(*part)->set_anchoredPosition({0.0f, 0.0f});
        bar->SetHandleRect(RectOf(handle));
        bar->GetValueChangedEvent()->AddRuntimeListener(
            RadirEngine::Events::EventAction<float>::Create(Listener(barObject), ListenerMethod("OnValue")));
        TakeValues();
        return bar;
    }
    static Log TakeValues()
    {
        Log log;
        log.swap(WidgetsTests::WidgetLog());
        return log;
    }
    static std::vector<float> Span(Scrollbar* bar, int32_t axis)
    {
        const Vector2 min = bar->GetHandleRect()->get_anchorMin();
        const Vector2 max = bar->GetHandleRect()->get_anchorMax();
        return axis == 0 ? std::vector<float> {min.x, max.x} : std::vector<float> {min.y, max.y};
    }
    // A left (or other) button event at x from the bar's centre.
    RadirEngine::UI::PointerEventRecord* At(Scrollbar* bar, float x, int32_t button = 0)
    {
        const RadirEngine::Vector3 centre = bar->get_transform()->get_position();
        auto* pointer = Pointer(button);
        pointer->SetPosition({centre.x + x, centre.y});
        return pointer;
    }
};

// The snapping multiplies in single precision: 0.35 x 10 is exactly 3.5 there (to 4, even),
// but 3.4999... in double (to 3).
TEST_F(Scrollbars, StepsSnapTheStoredValueInSinglePrecision)
{
    struct StepCase
    {
        int32_t steps;
        float stored;
        float read;
        float stepSize;
    };
    const StepCase cases[] = {
        {11, 0.25f, 0.2f, 0.1f},
        {11, 0.35f, 0.4f, 0.1f},
        {11, 0.45f, 0.4f, 0.1f},
        {3, 0.25f, 0.0f, 0.5f},
        {1, 0.35f, 0.35f, 0.1f},
        {0, 0.35f, 0.35f, 0.1f},
    };
    Scrollbar* bar = NewScrollbar();
    for (const StepCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, " << c.stored);
        bar->SetNumberOfSteps(c.steps);
        bar->m_Value = c.stored;
        EXPECT_EQ(bar->GetValue(), c.read);
        EXPECT_EQ(bar->GetStepSize(), c.stepSize);
    }
}

TEST_F(Scrollbars, OnlyAChangedSteppedValueFiresAndMovesTheHandle)
{
    Scrollbar* bar = NewScrollbar();
    bar->SetNumberOfSteps(11);
    TakeValues();
    struct SetCase
    {
        float input;
        Log events;
        float stored;
    };
    const SetCase cases[] = {
        {0.2f, {"Scrollbar:0.2"}, 0.2f},
        // Its stepped form equals the stored raw value: nothing.
        {0.21f, {}, 0.21f},
        {0.38f, {"Scrollbar:0.4"}, 0.38f},
        {7.0f, {"Scrollbar:1"}, 1.0f},
        {-1.0f, {"Scrollbar:0"}, 0.0f},
    };
    for (const SetCase& c : cases)
    {
        SCOPED_TRACE(c.input);
        bar->SetValue(c.input);
        EXPECT_EQ(TakeValues(), c.events);
        EXPECT_EQ(bar->m_Value, c.stored);
    }
    // No callback: the handle follows, nothing fires.
    bar->Set(1.0f, false);
    EXPECT_EQ(TakeValues(), Log {});
    EXPECT_EQ(Span(bar, 0), (std::vector<float> {0.8f, 1.0f}));
}

TEST_F(Scrollbars, TheDirectionPlacesTheHandleAnchors)
{
    struct PlaceCase
    {
        ScrollbarDirection direction;
        float value;
        int32_t axis;
        std::vector<float> span;
    };
    const PlaceCase cases[] = {
        {ScrollbarDirection::LeftToRight, 0.0f, 0, {0.0f, 0.2f}},
        {ScrollbarDirection::RightToLeft, 0.0f, 0, {0.8f, 1.0f}},
        {ScrollbarDirection::LeftToRight, 1.0f, 0, {0.8f, 1.0f}},
        {ScrollbarDirection::RightToLeft, 1.0f, 0, {0.0f, 0.2f}},
        {ScrollbarDirection::BottomToTop, 0.5f, 1, {0.4f, 0.6f}},
        {ScrollbarDirection::TopToBottom, 0.0f, 1, {0.8f, 1.0f}},
    };
    Scrollbar* bar = NewScrollbar();
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.direction) << " at " << c.value);
        bar->SetDirection(c.direction, false);
        bar->Set(c.value, false);
        // 1 - 0.8 - 0.2 is a hair below 0 in single precision.
        const std::vector<float> span = Span(bar, c.axis);
        EXPECT_NEAR(span[0], c.span[0], 1e-6f);
        EXPECT_NEAR(span[1], c.span[1], 1e-6f);
        // Across the axis the handle fills the container.
        EXPECT_EQ(Span(bar, 1 - c.axis), (std::vector<float> {0.0f, 1.0f}));
    }
}

TEST_F(Scrollbars, DraggingFollowsThePointerUnlessTheHandleFillsTheBar)
{
    Scrollbar* bar = NewScrollbar();
    // The handle spans x -100..-60; grabbed 10 right of its centre, then moved 80 along the
    // 160 units it can travel.
    bar->HandleBeginDrag(At(bar, -70.0f));
    EXPECT_EQ(bar->m_Offset.x, 10.0f);
    bar->HandleDrag(At(bar, 10.0f));
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    EXPECT_EQ(TakeValues(), Log {"Scrollbar:0.5"});
    // Another button does nothing.
    bar->HandleDrag(At(bar, 90.0f, 1));
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    // A full-size handle has nowhere to go.
    bar->SetSize(1.0f);
    EXPECT_EQ(Span(bar, 0), (std::vector<float> {0.0f, 1.0f}));
    bar->HandleBeginDrag(At(bar, 0.0f));
    bar->HandleDrag(At(bar, 60.0f));
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    EXPECT_EQ(TakeValues(), Log {});
}

TEST_F(Scrollbars, HoldingBesideTheHandlePagesBySizeEachFrameUntilReleased)
{
    Scrollbar* bar = NewScrollbar();
    // Held near the right end: a page at once, then one per frame while the handle is not under
    // the pointer.
    auto* pointer = At(bar, 95.0f);
    bar->HandlePointerDown(pointer);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.2f);
    m_Frames->Frame();
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.4f);
    bar->HandlePointerUp(pointer);
    m_Frames->Frame();
    m_Frames->Frame();
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.4f);
    // Held to the end it stops at 1, the handle under the pointer.
    bar->HandlePointerDown(pointer);
    for (int frame = 0; frame < 6; ++frame)
        m_Frames->Frame();
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    EXPECT_EQ(TakeValues().size(), 5U);
    // Left of the handle it pages down; a right button does not press.
    bar->HandlePointerUp(pointer);
    bar->HandlePointerDown(At(bar, -95.0f, 1));
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    bar->HandlePointerDown(At(bar, -95.0f));
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.8f);
    bar->HandlePointerUp(pointer);
}

TEST_F(Scrollbars, EnablingSnapsTheHandleToTheStoredValueWithoutAnEvent)
{
    Scrollbar* bar = NewScrollbar();
    SetEnabled(bar, false);
    bar->m_Value = 0.5f;
    SetEnabled(bar, true);
    EXPECT_EQ(Span(bar, 0), (std::vector<float> {0.4f, 0.6f}));
    EXPECT_EQ(TakeValues(), Log {});
}

TEST_F(Scrollbars, AutomaticNavigationStepsAlongTheBarsAxis)
{
    RadirEngine::UI::EventSystem* system = MakeEventSystem();
    Scrollbar* bar = NewScrollbar();
    bar->SetValue(0.5f);
    TakeValues();
    NewControl<RadirEngine::UI::Selectable>("Above", 0.0f, 100.0f);
    bar->TakeSelection();
    auto move = [&](MoveDirection direction)
    {
        auto* eventData = NavigationEventData::New(system);
        eventData->SetMoveDirection(direction);
        bar->HandleMove(eventData);
        return bar->GetValue();
    };
    EXPECT_FLOAT_EQ(move(MoveDirection::Right), 0.6f);
    EXPECT_FLOAT_EQ(move(MoveDirection::Left), 0.5f);
    bar->SetDirection(ScrollbarDirection::RightToLeft, false);
    EXPECT_FLOAT_EQ(move(MoveDirection::Right), 0.4f);
    EXPECT_EQ(TakeValues().size(), 3U);
    EXPECT_FLOAT_EQ(move(MoveDirection::Up), 0.4f);
    EXPECT_EQ(system->GetSelectedObject()->get_name()->ToUTF8(), "Above");
}
// A derived bar's override of the value change sees every change: enabling, the value setter,
// the steps setter and moves.
TEST_F(Scrollbars, EveryValueChangeGoesThroughTheOverridableStep)
{
    RadirEngine::UI::EventSystem* system = MakeEventSystem();
    auto* bar = NewControl<WidgetsTests::HookLoggingScrollbar>("Hooked", 0.0f, 0.0f, 200.0f, 20.0f);
    EXPECT_EQ(TakeValues(), Log {"set:0:0"});
    bar->SetValue(0.5f);
    bar->SetNumberOfSteps(3);
    auto* eventData = NavigationEventData::New(system);
    eventData->SetMoveDirection(MoveDirection::Right);
    bar->HandleMove(eventData);
    EXPECT_EQ(TakeValues(), (Log {"set:0.5:1", "set:0.5:1", "set:1:1"}));
}
} // namespace

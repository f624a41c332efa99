/*
 * Sets values, bounds, directions, moves and presses on a Slider and checks the stored value, the
 * change events and the anchors of the fill and handle. NewSlider wires the parts and a listener
 * that writes each event to a shared log, which TakeValues hands over and empties. A test
 * therefore drains the log after its own setup and then compares what its steps added, in order.
 * Several tables run on one slider, so a row can depend on the value the row before it left.
 */
#include "ScriptApi/Widgets/Controls/Slider.h"

#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using RadirEngine::Vector2;
using RadirEngine::UI::EventSystem;
using RadirEngine::UI::Image;
using RadirEngine::UI::ImageDrawMode;
using RadirEngine::UI::MoveDirection;
using RadirEngine::UI::NavigationEventData;
using RadirEngine::UI::Selectable;
using RadirEngine::UI::Slider;
using RadirEngine::UI::SliderDirection;
using Log = std::vector<std::string>;

// Builds sliders with known geometry on top of ControlTest and turns their change events into text
// that can be compared.
class Sliders : public WidgetsTests::ControlTest
{
protected:
    // A 200 x 20 slider at the canvas centre, with a fill and a 20 x 20 handle in areas of its
    // size, and a listener noting "Slider:<value>".
    Slider* NewSlider()
    {
        auto* slider = NewControl<Slider>("Slider", 0.0f, 0.0f, 200.0f, 20.0f);
        Radir::GameObject& sliderObject = ObjectOf(slider);
        Radir::GameObject& fillArea = NewRect("Fill Area", &sliderObject, 200.0f, 20.0f);
        // The fill has no size of its own: its extent comes from the anchors that the slider
        // moves. The handle below keeps a width of 20 and takes its height from its anchors.
        Radir::GameObject& fill = NewDrawn("Fill", fillArea, 0.0f, 0.0f);
        m_FillImage = Add<Image>(fill);
        Radir::GameObject& handleArea = NewRect("Handle Area", &sliderObject, 200.0f, 20.0f);
        Radir::GameObject& handle = NewRect("Handle", &handleArea, 20.0f, 0.0f);
        // Made at the world origin: placed at their parents' centres.
        for (Radir::GameObject* part : {&fillArea, &fill, &handleArea, &handle})
            RectOf(*part)->set_anchoredPosition({0.0f, 0.0f});
        slider->SetFillRect(RectOf(fill));
        slider->SetHandleRect(RectOf(handle));
        // The listener is attached to the slider's own object and reached through a script method,
        // so events pass through the same route as those of a script.
        slider->GetValueChangedEvent()->AddRuntimeListener(
            RadirEngine::Events::EventAction<float>::Create(Listener(sliderObject), ListenerMethod("OnValue")));
        // Drops whatever the setup may have logged, so a test starts with an empty log.
        TakeValues();
        return slider;
    }
    static Log TakeValues()
    {
        Log log;
        // The swap leaves the shared log empty and takes its entries without copying them, so the
        // next call sees only newer events.
        log.swap(WidgetsTests::WidgetLog());
        return log;
    }
    static std::vector<float> XY(Vector2 v) { return {v.x, v.y}; }

    // Set by NewSlider, for the test that switches the draw mode of the fill; empty until then.
    Image* m_FillImage = nullptr;
};

TEST_F(Sliders, WholeNumbersRoundHalvesToEven)
{
    Slider* slider = NewSlider();
    slider->SetMinimum(-10.0f);
    slider->SetMaximum(10.0f);
    slider->SetWholeNumbers(true);
    const std::vector<std::pair<float, float>> cases = {{2.5f, 2.0f}, {3.5f, 4.0f}, {-2.5f, -2.0f}, {2.6f, 3.0f}};
    for (const auto& [input, stored] : cases)
    {
        SCOPED_TRACE(input);
        slider->set_value(input);
        EXPECT_EQ(slider->get_value(), stored);
        // The field is checked besides the getter, to show that the value is rounded when it is
        // stored and not just when it is read.
        EXPECT_EQ(slider->m_Value, stored);
    }
    // With whole numbers a step is 1; without, a tenth of the range.
    EXPECT_EQ(slider->GetStepSize(), 1.0f);
    slider->SetWholeNumbers(false);
    // A tenth of the range from -10 to 10 is 20 / 10 = 2.
    EXPECT_EQ(slider->GetStepSize(), 2.0f);
}

TEST_F(Sliders, OnlyRealChangesFireAndOutOfRangeValuesFireClamped)
{
    Slider* slider = NewSlider();
    struct ValueCase
    {
        const char* name;
        float input;
        Log events;
        float stored;
    };
    // The rows build on each other. The input 7 is clamped to 1 and fires because 0.5 was stored;
    // 8 is clamped to the same 1 and stays silent. A value is thus compared after clamping, not
    // before. NaN changes nothing and leaves 1 for the steps after the table.
    const ValueCase cases[] = {
        {"in range", 0.5f, {"Slider:0.5"}, 0.5f},
        {"the same again", 0.5f, {}, 0.5f},
        {"above the range", 7.0f, {"Slider:1"}, 1.0f},
        {"clamped to the stored value", 8.0f, {}, 1.0f},
        {"not a number", NAN, {}, 1.0f},
    };
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        slider->set_value(c.input);
        EXPECT_EQ(TakeValues(), c.events);
        EXPECT_EQ(slider->m_Value, c.stored);
    }
    // A NaN bound stores nothing; a new bound re-applies the value with its event.
    slider->SetMinimum(NAN);
    slider->SetMaximum(NAN);
    EXPECT_EQ(slider->GetMinimum(), 0.0f);
    EXPECT_EQ(slider->GetMaximum(), 1.0f);
    // The stored 1 no longer fits and becomes 0.5, which fires. The log was not drained after the
    // NaN bounds, so an event from one of them would show up here as well.
    slider->SetMaximum(0.5f);
    EXPECT_EQ(TakeValues(), Log {"Slider:0.5"});
}

// The bounds are 5 and 1, so neither order of tests can satisfy both. A value below the minimum
// becomes 5 without a look at the maximum: 3 gives 5. A value that passes the minimum is then cut
// to the maximum: 5 and 9 give 1.
TEST_F(Sliders, AMinimumAboveTheMaximumIsTestedFirst)
{
    Slider* slider = NewSlider();
    slider->SetMinimum(5.0f);
    const std::vector<std::pair<float, float>> cases = {{0.0f, 5.0f}, {3.0f, 5.0f}, {5.0f, 1.0f}, {9.0f, 1.0f}};
    for (const auto& [input, stored] : cases)
    {
        SCOPED_TRACE(input);
        slider->set_value(input);
        EXPECT_EQ(slider->m_Value, stored);
    }
}

TEST_F(Sliders, TheDirectionPlacesTheFillAndTheHandleAnchors)
{
    struct PlaceCase
    {
        SliderDirection direction;
        std::vector<float> fillMin, fillMax, handleMin, handleMax;
    };
    const PlaceCase cases[] = {
        {SliderDirection::LeftToRight, {0, 0}, {0.25f, 1}, {0.25f, 0}, {0.25f, 1}},
        {SliderDirection::RightToLeft, {0.75f, 0}, {1, 1}, {0.75f, 0}, {0.75f, 1}},
        {SliderDirection::BottomToTop, {0, 0}, {1, 0.25f}, {0, 0.25f}, {1, 0.25f}},
        {SliderDirection::TopToBottom, {0, 0.75f}, {1, 1}, {0, 0.75f}, {1, 0.75f}},
    };
    Slider* slider = NewSlider();
    slider->set_value(0.25f);
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.direction));
        slider->SetDirection(c.direction, false);
        EXPECT_EQ(XY(slider->GetFillRect()->get_anchorMin()), c.fillMin);
        EXPECT_EQ(XY(slider->GetFillRect()->get_anchorMax()), c.fillMax);
        EXPECT_EQ(XY(slider->GetHandleRect()->get_anchorMin()), c.handleMin);
        EXPECT_EQ(XY(slider->GetHandleRect()->get_anchorMax()), c.handleMax);
    }
    // A filled fill image shows the value as its fraction and keeps the whole rect.
    m_FillImage->SetDrawMode(ImageDrawMode::Filled);
    // The last row left TopToBottom, so this is a real change and the parts are placed again, now
    // with a filled image. The fraction stays 0.25 although the direction is reversed.
    slider->SetDirection(SliderDirection::RightToLeft, false);
    EXPECT_EQ(m_FillImage->GetFillFraction(), 0.25f);
    EXPECT_EQ(XY(slider->GetFillRect()->get_anchorMin()), (std::vector<float> {0, 0}));
    EXPECT_EQ(XY(slider->GetFillRect()->get_anchorMax()), (std::vector<float> {1, 1}));
}

// The step is a tenth of the range, 10 / 10 = 1. Moves along the axis change the value and are
// used up by the slider, while moves across it go to a neighbour.
TEST_F(Sliders, AutomaticNavigationStepsTheValueAlongTheSlidersAxis)
{
    EventSystem* system = MakeEventSystem();
    Slider* slider = NewSlider();
    slider->SetMaximum(10.0f);
    slider->set_value(5.0f);
    TakeValues();
    NewControl<Selectable>("Beside", 300.0f, 0.0f);
    NewControl<Selectable>("Above", 0.0f, 100.0f);
    // The slider has to hold the selection first, so that the move across its axis has something
    // to pass on.
    slider->TakeSelection();
    // Sends one move event straight to the slider and returns the value after it, so each
    // expectation below builds on the one before.
    auto move = [&](MoveDirection direction)
    {
        auto* eventData = NavigationEventData::New(system);
        eventData->SetMoveDirection(direction);
        slider->HandleMove(eventData);
        return slider->get_value();
    };
    EXPECT_EQ(move(MoveDirection::Right), 6.0f) << "the control beside it is not a neighbour";
    EXPECT_EQ(move(MoveDirection::Left), 5.0f);
    slider->SetDirection(SliderDirection::RightToLeft, false);
    // With the direction reversed the right end is the low one, so moving right takes 5 down to 4.
    EXPECT_EQ(move(MoveDirection::Right), 4.0f);
    EXPECT_EQ(TakeValues(), (Log {"Slider:6", "Slider:5", "Slider:4"}));
    // Across its axis a move leaves the slider.
    EXPECT_EQ(move(MoveDirection::Up), 4.0f);
    EXPECT_EQ(system->GetSelectedObject()->get_name()->ToUTF8(), "Above");
}

// At 0.5 the handle covers -10 to 10 around the centre. A press at 5 hits it, so the value stays
// and the distance of 5 is kept as the offset. A press at 50 misses it and the value jumps to (100
// + 50) / 200 = 0.75.
TEST_F(Sliders, APressOnTheHandleKeepsTheValueAndBesideItJumps)
{
    Slider* slider = NewSlider();
    slider->set_value(0.5f);
    TakeValues();
    // On an overlay canvas screen points are world points; x is measured from the slider's
    // centre, where the 20-wide handle sits.
    const RadirEngine::Vector3 centre = slider->get_transform()->get_position();
    auto press = [&](float x)
    {
        auto* pointer = Pointer();
        pointer->SetPosition({centre.x + x, centre.y});
        slider->HandlePointerDown(pointer);
        return slider->get_value();
    };
    EXPECT_EQ(press(5.0f), 0.5f);
    EXPECT_EQ(slider->m_Offset.x, 5.0f);
    EXPECT_EQ(press(50.0f), 0.75f);
    EXPECT_EQ(TakeValues(), Log {"Slider:0.75"});
    // Other buttons do not drag.
    auto* right = Pointer(1);
    // The position is the slider's left end, where a press that counted would bring the value to
    // 0.
    right->SetPosition({centre.x - 100.0f, centre.y});
    slider->HandlePointerDown(right);
    EXPECT_EQ(slider->get_value(), 0.75f);
}
// A derived slider's override of the value change sees every change: enabling, the value setter
// and the range setters.
TEST_F(Sliders, EveryValueChangeGoesThroughTheOverridableStep)
{
    // In each entry the first number is the value handed to the step, before clamping or rounding.
    // Raising the minimum to 0.75 therefore still logs 0.5, and switching to whole numbers logs
    // 0.75. The second number is 0 when the slider is enabled and 1 for the setters.
    auto* slider = NewControl<WidgetsTests::HookLoggingSlider>("Hooked", 0.0f, 0.0f, 200.0f, 20.0f);
    EXPECT_EQ(TakeValues(), Log {"set:0:0"});
    slider->set_value(0.5f);
    slider->SetMinimum(0.75f);
    slider->SetWholeNumbers(true);
    EXPECT_EQ(TakeValues(), (Log {"set:0.5:1", "set:0.5:1", "set:0.75:1"}));
}
} // namespace

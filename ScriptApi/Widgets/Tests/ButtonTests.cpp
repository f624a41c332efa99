/*
 * Exercises a button's clicks and submits, first by calling its handlers directly and then through
 * the event system with a scripted touch. A listener on the click event writes to a shared widget
 * log, which the tests drain to see which clicks fired, while the tint shown tells which visual
 * state the button is in. The fixture builds each button with a chosen fade, because a fade of
 * zero makes tints readable at once and a longer one makes the timing of the submit routine
 * visible.
 */
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Widgets/Controls/Button.h"

#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Widgets/EventSystem/EventData.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/StandaloneInputModule.h"
#include "ScriptApi/Widgets/Graphics/GraphicRaycaster.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"
#include "ScriptApi/Widgets/Tests/EventSystemTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::Button;
using RadirEngine::UI::EventSystem;
using RadirEngine::UI::SelectableColors;
using Log = std::vector<std::string>;
using Rgba = std::vector<float>;

class Buttons : public WidgetsTests::ControlTest
{
protected:
    // A button whose tints are exact in binary: normal 0.25, pressed 0.75, disabled 0.125.
    Button* NewButton(float fade)
    {
        auto* button = NewControl<Button>("Button");
        SelectableColors colours = SelectableColors::GetDefault();
        colours.m_NormalColor = {0.25f, 0.25f, 0.25f, 1.0f};
        colours.m_PressedColor = {0.75f, 0.75f, 0.75f, 1.0f};
        colours.m_DisabledColor = {0.125f, 0.125f, 0.125f, 1.0f};
        colours.m_FadeDuration = fade;
        button->SetStateColors(colours);
        m_Listener = Listener(ObjectOf(button));
        button->GetClickEvent()->AddRuntimeListener(
            RadirEngine::Events::EventAction<>::Create(m_Listener, ListenerMethod("OnClick")));
        // The log is shared, so whatever creation and setup wrote is dropped before the test
        // starts counting.
        WidgetsTests::WidgetLog().clear();
        return button;
    }
    // Swapping empties the shared log, so each call returns only what was logged since the last
    // one.
    static Log TakeClicks()
    {
        Log log;
        log.swap(WidgetsTests::WidgetLog());
        return log;
    }

    // Kept so that a test can change how the listener reacts; it belongs to the button made last.
    WidgetsTests::ControlListener* m_Listener = nullptr;
};

TEST_F(Buttons, OnlyALeftClickOrASubmitOfAnActiveInteractableButtonFires)
{
    Button* button = NewButton(0.0f);
    struct ClickCase
    {
        const char* name;
        int pointerButton;
        Log expected;
    };
    const ClickCase clicks[] = {
        {"left", 0, {"Button:click"}},
        {"right", 1, {}},
        {"middle", 2, {}},
    };
    for (const ClickCase& c : clicks)
    {
        SCOPED_TRACE(c.name);
        button->HandlePointerClick(Pointer(c.pointerButton));
        EXPECT_EQ(TakeClicks(), c.expected);
    }

    // The two blocks are tested one at a time. Interactable is restored before the component is
    // disabled, so the second silence can come only from the disabled component.
    button->SetInteractable(false);
    button->HandlePointerClick(Pointer());
    button->HandleSubmit(nullptr);
    EXPECT_EQ(TakeClicks(), Log {});
    button->SetInteractable(true);
    SetEnabled(button, false);
    button->HandlePointerClick(Pointer());
    button->HandleSubmit(nullptr);
    EXPECT_EQ(TakeClicks(), Log {});
}

TEST_F(Buttons, ASubmitFiresEvenWhenAListenerBlocksTheButtonAndThenSkipsThePressedLook)
{
    Button* button = NewButton(0.0f);
    // The listener makes the button non-interactable from inside the click callback, between the
    // click and the pressed look that a submit would normally show.
    m_Listener->blockOnClick = button;
    button->HandleSubmit(nullptr);
    EXPECT_EQ(TakeClicks(), Log {"Button:click"});
    EXPECT_FALSE(button->GetInteractable());
    // The disabled tint of 0.125 must remain; 0.75 would mean the submit went on to the pressed
    // look.
    EXPECT_EQ(Channels(Shown(button)), (Rgba {0.125f, 0.125f, 0.125f, 1.0f}));
}

TEST_F(Buttons, TheSubmitRoutineRestoresTheStateAfterTheFade)
{
    // With no fade the routine's first step, run as it starts, already restores the state.
    Button* instant = NewButton(0.0f);
    instant->HandleSubmit(nullptr);
    EXPECT_EQ(TakeClicks(), Log {"Button:click"});
    EXPECT_EQ(Channels(Shown(instant)), (Rgba {0.25f, 0.25f, 0.25f, 1.0f}));
    DestroyObjectWithChecks(&ObjectOf(instant), true);

    // With a fade the pressed look lasts about the fade in real frames, then the state returns.
    Button* fading = NewButton(0.1f);
    fading->HandleSubmit(nullptr);
    // Three frames must still fall inside the fade of 0.1 seconds and thirteen in all must outlast
    // it, so these counts depend on the length of a test frame.
    for (int frame = 0; frame < 3; ++frame)
        m_Frames->Frame();
    EXPECT_EQ(Channels(Shown(fading)), (Rgba {0.75f, 0.75f, 0.75f, 1.0f}));
    for (int frame = 0; frame < 10; ++frame)
        m_Frames->Frame();
    EXPECT_EQ(Channels(Shown(fading)), (Rgba {0.25f, 0.25f, 0.25f, 1.0f}));
}

// A finger lands on the button in one player frame and lifts in a later one: the event system,
// run by the frames, presses the button (its pressed tint shows) and clicks it once.
TEST_F(Buttons, ATouchPressesAndClicksTheButtonInRealFrames)
{
    WidgetsTests::InstallScriptedInput();
    WidgetsTests::Scripted() = WidgetsTests::ScriptedInput {};
    EventSystem* system = MakeEventSystem();
    AddScript(ObjectOf(system), managed::ClassOf<RadirEngine::UI::StandaloneInputModule>());
    Add<RadirEngine::UI::GraphicRaycaster>(*m_Canvas);
    Button* button = NewButton(0.0f);
    // The touch is aimed at the button's own position, so it relies on the canvas placing world
    // and screen points alike.
    const RadirEngine::Vector3 centre = button->get_transform()->get_position();
    // The touch exists for a single frame. It is removed afterwards and the scripted input moves
    // on by a thirtieth of a second, so the next call starts a new input frame.
    auto frameWith = [&](int32_t phase)
    {
        WidgetsTests::Scripted().touches = {WidgetsTests::MakeTouch(0, centre.x, centre.y, phase)};
        m_Frames->Frame();
        WidgetsTests::Scripted().touches.clear();
        WidgetsTests::Scripted().NextFrame(1.0f / 30.0f);
    };
    m_Frames->Frame();
    frameWith(0); // began
    // The fade is zero, so the pressed tint is readable right after the frame that began the
    // touch. No click may have fired yet.
    EXPECT_EQ(Channels(Shown(button)), (Rgba {0.75f, 0.75f, 0.75f, 1.0f}));
    EXPECT_EQ(TakeClicks(), Log {});
    frameWith(3); // ended
    // One more frame runs before the log is read, so a second click arriving late would also fail
    // the comparison.
    m_Frames->Frame();
    EXPECT_EQ(TakeClicks(), Log {"Button:click"});
    // The scripted input is shared state, and resetting it keeps this touch sequence out of later
    // tests.
    WidgetsTests::Scripted() = WidgetsTests::ScriptedInput {};
}
} // namespace

/*
 * Drives a Selectable through its pointer, selection and property calls and reads back the result
 * as a tint, a list of animator triggers or the event system's selected object. Tests build their
 * controls with NewTinted, whose fade is zero unless a test asks for one, so a state change shows
 * in the canvas renderer at once. Pointer handlers and the flag setters feed ShouldHighlight and
 * the stored state, while interactability and canvas groups decide whether the disabled look
 * covers that state. The animator log and the controller switch are shared between tests, so they
 * are cleared or put back around the steps that use them.
 */
#include "ScriptApi/Widgets/Controls/Selectable.h"

#include "Runtime/Canvas/CanvasGroup.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "ScriptApi/Animation/Animator.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"
#include "ScriptApi/Widgets/Graphics/Graphic.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using RadirEngine::Color;
using RadirEngine::UI::EventData;
using RadirEngine::UI::EventSystem;
using RadirEngine::UI::Navigation;
using RadirEngine::UI::NavigationMode;
using RadirEngine::UI::PointerEventRecord;
using RadirEngine::UI::Selectable;
using RadirEngine::UI::SelectableColors;
using RadirEngine::UI::SelectableState;
using RadirEngine::UI::SelectableTransition;
using WidgetsTests::AnimatorLog;
using Rgba = std::vector<float>;

// Adds tinted controls and canvas groups to ControlTest, which supplies the canvas, the pointer
// records and the readers for the shown colour.
class Selectables : public WidgetsTests::ControlTest
{
protected:
    // Distinct colours, a multiplier of 2 and no fade, so every tint shows at once.
    static SelectableColors Colours(float fade = 0.0f)
    {
        // The channels are binary fractions, so doubling them is exact and the tests can compare
        // with equality. Normal shows as 0.125 * 2 = 0.25 and highlighted as 0.25 * 2 = 0.5, both
        // with alpha 0.5 * 2 = 1. Disabled shows as (0.25, 0.5, 0.75) with alpha 0.25 * 2 = 0.5.
        // Each state has its own result, so a wrong choice of state cannot pass for the right one.
        SelectableColors colours = SelectableColors::GetDefault();
        colours.m_NormalColor = {0.125f, 0.125f, 0.125f, 0.5f};
        colours.m_HighlightedColor = {0.25f, 0.25f, 0.25f, 0.5f};
        colours.m_PressedColor = {0.375f, 0.375f, 0.375f, 0.5f};
        colours.m_DisabledColor = {0.125f, 0.25f, 0.375f, 0.25f};
        colours.m_ColorScale = 2.0f;
        colours.m_FadeDuration = fade;
        return colours;
    }
    // Creates a 40 x 20 control at the origin and gives it the colours above. A fade above zero is
    // for tests that must tell an immediate change from a gradual one.
    Selectable* NewTinted(const char* name = "Control", Radir::GameObject* parent = nullptr, float fade = 0.0f)
    {
        auto* control = NewControl<Selectable>(name, 0.0f, 0.0f, 40.0f, 20.0f, parent);
        control->SetStateColors(Colours(fade));
        return control;
    }
    // The component is added on the native side by its name; what comes back is its script-side
    // wrapper, because the tests change the group through set_interactable.
    static RadirEngine::CanvasGroup* AddGroup(Radir::GameObject& gameObject)
    {
        CoreString error;
        ::Object* group = AddComponentByName(gameObject, "CanvasGroup", &error);
        EXPECT_NE(group, nullptr) << error.c_str();
        return static_cast<RadirEngine::CanvasGroup*>(GetManagedWrapper(group));
    }
    // The flag has no setter: it comes from stored data.
    static void IgnoreParents(RadirEngine::CanvasGroup* group)
    {
        // Writes the component out, changes one byte and reads the whole component back in. The
        // index counts from the end: the last byte is padding and the one before it is the flag. A
        // field added behind the flag would move it, and the check after the read is there to
        // catch that. A failed ASSERT_TRUE returns from this helper alone, and the calling test
        // carries on.
        auto& native = *static_cast<UI::CanvasGroup*>(ScriptingObjectGetCachedPtr(group));
        std::vector<uint8_t> bytes = StreamBytesOf(native);
        bytes[bytes.size() - 2] = 1; // the flag, before the padding to 4
        StreamIntoObject<StreamReadTransfer>(native, bytes);
        ASSERT_TRUE(native.GetIgnoreParentGroups());
    }
};

// A control as older data stored it: the navigation record and the transition under their former
// names, the record's mode under its own former name.
struct OlderNavigation
{
    // Read back by the test as the proof that the older name was found.
    int32_t mode = int32_t(NavigationMode::Vertical);
    static const char* GetTypeString() { return "Navigation"; }
    template<class T> void Transfer(T& transfer) { transfer.Transfer(mode, "mode"); }
};
struct OlderSelectable
{
    OlderNavigation navigation;
    // Differs from the tint transition a new control starts with, so the value can only come from
    // the stored data.
    int32_t transition = int32_t(SelectableTransition::SpriteSwap);
    static const char* GetTypeString() { return "MonoBehaviour"; }
    // The same function produces both the type tree and the bytes, so the two agree on order and
    // size. The names given here are the ones the tree carries, and the reader has nothing else to
    // match the fields by.
    template<class T> void Transfer(T& transfer)
    {
        transfer.Transfer(navigation, "navigation");
        transfer.Transfer(transition, "transition");
    }
};

TEST_F(Selectables, StoredSettingsReadUnderTheirFormerNames)
{
    Selectable* control = NewTinted();
    OlderSelectable stored;
    // The tree describes the layout of the bytes, so the reader finds fields by name and not by
    // position. That is what lets a control with renamed fields take in this record.
    const TypeTree tree = BuildTree(stored);
    const std::vector<uint8_t> bytes = WriteBytes(stored);
    BlockImage image(bytes, 16);
    TypeTreeReadTransfer transfer(tree.Root(), image.Reader(), 0, bytes.size(), 0);
    // Opens the root node of the tree, so that the script's fields are looked up among its
    // children. It has to be closed again once the script instance has been read.
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, true);
    TransferScriptInstance(transfer, control, control->GetClass(), nullptr);
    transfer.EndTransfer();
    EXPECT_EQ(control->GetNavigation().m_Mode, NavigationMode::Vertical);
    EXPECT_EQ(control->GetTransition(), SelectableTransition::SpriteSwap);
}

// Runs both ways of becoming non-interactable against three stored states. The disabled look lies
// over the state and does not replace it: a pressed control still reports Pressed while it shows
// the disabled colour.
TEST_F(Selectables, ANonInteractableControlTintsDisabledTimesTheMultiplierAndKeepsItsState)
{
    const std::vector<std::pair<const char*, SelectableState>> stored = {
        {"normal", SelectableState::Normal},
        {"highlighted", SelectableState::Highlighted},
        {"pressed", SelectableState::Pressed},
    };
    for (const char* reason : {"own flag", "group above"})
        for (const auto& [name, state] : stored)
        {
            SCOPED_TRACE(std::string(reason) + ", " + name);
            Radir::GameObject& panel = NewRect("Panel", m_Canvas);
            Selectable* control = NewTinted("Control", &panel);
            // Pressed needs both steps, entering and then pressing. A press without the pointer
            // inside counts as highlighted, as the highlight table further down shows.
            if (state != SelectableState::Normal)
                control->HandlePointerEnter(Pointer());
            if (state == SelectableState::Pressed)
                control->HandlePointerDown(Pointer());
            ASSERT_EQ(control->GetCurrentState(), state);

            // Compared as strings, so the text decides and not the address of the literal. In the
            // second case nothing calls OnCanvasGroupChanged by hand: the group's own change has
            // to reach the control below it.
            if (std::string(reason) == "own flag")
                control->SetInteractable(false);
            else
                AddGroup(panel)->set_interactable(false);
            EXPECT_FALSE(control->CanInteract());
            EXPECT_EQ(Channels(Shown(control)), (Rgba {0.25f, 0.5f, 0.75f, 0.5f}));
            EXPECT_EQ(control->GetCurrentState(), state);
            DestroyObjectWithChecks(&panel, true);
        }
}

// The five-second fade makes the timing visible: the colours are read directly after each call, so
// a tint that faded in would not have arrived yet.
TEST_F(Selectables, OutOfRangeStatesTintBlackAndResetTintsWhiteAtOnce)
{
    Selectable* control = NewTinted("Control", nullptr, 5.0f);
    SelectableColors colours = control->GetStateColors();
    // With a scale of 1 the expected value is the bare fallback colour, opaque black, with no
    // multiplier mixed into its alpha.
    colours.m_ColorScale = 1.0f;
    control->SetStateColors(colours);
    // The last argument asks for the change at once, past the fade. The cast forces a value that
    // none of the handlers used here would produce.
    Selectable::ApplyVisualStateOf(control, static_cast<SelectableState>(7), true);
    EXPECT_EQ(Channels(Shown(control)), (Rgba {0, 0, 0, 1}));

    // The reset ignores the five-second fade and the normal colour, and clears every flag.
    control->HandlePointerEnter(Pointer());
    // Entering and selecting raise two of the flags and bring the state to Highlighted, so the
    // reset has something to clear.
    control->HandleSelect(nullptr);
    Selectable::ResetStateNowOf(control);
    EXPECT_EQ(Channels(Shown(control)), (Rgba {1, 1, 1, 1}));
    EXPECT_FALSE(control->GetPointerInside() || control->GetPointerDown() || control->GetHasSelection());
    // The reset clears the inputs and the tint but does not work the state out again, so the last
    // computed state stays until the next event.
    EXPECT_EQ(control->GetCurrentState(), SelectableState::Highlighted);

    // Under the animation transition an out-of-range state fires no trigger.
    AddAnimator(control);
    // Switching the transition applies the current state and logs its triggers. The log is
    // therefore cleared after the switch and not before it.
    control->SetTransition(SelectableTransition::Animation);
    AnimatorLog().clear();
    Selectable::ApplyVisualStateOf(control, static_cast<SelectableState>(7), true);
    EXPECT_TRUE(AnimatorLog().empty());
}

// With a ten-second fade, the full highlight of 0.25 * 2 = 0.5 can show right after enabling only
// if the first application skips the fade.
TEST_F(Selectables, AControlEnabledWhileSelectedStartsHighlightedAtOnce)
{
    Selectable* control = NewTinted("Control", nullptr, 10.0f);
    // The flag is raised while the control is disabled, so it is the enabling that has to read it
    // and turn it into a state.
    SetEnabled(control, false);
    control->SetHasSelection(true);
    SetEnabled(control, true);
    EXPECT_EQ(control->GetCurrentState(), SelectableState::Highlighted);
    EXPECT_EQ(Channels(Shown(control)), (Rgba {0.5f, 0.5f, 0.5f, 1.0f}));
}

// Works by painting over the control: a marker colour goes straight to the canvas renderer, behind
// the control's back. Any re-applied state would replace it with the normal tint, so a surviving
// marker means that the setter did nothing.
TEST_F(Selectables, SettingAPropertyToItsCurrentValueReappliesNothing)
{
    Selectable* control = NewTinted();
    const Color marker {0.7f, 0.6f, 0.5f, 0.4f};
    // Each entry hands a property the value it already has. The last one passes true because a new
    // control starts out interactable.
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"navigation", [&] { control->SetNavigation(control->GetNavigation()); }},
        {"transition", [&] { control->SetTransition(control->GetTransition()); }},
        {"colours", [&] { control->SetStateColors(control->GetStateColors()); }},
        {"sprite state", [&] { control->SetSpriteState(control->GetSpriteState()); }},
        {"trigger names", [&] { control->SetTriggerNames(control->GetTriggerNames()); }},
        {"target graphic", [&] { control->SetTargetGraphic(control->GetTargetGraphic()); }},
        {"interactable", [&] { control->SetInteractable(true); }},
    };
    for (const auto& [name, set] : setters)
    {
        SCOPED_TRACE(name);
        // Painted again in each round, so that a setter which did overwrite the marker fails under
        // its own name and does not disturb the ones after it.
        control->GetTargetGraphic()->GetCanvasRenderer()->SetColor(marker);
        set();
        EXPECT_EQ(Channels(Shown(control)), Channels(marker));
    }
    // A different value does re-apply.
    Navigation horizontal = control->GetNavigation();
    // The marker from the last round is still showing here. The changed mode brings back the
    // normal tint, 0.125 * 2 = 0.25 with alpha 0.5 * 2 = 1, which also proves that the marker
    // method can detect a re-application.
    horizontal.m_Mode = NavigationMode::Horizontal;
    control->SetNavigation(horizontal);
    EXPECT_EQ(Channels(Shown(control)), (Rgba {0.25f, 0.25f, 0.25f, 1.0f}));
}

// The control sits under an inner group, which sits under an outer one. The walk goes upwards and
// each group it reaches may block. A group that ignores its parents is itself still counted, but
// ends the walk there.
TEST_F(Selectables, TheCanvasGroupWalkStopsAtAGroupThatBlocksOrIgnoresItsParents)
{
    struct WalkCase
    {
        const char* name;
        bool outerInteractable;
        bool innerIgnoresParents;
        bool innerInteractable;
        bool expected;
    };
    // In the second row the outer group blocks, but the inner one ends the walk before it is
    // reached, so the control stays interactable. The third row turns this round: the inner group
    // blocks for itself although everything above it would allow interaction.
    const WalkCase cases[] = {
        {"a blocking group above blocks", false, false, true, false},
        {"an ignoring group hides the blocking one above it", false, true, true, true},
        {"an ignoring group still counts itself", true, true, false, false},
        {"nothing blocks", true, false, true, true},
    };
    for (const WalkCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Radir::GameObject& outer = NewRect("Outer", m_Canvas);
        Radir::GameObject& inner = NewRect("Inner", &outer);
        Selectable* control = NewTinted("Control", &inner);
        AddGroup(outer)->set_interactable(c.outerInteractable);
        RadirEngine::CanvasGroup* group = AddGroup(inner);
        if (c.innerIgnoresParents)
            IgnoreParents(group);
        group->set_interactable(c.innerInteractable);
        // One of the settings came in through stored data and not through a setter, so the control
        // is told by hand to look at its groups again before it is asked.
        control->OnCanvasGroupChanged();
        EXPECT_EQ(control->CanInteract(), c.expected);
        DestroyObjectWithChecks(&outer, true);
    }
}

// The answer depends on three flags of the control and on which object the pointer pressed.
// Selection is enough where the control is not itself held down. Otherwise a hovered control
// highlights if nothing or itself was pressed, and a control dragged out of highlights if the
// press began on it.
TEST_F(Selectables, HighlightFollowsThePressTargetOfThePointer)
{
    struct HighlightCase
    {
        const char* name;
        bool inside;
        bool down;
        int pressTarget; // 0 none, 1 this control, 2 another control
        bool selected;
        bool expected;
    };
    // The rows that hover while another control is pressed differ in the selection alone, which is
    // what turns the answer from false to true.
    const HighlightCase cases[] = {
        {"hovered, nothing pressed", true, false, 0, false, true},
        {"hovered after a press here", true, false, 1, false, true},
        {"hovered while another is pressed", true, false, 2, false, false},
        {"hovered while another is pressed, but selected", true, false, 2, true, true},
        {"pressed here and dragged out", false, true, 1, false, true},
        {"pressed elsewhere and outside", false, true, 2, false, false},
        {"held down shows pressed instead", true, true, 1, false, false},
        {"neither hovered nor selected", false, false, 0, false, false},
    };
    Selectable* control = NewTinted("Control");
    Selectable* other = NewTinted("Other");
    for (const HighlightCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        PointerEventRecord* pointer = Pointer();
        // The press target is a game object, not the control, so ShouldHighlight has to compare it
        // with the game object the control sits on.
        pointer->SetPressTarget(c.pressTarget == 1 ? control->get_gameObject()
                : c.pressTarget == 2               ? other->get_gameObject()
                                                   : nullptr);
        // The flags are set directly, without the handlers, so that each combination can be
        // reached on its own. All three are written in every round because the same control serves
        // every row.
        control->SetPointerInside(c.inside);
        control->SetPointerDown(c.down);
        control->SetHasSelection(c.selected);
        EXPECT_EQ(control->ShouldHighlight(pointer), c.expected);
    }
    // Without a pointer record, hovering alone highlights.
    control->SetPointerInside(true);
    control->SetPointerDown(false);
    control->SetHasSelection(false);
    EXPECT_TRUE(control->ShouldHighlight(nullptr));
}

// Two records have to agree: the event system's selected object and the control's own selection
// flag. Switching interactability off must clear both.
TEST_F(Selectables, BecomingNonInteractableGivesTheSelectionUp)
{
    EventSystem* system = MakeEventSystem();
    Selectable* control = NewTinted("Control");
    control->TakeSelection();
    // Compares the engine objects behind the two wrappers. It is an assertion because the rest of
    // the test means nothing if the control was not selected first.
    ASSERT_TRUE(RadirEngine::Object::SameEngineObject(system->GetSelectedObject(), control->get_gameObject()));
    control->SetInteractable(false);
    EXPECT_EQ(system->GetSelectedObject(), nullptr);
    EXPECT_FALSE(control->GetHasSelection());

    // Taking the selection ignores interactability; turning the flag back on keeps it.
    control->TakeSelection();
    control->SetInteractable(true);
    EXPECT_TRUE(RadirEngine::Object::SameEngineObject(system->GetSelectedObject(), control->get_gameObject()));
}

// Selecting and marking the pointer down are separate effects of one press. Without
// interactability or with navigation mode None the press still marks the pointer down but selects
// nothing; a button other than 0 does neither.
TEST_F(Selectables, APressSelectsOnlyAnInteractableNavigableControl)
{
    struct PressCase
    {
        const char* name;
        bool interactable;
        NavigationMode mode;
        int button;
        bool selects;
        bool down;
    };
    const PressCase cases[] = {
        {"interactable", true, NavigationMode::Automatic, 0, true, true},
        {"not interactable", false, NavigationMode::Automatic, 0, false, true},
        {"not navigable", true, NavigationMode::None, 0, false, true},
        {"right button", true, NavigationMode::Automatic, 1, false, false},
    };
    EventSystem* system = MakeEventSystem();
    for (const PressCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Selectable* control = NewTinted("Control");
        control->SetInteractable(c.interactable);
        // The mode is one part of the navigation record, so the record is read, changed and set as
        // a whole. The other parts keep their values.
        Navigation navigation = control->GetNavigation();
        navigation.m_Mode = c.mode;
        control->SetNavigation(navigation);
        // Emptied before the press, so a selection found afterwards can only come from it.
        system->SelectObject(nullptr);
        control->HandlePointerDown(Pointer(c.button));
        EXPECT_EQ(
            RadirEngine::Object::SameEngineObject(system->GetSelectedObject(), control->get_gameObject()), c.selects);
        EXPECT_EQ(control->GetPointerDown(), c.down);
        DestroyObjectWithChecks(&ObjectOf(control), true);
    }
    // Without an event system a press only marks the pointer down.
    EventSystem::SetCurrent(nullptr);
    Selectable* alone = NewTinted("Alone");
    alone->HandlePointerDown(Pointer());
    alone->TakeSelection();
    EXPECT_TRUE(alone->GetPointerDown());
}

// All four triggers are reset before one is set, so a trigger left over from an earlier state
// cannot stay raised next to the new one. The order of the log entries is part of what is checked.
TEST_F(Selectables, TheAnimationTransitionResetsTheFourTriggersThenSetsTheStatesOne)
{
    Selectable* control = NewTinted();
    // The animator has to be there before the transition is switched, because the switch itself
    // applies the current state and fires the triggers. The clearing between the two leaves only
    // the entries of that switch.
    AddAnimator(control);
    AnimatorLog().clear();
    control->SetTransition(SelectableTransition::Animation);
    EXPECT_EQ(AnimatorLog(),
        (std::vector<std::string> {
            "reset Normal", "reset Pressed", "reset Highlighted", "reset Disabled", "set Normal"}));

    struct SilentCase
    {
        const char* name;
        std::function<void()> arrange;
        // False for the row that empties just the highlighted trigger's name. The pointer enter
        // stays silent there, but the reset would fire the normal trigger, so it is left out.
        bool resetIsSilentToo = true; // the reset fires the normal trigger, which is still named
    };
    // These lambdas refer to the variable control and not to the object it pointed to when the
    // table was made. The loop points it at the fresh control before it runs them.
    const SilentCase silent[] = {
        {"no controller", [] { WidgetsTests::AnimatorHasController() = false; }},
        {"no trigger names", [&] { control->SetTriggerNames(nullptr); }},
        {"an empty trigger name",
            [&] { control->GetTriggerNames()->set_highlightedTrigger(managed::String::NewFromUTF8("")); }, false},
        {"animator disabled",
            [&] { static_cast<Behaviour*>(ScriptingObjectGetCachedPtr(control->GetAnimator()))->SetEnabled(false); }},
    };
    for (const SilentCase& c : silent)
    {
        SCOPED_TRACE(c.name);
        Selectable* quiet = NewControl<Selectable>("Quiet");
        AddAnimator(quiet);
        quiet->SetTransition(SelectableTransition::Animation);
        // Redirects the table's lambdas to this round's control. Without it they would change the
        // first control and the new one would go on firing.
        control = quiet;
        c.arrange();
        // Setting the transition has already logged triggers for this control, so the log is
        // emptied once the round is arranged. What follows has to come from the pointer or the
        // reset.
        AnimatorLog().clear();
        quiet->HandlePointerEnter(Pointer());
        if (c.resetIsSilentToo)
            Selectable::ResetStateNowOf(quiet);
        EXPECT_TRUE(AnimatorLog().empty());
        // The controller switch is shared state outside the control. Left false, it would silence
        // the rows that follow, and they would pass for the wrong reason.
        WidgetsTests::AnimatorHasController() = true;
        DestroyObjectWithChecks(&ObjectOf(quiet), true);
    }
}
} // namespace

/*
 * Checks how toggles and their group switch each other on and off, in which order listeners hear
 * of it, and when the check mark's alpha follows. The fixture builds toggles wired to a listener
 * whose calls land in the shared widget log as "name:value" strings, and tests compare the log as
 * a whole, so order and missing calls count too. What the setup wrote has to be dropped before the
 * change under test, which NewToggle does at its end and a bare TakeLog does later.
 */
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Widgets/Controls/Toggle.h"
#include "ScriptApi/Widgets/Controls/ToggleGroup.h"

#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Widgets/Graphics/Image.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"
#include "ScriptApi/Widgets/Tests/WidgetTestScripts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::Image;
using RadirEngine::UI::Toggle;
using RadirEngine::UI::ToggleGroup;
using RadirEngine::UI::ToggleTransition;
using Log = std::vector<std::string>;

class Toggles : public WidgetsTests::ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        m_Group = Add<ToggleGroup>(NewRect("Group", m_Canvas));
    }
    // A toggle with a check mark and a listener, in the group when `grouped`.
    Toggle* NewToggle(const char* name, bool on, bool grouped = true)
    {
        auto* toggle = NewControl<Toggle>(name);
        toggle->graphic = NewGraphic<Image>("Check", ObjectOf(toggle), 10.0f, 10.0f);
        toggle->toggleTransition = ToggleTransition::None;
        toggle->GetValueChangedEvent()->AddRuntimeListener(
            RadirEngine::Events::EventAction<bool>::Create(Listener(ObjectOf(toggle)), ListenerMethod("OnSwitch")));
        // The state is set before the toggle joins, so one that is on joins as on, and members
        // already on are switched off by that.
        toggle->ChangeOnState(on, false);
        if (grouped)
            toggle->SetGroup(m_Group);
        WidgetsTests::WidgetLog().clear();
        return toggle;
    }
    static Log TakeLog()
    {
        Log log;
        // The swap leaves the shared log empty, so an entry is returned by one call only.
        log.swap(WidgetsTests::WidgetLog());
        return log;
    }
    // Reads the renderer's colour, where the mark shows as 1 and hides as 0.
    static float CheckAlpha(Toggle* toggle) { return toggle->graphic->GetCanvasRenderer()->GetColor().a; }

    ToggleGroup* m_Group = nullptr;
};

TEST_F(Toggles, SwitchingOnAMemberSwitchesTheOtherOffFirst)
{
    Toggle* a = NewToggle("A", true);
    Toggle* b = NewToggle("B", false);
    // The group switches A off, events included, before B raises its own, hence A:false ahead of
    // B:true.
    b->SetOnState(true);
    EXPECT_EQ(TakeLog(), (Log {"A:false", "B:true"}));
    EXPECT_FALSE(a->GetOnState());
    EXPECT_EQ(CheckAlpha(a), 0.0f);
    EXPECT_EQ(CheckAlpha(b), 1.0f);
}

TEST_F(Toggles, MovingAToggleThatIsOnLeavesItsOldGroupAndSwitchesTheNewOnesOff)
{
    Toggle* a = NewToggle("A", true);
    ToggleGroup* other = Add<ToggleGroup>(NewRect("Other", m_Canvas));
    // Kept out of m_Group, since joining it while on would switch A off before the move.
    Toggle* b = NewToggle("B", true, false);
    b->SetGroup(other);
    TakeLog();
    a->SetGroup(other);
    // A stays on through the move and raises nothing; only the member it displaces does.
    EXPECT_EQ(TakeLog(), Log {"B:false"});
    EXPECT_FALSE(m_Group->m_Toggles->Contains(a));
    EXPECT_TRUE(other->m_Toggles->Contains(a));
}

TEST_F(Toggles, TheLastMemberOnStaysOnUnlessTheGroupAllowsSwitchingOff)
{
    struct OffCase
    {
        bool allowSwitchOff;
        bool staysOn;
        Log events;
    };
    // A refused switch still raises the event, with the value the toggle ends on: A:true.
    const OffCase cases[] = {
        {false, true, {"A:true"}},
        {true, false, {"A:false"}},
    };
    for (const OffCase& c : cases)
    {
        SCOPED_TRACE(c.allowSwitchOff ? "allowed" : "refused");
        m_Group->SetAllowSwitchOff(c.allowSwitchOff);
        Toggle* a = NewToggle("A", true);
        a->SetOnState(false);
        EXPECT_EQ(a->GetOnState(), c.staysOn);
        EXPECT_EQ(CheckAlpha(a), c.staysOn ? 1.0f : 0.0f);
        EXPECT_EQ(TakeLog(), c.events);
        // Removed so that the next case's toggle doesn't share the group with this one.
        DestroyObjectWithChecks(&ObjectOf(a), true);
    }
}

TEST_F(Toggles, SetAllOffSwitchesEveryMemberOffAndKeepsTheFlag)
{
    Toggle* a = NewToggle("A", true);
    Toggle* b = NewToggle("B", false);
    b->ChangeOnState(true, false);
    a->ChangeOnState(true, false); // switches b off again: only one stays on
    // Writing the field goes round the group, which would otherwise switch A off.
    b->m_IsOn = true; // both on, as after an unregistered join
    TakeLog();
    m_Group->SetAllOff();
    EXPECT_FALSE(a->GetOnState() || b->GetOnState());
    EXPECT_EQ(TakeLog(), (Log {"A:false", "B:false"}));
    // With this flag false a lone SetOnState(false) is refused, yet SetAllOff gets both off and
    // the flag reads false afterwards.
    EXPECT_FALSE(m_Group->GetAllowSwitchOff());
    EXPECT_FALSE(m_Group->AnyOn());
}

TEST_F(Toggles, ADisabledMemberJoinsWithoutNotifyingWhenEnabled)
{
    Toggle* a = NewToggle("A", true);
    Toggle* b = NewToggle("B", false);
    SetEnabled(b, false);
    // Switched on while disabled, it leaves the group alone.
    b->SetOnState(true);
    EXPECT_EQ(TakeLog(), Log {"B:true"});
    EXPECT_TRUE(a->GetOnState());
    // Enabling only registers it: both stay on until the next change.
    SetEnabled(b, true);
    EXPECT_EQ(TakeLog(), Log {});
    EXPECT_TRUE(a->GetOnState() && b->GetOnState());

    // The group's sequence of members that are on is read as it is walked.
    auto* on = reinterpret_cast<RadirEngine::UI::ToggleGroupOnEnumerator*>(m_Group->OnToggles());
    ASSERT_TRUE(on->MoveNext());
    EXPECT_EQ(on->get_Current(), a);
    // B is still to come in the walk; a list collected at the start would return it even now.
    b->m_IsOn = false;
    EXPECT_FALSE(on->MoveNext());
}

TEST_F(Toggles, NotifyingForAToggleOutsideTheGroupRaisesBeforeSwitchingAnything)
{
    Toggle* a = NewToggle("A", true);
    Toggle* stranger = NewToggle("Stranger", false, false);
    auto raised = ScriptApiTests::CatchManaged([&] { m_Group->NotifyOn(stranger); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "Toggle Stranger is not part of ToggleGroup Group.");
    // The membership check comes before any switching, so a failed call leaves A as it was.
    EXPECT_TRUE(a->GetOnState());
}

TEST_F(Toggles, TheCheckMarkSwitchesAtOnceOnlyWithoutTheFade)
{
    struct EffectCase
    {
        ToggleTransition transition;
        bool offAtOnce;
    };
    const EffectCase cases[] = {
        {ToggleTransition::None, true},
        {ToggleTransition::Fade, false},
    };
    for (const EffectCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.transition));
        // Ungrouped, so that no group can refuse to switch it off.
        Toggle* toggle = NewToggle("Toggle", true, false);
        toggle->toggleTransition = c.transition;
        toggle->SetOnState(false);
        EXPECT_EQ(CheckAlpha(toggle) == 0.0f, c.offAtOnce);
        // Six frames are enough for the fade to reach 0; without a fade they change nothing.
        for (int frame = 0; frame < 6; ++frame)
            m_Frames->Frame();
        EXPECT_EQ(CheckAlpha(toggle), 0.0f);
        DestroyObjectWithChecks(&ObjectOf(toggle), true);
    }
}
} // namespace

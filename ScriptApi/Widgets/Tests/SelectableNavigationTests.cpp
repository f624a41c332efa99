/*
 * Checks how a control finds its neighbour in a direction and how a move event passes the
 * selection there. The navigation record's mode picks between no result, a fixed target and a
 * search by position; the search starts at the control's edge, follows its rotated axes and skips
 * controls that can't take part. The first tests query the neighbour lookups directly, while the
 * last one sends move events through an event system and reads the selected object back. Targets
 * that have been destroyed count as absent throughout, both in record comparison and in moves.
 */
#include "ScriptApi/Widgets/Controls/Navigation.h"
#include "ScriptApi/Widgets/Controls/Selectable.h"

#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Widgets/EventSystem/EventSystem.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/Tests/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using RadirEngine::UI::EventSystem;
using RadirEngine::UI::MoveDirection;
using RadirEngine::UI::Navigation;
using RadirEngine::UI::NavigationEventData;
using RadirEngine::UI::NavigationMode;
using RadirEngine::UI::Selectable;

class Navigating : public WidgetsTests::ControlTest
{
protected:
    static void SetMode(Selectable* control, NavigationMode mode)
    {
        // Edits a copy and sets it back whole, so the explicit targets already in the record are
        // kept.
        Navigation navigation = control->GetNavigation();
        navigation.m_Mode = mode;
        control->SetNavigation(navigation);
    }
    // The neighbour's object name, or "none".
    static std::string Neighbour(Selectable* control, MoveDirection direction)
    {
        // Anything but Left, Right or Up falls through to the downward lookup, even None, so pass
        // only the four real directions.
        Selectable* found = direction == MoveDirection::Left ? Selectable::NeighbourLeftOf(control)
            : direction == MoveDirection::Right              ? Selectable::NeighbourRightOf(control)
            : direction == MoveDirection::Up                 ? Selectable::NeighbourUpOf(control)
                                                             : Selectable::NeighbourDownOf(control);
        return found != nullptr ? found->get_gameObject()->get_name()->ToUTF8() : "none";
    }
    // Destroys the whole object, not just the control. Callers count on it being gone by the next
    // statement, as the edge cases reuse one candidate name and position range.
    void Destroy(Selectable* control) { DestroyObjectWithChecks(&ObjectOf(control), true); }
};

TEST_F(Navigating, TheDefaultRecordSearchesBothAxesAndRecordsCompareTargetsAsEngineObjects)
{
    const Navigation defaults = Navigation::GetDefault();
    EXPECT_EQ(defaults.m_Mode, NavigationMode::Automatic);
    EXPECT_TRUE(defaults.m_SelectOnUp == nullptr && defaults.m_SelectOnDown == nullptr
        && defaults.m_SelectOnLeft == nullptr && defaults.m_SelectOnRight == nullptr);
    EXPECT_EQ(NewControl<Selectable>("Fresh")->GetNavigation().m_Mode, NavigationMode::Automatic);

    Selectable* a = NewControl<Selectable>("A");
    Selectable* b = NewControl<Selectable>("B");
    Navigation toA = defaults;
    toA.m_SelectOnLeft = a;
    Navigation toB = defaults;
    toB.m_SelectOnLeft = b;
    EXPECT_FALSE(toA.Equals(toB));
    // Two destroyed targets are both absent.
    Destroy(a);
    Destroy(b);
    EXPECT_TRUE(toA.Equals(toB));
    // toA still holds a non-null pointer to the destroyed control, yet equals a record whose
    // targets are all null, so the comparison can't be a plain pointer test.
    EXPECT_TRUE(toA.Equals(defaults));
}

TEST_F(Navigating, TheModeDecidesWhichMovesSearch)
{
    Selectable* centre = NewControl<Selectable>("Centre");
    NewControl<Selectable>("Left", -100.0f, 0.0f);
    Selectable* right = NewControl<Selectable>("Right", 100.0f, 0.0f);
    NewControl<Selectable>("Up", 0.0f, 100.0f);
    NewControl<Selectable>("Down", 0.0f, -100.0f);
    // The first target slot after the mode is up. It holds the control lying to the right, so an
    // upward lookup yields "Right" only if the explicit target is used; a search by position would
    // yield "Up".
    Navigation explicitUpOnly {NavigationMode::Explicit, right, nullptr, nullptr, nullptr};

    struct ModeCase
    {
        const char* name;
        Navigation navigation;
        const char* left;
        const char* right;
        const char* up;
        const char* down;
    };
    const ModeCase cases[] = {
        {"automatic", {NavigationMode::Automatic, nullptr, nullptr, nullptr, nullptr}, "Left", "Right", "Up", "Down"},
        {"horizontal", {NavigationMode::Horizontal, nullptr, nullptr, nullptr, nullptr}, "Left", "Right", "none",
            "none"},
        {"vertical", {NavigationMode::Vertical, nullptr, nullptr, nullptr, nullptr}, "none", "none", "Up", "Down"},
        {"explicit, only up set", explicitUpOnly, "none", "none", "Right", "none"},
        {"none", {NavigationMode::None, nullptr, nullptr, nullptr, nullptr}, "none", "none", "none", "none"},
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Replaces the whole record, so no target or mode carries over from the previous case.
        centre->SetNavigation(c.navigation);
        EXPECT_EQ(Neighbour(centre, MoveDirection::Left), c.left);
        EXPECT_EQ(Neighbour(centre, MoveDirection::Right), c.right);
        EXPECT_EQ(Neighbour(centre, MoveDirection::Up), c.up);
        EXPECT_EQ(Neighbour(centre, MoveDirection::Down), c.down);
    }
}

TEST_F(Navigating, TheSearchScoresOnlyCandidatesInFrontOfTheEdge)
{
    // The centre's right edge is at x = 20: a candidate straight above it is at exactly 90°.
    struct EdgeCase
    {
        const char* name;
        float x;
        const char* expected;
    };
    // Measured from the edge at x = 20, the candidates lie 0, 0.5 and -20 along the rightward
    // axis. Only a forward distance above zero qualifies, so 20.5 is found although it is almost
    // straight up.
    const EdgeCase cases[] = {
        {"at exactly 90 degrees", 20.0f, "none"},
        {"just in front", 20.5f, "Candidate"},
        {"behind", 0.0f, "none"},
    };
    Selectable* centre = NewControl<Selectable>("Centre");
    for (const EdgeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Selectable* candidate = NewControl<Selectable>("Candidate", c.x, 100.0f);
        EXPECT_EQ(Neighbour(centre, MoveDirection::Right), c.expected);
        // Without this, the candidate at 20.5 would still be found in the "behind" case.
        Destroy(candidate);
    }

    // Non-interactable and non-navigable candidates are passed over for a farther one.
    Selectable* blocked = NewControl<Selectable>("Blocked", 60.0f, 0.0f);
    blocked->SetInteractable(false);
    Selectable* unnavigable = NewControl<Selectable>("Unnavigable", 80.0f, 0.0f);
    // Mode None also removes a control as a target for others, not only its own searching. At 80
    // it would otherwise beat the one at 300.
    SetMode(unnavigable, NavigationMode::None);
    NewControl<Selectable>("Far", 300.0f, 0.0f);
    EXPECT_EQ(Neighbour(centre, MoveDirection::Right), "Far");
}

TEST_F(Navigating, EqualScoresKeepTheEarlierEnabledControl)
{
    Selectable* centre = NewControl<Selectable>("Centre");
    // Seen from the centre's right edge, the two lie at (100, 30) and (100, -30): same forward
    // distance and same length, hence a tie that only the order can settle.
    Selectable* upper = NewControl<Selectable>("Upper", 120.0f, 30.0f);
    NewControl<Selectable>("Lower", 120.0f, -30.0f);
    EXPECT_EQ(Neighbour(centre, MoveDirection::Right), "Upper");
    // Disabling and enabling again puts this control behind the other in the enabled order, which
    // flips the tie without moving anything.
    SetEnabled(upper, false);
    SetEnabled(upper, true);
    EXPECT_EQ(Neighbour(centre, MoveDirection::Right), "Lower");
}

TEST_F(Navigating, ARotatedControlSearchesAlongItsRotatedAxes)
{
    Selectable* centre = NewControl<Selectable>("Centre");
    NewControl<Selectable>("Right", 100.0f, 0.0f);
    NewControl<Selectable>("Up", 0.0f, 100.0f);
    // A quarter turn about z carries local right (1, 0) to (0, 1) and local down (0, -1) to (1,
    // 0), so Right now finds the control above and Down the one at the right.
    centre->get_transform()->set_localRotation(RadirEngine::Quaternion::FromEulerDegrees(0.0f, 0.0f, 90.0f));
    EXPECT_EQ(Neighbour(centre, MoveDirection::Right), "Up");
    EXPECT_EQ(Neighbour(centre, MoveDirection::Down), "Right");
}

TEST_F(Navigating, AMoveHandsTheSelectionToTheNeighbourUnlessItIsGone)
{
    EventSystem* system = MakeEventSystem();
    Selectable* centre = NewControl<Selectable>("Centre");
    Selectable* right = NewControl<Selectable>("Right", 100.0f, 0.0f);
    Selectable* left = NewControl<Selectable>("Left", -100.0f, 0.0f);
    // Sends one move and returns the name of whatever is selected afterwards. The op_Implicit test
    // is the engine's own null check, so a destroyed selection reads as "none" instead of being
    // dereferenced.
    auto move = [&](Selectable* from, MoveDirection direction)
    {
        auto* eventData = NavigationEventData::New(system);
        eventData->SetMoveDirection(direction);
        from->HandleMove(eventData);
        RadirEngine::GameObject* selected = system->GetSelectedObject();
        return RadirEngine::Object::op_Implicit(selected) ? selected->get_name()->ToUTF8() : std::string("none");
    };
    centre->TakeSelection();
    EXPECT_EQ(move(centre, MoveDirection::Right), "Right");
    EXPECT_TRUE(right->GetHasSelection());
    EXPECT_FALSE(centre->GetHasSelection());
    // A move without a direction leaves the selection where the previous move put it.
    EXPECT_EQ(move(right, MoveDirection::None), "Right");

    // A destroyed explicit target counts as absent: the selection stays.
    centre->TakeSelection();
    // The third target slot is left. Selection was taken back to the centre first, since the
    // earlier moves had left it on "Right" and the final check would otherwise see that name.
    centre->SetNavigation({NavigationMode::Explicit, nullptr, nullptr, left, nullptr});
    Destroy(left);
    EXPECT_EQ(move(centre, MoveDirection::Left), "Centre");
}
} // namespace

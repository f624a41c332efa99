/*
 * Feeds made-up mouse, touch and axis input to an event system frame by frame and compares the
 * events that recorder components log with the expected order. Input is written to the shared
 * Scripted() state before a frame runs, the input module turns it into pointer events, and
 * TakeLog() hands over the entries since the last take, so each check covers just its own step.
 * The first fixture starts with a StandaloneInputModule in place, while the two later ones leave
 * the building of the system to their tests, where the kind and order of modules matter.
 */
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "ScriptApi/Widgets/EventSystem/InputModuleBase.h"
#include "ScriptApi/Widgets/EventSystem/PointerModuleBase.h"
#include "ScriptApi/Widgets/EventSystem/RaycasterRegistry.h"
#include "ScriptApi/Widgets/EventSystem/StandaloneInputModule.h"
#include "ScriptApi/Widgets/EventSystem/TouchInputModule.h"
#include "ScriptApi/Widgets/Tests/EventSystemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using RadirEngine::UI::InputModuleBase;
using RadirEngine::UI::MoveDirection;
using WidgetsTests::DragRecorder;
using WidgetsTests::HoverRecorder;
using WidgetsTests::MakeTouch;
using WidgetsTests::PressRecorder;
using WidgetsTests::Scripted;
using WidgetsTests::SelectRecorder;
using Log = std::vector<std::string>;

// Phases as the plain integers that a touch's m_Phase holds.
constexpr int32_t kBegan = 0;
constexpr int32_t kMoved = 1;
constexpr int32_t kEnded = 3;

class PointerInput : public WidgetsTests::EventSystemTest
{
protected:
    // The base fixture is set up first because the event system is then built inside it. Module()
    // relies on the module named here.
    void SetUp() override
    {
        EventSystemTest::SetUp();
        MakeEventSystem("StandaloneInputModule");
    }
    // One frame with these touches at this time.
    void TouchFrame(std::vector<RadirEngine::Touch> touches, float time)
    {
        // The touches and the time must be in place before Frame(), which is when the module reads
        // them.
        Scripted().touches = std::move(touches);
        Scripted().unscaledTime = time;
        Frame(0.0f);
        // Emptied so that a later mouse frame is not taken for a touch frame: the mouse is not
        // read while touches are present, and the right-button test goes on with the mouse after
        // its touches.
        Scripted().touches.clear();
    }
    // A left click: the button goes down in one frame and up in the next.
    void Click(float time)
    {
        Scripted().mouse = {10.0f, 10.0f, 0.0f};
        Scripted().unscaledTime = time;
        Scripted().mouseDown[0] = true;
        Frame(0.05f);
        Scripted().mouseUp[0] = true;
        Frame(0.0f);
    }
    // The cast is unchecked and holds because SetUp() asked for this module type. The
    // destroyed-module test calls this before running a frame, so the module has to be current as
    // soon as SetUp() is done.
    RadirEngine::UI::StandaloneInputModule* Module()
    {
        return static_cast<RadirEngine::UI::StandaloneInputModule*>(m_System->get_currentInputModule());
    }
};

TEST(MoveDirections, TheDeadZoneAndTheLargerComponentDecide)
{
    struct Case
    {
        float x;
        float y;
        MoveDirection expected;
    };
    // The limit applies to the squared length: (-0.7, 0.2) gives 0.49 + 0.04 = 0.53, which passes,
    // and the larger x with its sign then picks Left. (0, -0.6) lies on the edge and still counts
    // as a move. A NaN compares false with everything, so a plain "below the limit" test would let
    // it through; the last row demands None for it.
    const Case cases[] = {
        {0.3f, 0.3f, MoveDirection::None}, // 0.18 is below 0.36
        {0.5f, 0.5f, MoveDirection::Up}, // a tie goes to the vertical axis
        {-0.7f, 0.2f, MoveDirection::Left},
        {0.7f, -0.2f, MoveDirection::Right},
        {0.0f, -0.6f, MoveDirection::Down},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, MoveDirection::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputModuleBase::GetMoveDirection(c.x, c.y), c.expected) << c.x << ", " << c.y;
}

// A finger's record ends with its touch, so click counting needs a pointer that stays: the mouse.
TEST_F(PointerInput, PressesAQuarterSecondApartCountTwoClicksAndSlowerOnesStartAgain)
{
    Radir::GameObject& target = NewObject("target");
    Add<PressRecorder>(target);
    AddRaycaster(target);
    Click(1.0f);
    Click(1.25f);
    EXPECT_EQ(TakeLog(), (Log {"target:down", "target:up", "target:click1", "target:down", "target:up",
                             "target:click2"}));
    // The first click comes 1.75 seconds after the previous one and the second 0.35 seconds after
    // that, and both count as 1. Together with the 0.25 second pair above, this puts the limit
    // between 0.25 and 0.35 seconds.
    Click(3.0f);
    Click(3.35f);
    EXPECT_EQ(TakeLog(), (Log {"target:down", "target:up", "target:click1", "target:down", "target:up",
                             "target:click1"}));
}

TEST_F(PointerInput, AFingerThatLandsAndLiftsInOneFrameIsPressedReleasedAndClicked)
{
    Radir::GameObject& target = NewObject("target");
    Add<PressRecorder>(target);
    AddRaycaster(target);
    // The ended phase is the first the module hears of finger 7. A module that pressed on the
    // began phase alone would log nothing here; the press has to follow from the finger being new.
    TouchFrame({MakeTouch(7, 10.0f, 10.0f, kEnded)}, 1.0f);
    EXPECT_EQ(TakeLog(), (Log {"target:down", "target:up", "target:click1"}));
    EXPECT_EQ(Module()->GetLastPointerRecord(7), nullptr) << "its record is discarded";
}

// Press and drag handlers sit on the same object, so starting the drag does not cancel the press.
// On release the object could take a click or a drop; the log must hold the click, no drop, and
// the end of the drag last.
TEST_F(PointerInput, ADragBeginsFivePixelsFromThePressAndAClickBeatsTheDrop)
{
    Radir::GameObject& target = NewObject("target");
    Add<PressRecorder>(target);
    Add<DragRecorder>(target);
    AddRaycaster(target);
    TouchFrame({MakeTouch(0, 0.0f, 0.0f, kBegan)}, 1.0f);
    EXPECT_EQ(TakeLog(), (Log {"target:down", "target:initdrag"}));
    TouchFrame({MakeTouch(0, 4.0f, 0.0f, kMoved)}, 1.1f);
    EXPECT_EQ(TakeLog(), Log {}) << "4 pixels is inside the threshold";
    // The distance is measured from the press at (0, 0): the root of 3 x 3 + 4 x 4 is exactly 5,
    // so reaching the threshold is enough. The earlier move to (4, 0) fell one pixel short.
    TouchFrame({MakeTouch(0, 3.0f, 4.0f, kMoved)}, 1.2f);
    EXPECT_EQ(TakeLog(), (Log {"target:begindrag", "target:drag"}));
    TouchFrame({MakeTouch(0, 3.0f, 4.0f, kEnded)}, 1.3f);
    EXPECT_EQ(TakeLog(), (Log {"target:up", "target:click1", "target:enddrag"}));
}

// The child takes the press and its parent takes the drag, so the two targets differ. When the
// drag begins the child gets its up early, which ends the press: no click follows at release and
// the drop goes out instead.
TEST_F(PointerInput, ADragStartingOffThePressedObjectReleasesItAndEndsWithADrop)
{
    Radir::GameObject& parent = NewObject("parent");
    Radir::GameObject& child = NewObject("child", &parent);
    Add<DragRecorder>(parent);
    Add<PressRecorder>(child);
    AddRaycaster(child);
    TouchFrame({MakeTouch(0, 0.0f, 0.0f, kBegan)}, 1.0f);
    TouchFrame({MakeTouch(0, 10.0f, 0.0f, kMoved)}, 1.1f);
    TouchFrame({MakeTouch(0, 10.0f, 0.0f, kEnded)}, 1.2f);
    // The order inside the moving frame matters: the parent's drag begins, then the child is
    // released, then the first drag step arrives. The drop reaches the parent although the
    // raycaster sits on the child, because the handler is looked for among the ancestors of the
    // hit object, and it comes before the end of the drag.
    EXPECT_EQ(TakeLog(), (Log {"child:down", "parent:initdrag", "parent:begindrag", "child:up", "parent:drag",
                             "parent:drop", "parent:enddrag"}));
}

TEST_F(PointerInput, HoveringANestedObjectEntersItsAncestorsNearestFirstAndLeavingExitsInEntryOrder)
{
    Radir::GameObject& top = NewObject("top");
    Radir::GameObject& mid = NewObject("mid", &top);
    Radir::GameObject& leaf = NewObject("leaf", &mid);
    for (Radir::GameObject* gameObject : {&top, &mid, &leaf})
        Add<HoverRecorder>(*gameObject);
    // The leaf alone has a raycaster, so mid and top can be entered only as its ancestors. The
    // rectangle holds (50, 50) and leaves out (500, 50), which makes the second frame a plain
    // exit.
    AddRaycaster(leaf, 0.0f, 0.0f, 100.0f, 100.0f);
    Scripted().mouse = {50.0f, 50.0f, 0.0f};
    Frame();
    EXPECT_EQ(TakeLog(), (Log {"leaf:enter", "mid:enter", "top:enter"}));
    Scripted().mouse = {500.0f, 50.0f, 0.0f};
    Frame();
    EXPECT_EQ(TakeLog(), (Log {"leaf:exit", "mid:exit", "top:exit"}));
}

// The host turns a touch into mouse input too: with touches present the mouse is not read, so a
// touch never presses twice.
TEST_F(PointerInput, TheMouseIsIgnoredWhileTouchesExistAndIndirectTouchesAreIgnored)
{
    Radir::GameObject& target = NewObject("target");
    Add<PressRecorder>(target);
    AddRaycaster(target);
    // The mouse presses at the very point the finger touches. If it were read as well, the log
    // would show a second "target:down".
    Scripted().mouse = {10.0f, 10.0f, 0.0f};
    Scripted().mouseDown[0] = true;
    Scripted().mouseHeld[0] = true;
    TouchFrame({MakeTouch(0, 10.0f, 10.0f, kBegan)}, 1.0f);
    EXPECT_EQ(TakeLog(), (Log {"target:down"}));

    // A type of 1 marks the touch as indirect. It lies on the target and has just begun, so
    // nothing but its type can keep it from pressing, and it must not even leave a pointer record
    // behind.
    RadirEngine::Touch indirect = MakeTouch(4, 10.0f, 10.0f, kBegan);
    indirect.m_Type = 1;
    TouchFrame({indirect}, 2.0f);
    EXPECT_EQ(TakeLog(), Log {});
    EXPECT_EQ(Module()->GetLastPointerRecord(4), nullptr);
}

// A finger first seen moving (its began was never delivered) is a press with no delta; the
// right button's record takes the left one's position and hit, so it presses what is under it.
TEST_F(PointerInput, AFingerFirstSeenMovingPressesAndTheRightButtonPressesWhatTheLeftHits)
{
    Radir::GameObject& target = NewObject("target");
    Add<PressRecorder>(target);
    AddRaycaster(target, 0.0f, 0.0f, 100.0f, 100.0f);
    // The touch carries a delta of (40, 40), yet the record must show 0: the first sight of a
    // finger is its press, and movement before it belongs to no known pointer.
    TouchFrame({MakeTouch(3, 10.0f, 10.0f, kMoved, {40.0f, 40.0f})}, 1.0f);
    EXPECT_EQ(TakeLog(), (Log {"target:down"}));
    // An assertion that stops the test, because the next line dereferences the record.
    ASSERT_NE(Module()->GetLastPointerRecord(3), nullptr);
    EXPECT_EQ(Module()->GetLastPointerRecord(3)->GetDelta().x, 0.0f);
    TouchFrame({MakeTouch(3, 12.0f, 10.0f, kEnded)}, 1.1f);
    EXPECT_EQ(TakeLog(), (Log {"target:up", "target:click1"}));

    Scripted().mouse = {20.0f, 20.0f, 0.0f};
    Scripted().unscaledTime = 5.0f;
    // Button 1 alone goes down and the left button stays untouched, so the target can be found
    // only if the left record's position and hit are refreshed in this frame too.
    Scripted().mouseDown[1] = true;
    Scripted().mouseHeld[1] = true;
    Frame(0.05f);
    Scripted().mouseHeld[1] = false;
    Scripted().mouseUp[1] = true;
    Frame(0.0f);
    EXPECT_EQ(TakeLog(), (Log {"target:down", "target:up", "target:click1"}));
}

// Even fingers begin at NaN and odd ones end far outside the raycaster's 0 to 100 square. Neither
// kind may hit the target, and the count is high enough to keep many pointer records in use at
// once.
TEST_F(PointerInput, TwentyBrokenFingersFindNothingAndCrashNothing)
{
    Radir::GameObject& target = NewObject("target");
    Add<PressRecorder>(target);
    AddRaycaster(target, 0.0f, 0.0f, 100.0f, 100.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<RadirEngine::Touch> touches;
    for (int32_t finger = 0; finger < 20; ++finger)
    {
        touches.push_back(finger % 2 == 0 ? MakeTouch(finger, nan, nan, kBegan)
                                          : MakeTouch(finger, -1e30f, 1e30f, kEnded));
    }
    TouchFrame(touches, 1.0f);
    // TouchFrame() takes its vector by value, so this one is still whole and can be changed for a
    // second frame. The even fingers are then known pointers that stay at NaN, while the odd ones,
    // whose records ended with the first frame, turn up as new fingers already moving.
    for (RadirEngine::Touch& touch : touches)
        touch.m_Phase = kMoved;
    TouchFrame(touches, 1.1f);
    EXPECT_EQ(TakeLog(), Log {});
    for (int32_t finger = 0; finger < 20; ++finger)
        EXPECT_FALSE(m_System->IsPointerOverObject(finger)) << finger;
}

TEST_F(PointerInput, AHeldDirectionMovesAtOnceThenAfterHalfASecondThenEveryTenth)
{
    Radir::GameObject& selected = NewObject("selected");
    Add<SelectRecorder>(selected);
    m_System->SelectObject(Wrapper(selected));
    // Drops what selecting the object logged.
    TakeLog();
    Scripted().axes["Horizontal"] = 1.0f;
    Scripted().buttonsDown.insert("Horizontal");
    std::vector<float> moves;
    // Frames 0 to 90 at 120 a second cover 0 to 0.75 seconds, which takes in the repeat at 0.7 and
    // stops short of the one due at 0.8. That is why exactly four moves are expected.
    for (int frame = 0; frame <= 90; ++frame)
    {
        Scripted().unscaledTime = float(frame) / 120.0f;
        m_System->Update();
        for (const std::string& entry : TakeLog())
        {
            if (entry == "selected:move2")
                moves.push_back(Scripted().unscaledTime);
        }
        // The button counts as pressed in the first frame alone. Later moves must therefore come
        // from the axis still being held.
        Scripted().buttonsDown.clear();
    }
    ASSERT_EQ(moves.size(), 4u);
    const float expected[] = {0.0f, 0.5f, 0.6f, 0.7f};
    // A move can fall only on a frame, and frames are about 0.008 seconds apart. The tolerance of
    // 0.03 allows a few frames of lateness and is still well below the 0.1 second repeat.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(moves[i], expected[i], 0.03f) << i;
}

TEST_F(PointerInput, ADestroyedModuleIsSkipped)
{
    Radir::GameObject& target = NewObject("target");
    Add<PressRecorder>(target);
    AddRaycaster(target);
    // Destroys the native component behind the module's script object. The touch that follows
    // would press the target if the module still ran, so an empty log shows that it was passed
    // over.
    auto* native = static_cast<::Object*>(ScriptingObjectGetCachedPtr(Module()));
    DestroyObjectWithChecks(static_cast<Radir::Component*>(native), true);
    TouchFrame({MakeTouch(0, 10.0f, 10.0f, kBegan)}, 1.0f);
    EXPECT_EQ(TakeLog(), Log {});
}

// A raycaster destroyed while still listed (its removal never ran) casts nothing.
TEST_F(PointerInput, ADestroyedRaycasterStillListedIsSkipped)
{
    Radir::GameObject& target = NewObject("target");
    Add<PressRecorder>(target);
    auto* raycaster = AddRaycaster(target);
    DestroyObjectWithChecks(static_cast<::Object*>(ScriptingObjectGetCachedPtr(raycaster)), true);
    // Listed again by hand after the destruction, to get a script object in the registry whose
    // native side is gone.
    RadirEngine::UI::RaycasterRegistry::Add(raycaster);
    TouchFrame({MakeTouch(0, 10.0f, 10.0f, kBegan)}, 1.0f);
    EXPECT_EQ(TakeLog(), Log {});
    // The registry is reached through static calls, so an entry left behind could still be listed
    // when a later test runs.
    RadirEngine::UI::RaycasterRegistry::Remove(raycaster);
}
} // namespace

namespace
{
class TouchModule : public WidgetsTests::EventSystemTest
{
};

// The system runs the first module in component order that is supported and wants activation.
TEST_F(TouchModule, TheFirstModuleThatWantsActivationRunsAndAForcedOneStaysTheChoice)
{
    Radir::GameObject& holder = NewObject("EventSystem");
    m_System = Add<RadirEngine::UI::EventSystem>(holder);
    // The order of these two additions is the point of the test: the standalone module comes first
    // and wins whenever it wants activation, and the forced touch module gets its turn when it
    // does not.
    auto* standalone = Add<RadirEngine::UI::StandaloneInputModule>(holder);
    auto* touch = Add<RadirEngine::UI::TouchInputModule>(holder);
    touch->set_forceModuleActive(true);
    Frame();
    EXPECT_EQ(m_System->get_currentInputModule(), touch) << "the idle standalone module does not want it";
    Frame();
    EXPECT_EQ(m_System->get_currentInputModule(), touch) << "it stays the choice without touches";
    Scripted().touches = {MakeTouch(2, 10.0f, 10.0f, kBegan)};
    Frame();
    EXPECT_EQ(m_System->get_currentInputModule(), standalone) << "a touch makes the first module want it";
    // With the first module disabled, the same finger can no longer activate it, and the choice
    // falls back to the forced touch module.
    SetEnabled(standalone, false);
    Scripted().touches = {MakeTouch(2, 10.0f, 10.0f, kEnded)};
    Frame();
    EXPECT_EQ(m_System->get_currentInputModule(), touch);

    // The target is made only now, so the touches used for switching modules had nothing to press.
    // The three events below come from the touch module, which also handles a finger first seen as
    // it ends.
    Radir::GameObject& target = NewObject("target");
    Add<PressRecorder>(target);
    AddRaycaster(target);
    Scripted().touches = {MakeTouch(2, 10.0f, 10.0f, kEnded)};
    Frame();
    EXPECT_EQ(TakeLog(), (Log {"target:down", "target:up", "target:click1"}));
}
} // namespace

namespace
{
class DerivedModule : public WidgetsTests::EventSystemTest
{
};

// The touch and mouse paths take the mouse state, the move and the drag through the overridable
// slots: a module that overrides them sees every step (the mouse path: left move and drag, then
// the right and middle drags).
TEST_F(DerivedModule, TheTouchAndMousePathsRunTheOverriddenPointerSteps)
{
    Radir::GameObject& holder = NewObject("EventSystem");
    m_System = Add<RadirEngine::UI::EventSystem>(holder);
    Add<WidgetsTests::StepLoggingModule>(holder);
    // One frame is run and its log dropped, so the counts below start from a module that is
    // already running.
    Frame(0.0f);
    TakeLog();
    // One finger gives one move and one drag. No "mouse" entry appears, because the mouse state is
    // not fetched while a touch is present.
    Scripted().touches = {MakeTouch(3, 10.0f, 10.0f, kMoved)};
    Frame();
    EXPECT_EQ(TakeLog(), (Log {"move", "drag"}));
    Scripted().touches.clear();
    Frame();
    EXPECT_EQ(TakeLog(), (Log {"mouse", "move", "drag", "drag", "drag"}));
}
} // namespace

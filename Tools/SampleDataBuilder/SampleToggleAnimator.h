#pragma once

#include "Tools/SampleDataBuilder/SampleAnimatorController.h"

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

class Animator;
class LevelSceneWriter;

namespace Radir
{
class GameObject;
}

// An Animator that shows or hides one child of its object by a bool parameter: two states, each
// playing a clip that sets the child's active flag, with a transition of no duration between
// them when the bool changes. `shownWhen` is the bool's value that shows the child, `initial` the
// bool's value before any code sets it. `triggers` are further parameters
// the controller holds so that the code setting them finds them. Runs on unscaled time, so it
// follows its bool while the game is paused. Call once the child exists. With `shownEvent` or
// `hiddenEvent` the state showing or hiding the child plays its clip once and, half a second in,
// calls that method (no argument) of the object's scripts.
Animator* BuildSampleToggleAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject, const char* child,
    const char* parameter, bool shownWhen, bool initial, std::initializer_list<const char*> triggers = {},
    const char* shownEvent = nullptr, const char* hiddenEvent = nullptr);

// A state of a trigger animator: the trigger that enters it (none for the idle state it starts
// in) and, per child, whether the child is shown there.
struct SampleTriggerState
{
    const char* trigger;
    std::vector<bool> shown;
};

// An Animator whose triggers each enter a state of their own from any other state, each state
// setting the active flags of the children (paths below the object): the idle state `states[0]`
// first. `others` are further triggers that enter no state, held so that the code setting them
// finds them. A trigger is also set as a bool and consumed by its state's transition. On unscaled
// time. With `closingEvent` each trigger's state plays its clip once, half a second in calls that
// method (no argument) of the object's scripts, and then holds.
Animator* BuildSampleTriggerAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject,
    const std::vector<const char*>& children, const std::vector<SampleTriggerState>& states,
    const std::vector<const char*>& others = {}, const char* closingEvent = nullptr);

// An Animator of one state that plays once from the moment it is switched on: its clip sets the
// children's active flags and, half a second in, calls `closingEvent` (no argument) of the
// object's scripts. On unscaled time.
Animator* BuildSampleOnceAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject,
    const std::vector<std::pair<const char*, bool>>& children, const char* closingEvent);

// One layer of a flag-layers animator: its child, the bool that hides it while true and the
// trigger that reveals it.
struct SampleFlagLayer
{
    const char* child;
    const char* hiddenWhile;
    const char* reveal;
};

// An Animator of one layer per flag, each of whose states sets only its own child's active flag,
// so that the layers never undo each other: "Hidden" first (the bools start true), "Shown" while
// the bool reads false, and "Reveal", entered from either by the trigger, which plays its clip
// once, half a second in calls `closingEvent` (no argument) of the object's scripts, and then
// holds the child shown. On unscaled time.
Animator* BuildSampleFlagLayersAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject,
    const std::vector<SampleFlagLayer>& layers, const char* closingEvent);

// An Animator that bumps its object when `trigger` is set: its scale swells to kSampleBumpPeak
// times at kSampleBumpPeakTime and is whole again at kSampleBumpEndTime, where the clip calls
// `closingEvent` (no argument) of the object's scripts; at rest the scale is 1. The trigger set
// during a bump starts it again, so a bump cut short calls nothing: the bump outlasts the half
// second between two goals a level tile reveals, so goals revealed in a row end in one event. On
// unscaled time.
inline constexpr float kSampleBumpPeak = 1.35f;
inline constexpr float kSampleBumpPeakTime = 0.15f;
inline constexpr float kSampleBumpEndTime = 0.6f;
Animator* BuildSampleBumpAnimator(
    LevelSceneWriter& writer, Radir::GameObject& gameObject, const char* trigger, const char* closingEvent);

// The running character's Animator: the controller declares `parameters` (floats, bools and
// triggers, numbered by kind in the order given) and has two layers. The base layer's "Air"
// state, entered while the bool `groundBool` is false, shows `child`; its "Ground" state hides
// it. The second layer (weight 0 until the code sets it) has one state that hides `child`, so at
// weight 1 it keeps the child hidden. On the game's time.
Animator* BuildSampleRunnerAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject, const char* child,
    std::span<const SampleAnimatorParameter> parameters, const char* groundBool);

#pragma once

#include <initializer_list>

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
// follows its bool while the game is paused. Call once the child exists.
Animator* BuildSampleToggleAnimator(LevelSceneWriter& writer, Radir::GameObject& gameObject, const char* child,
    const char* parameter, bool shownWhen, bool initial, std::initializer_list<const char*> triggers = {});

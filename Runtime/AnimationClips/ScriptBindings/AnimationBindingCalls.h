#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

class AnimationState;

// The internal calls of "RadirEngine.Animation"; part of the animation module's registration.
void RegisterAnimationComponentBindingCalls();

// The state's script wrapper: the living one, else a new AnimationState object pinned by the
// state and pointing at it. Null when the script class is missing.
ScriptingObjectPtr AnimationStateToScriptingObject(AnimationState& state);
// Cuts the wrapper off the state (its pointer cleared, the pin freed); the state's clean-up calls it.
void ReleaseAnimationStateWrapper(AnimationState& state);

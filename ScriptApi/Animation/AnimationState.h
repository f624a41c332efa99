#pragma once

#include "ScriptApi/Animation/TrackedReference.h"

namespace RadirEngine
{
// One clip's playback state inside a legacy animation component, owned by the engine.
struct AnimationState : TrackedReference
{
};
RADIR_MANAGED_TYPE(AnimationState);
} // namespace RadirEngine

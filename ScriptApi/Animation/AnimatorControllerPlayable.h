#pragma once

#include "ScriptApi/Rendering/Playable.h"

namespace RadirEngine
{
// The playable that runs an animator controller; handed to state-machine behaviours.
struct AnimatorControllerPlayable : Playable
{
};
RADIR_MANAGED_TYPE(AnimatorControllerPlayable);
} // namespace RadirEngine

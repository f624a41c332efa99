#include "ScriptApi/Animation/AnimatorControllerPlayable.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(AnimatorControllerPlayable, Playable, "RadirEngine.Experimental.Director", "AnimatorControllerPlayable")
{
    builder.Sealed();
}
} // namespace RadirEngine

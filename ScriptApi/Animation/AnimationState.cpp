#include "ScriptApi/Animation/AnimationState.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(AnimationState, TrackedReference, "RadirEngine", "AnimationState")
{
    builder.Sealed();
}
} // namespace RadirEngine

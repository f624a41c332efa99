/*
 * Registers the bone type as a managed struct without any fields.
 */
#include "ScriptApi/Animation/SkeletonBone.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_STRUCT(SkeletonBone, "RadirEngine", "SkeletonBone")
{
    builder.SequentialLayout();
}
} // namespace RadirEngine

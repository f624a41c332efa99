#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

namespace RadirEngine
{
// A bone of an avatar's skeleton description. Nothing reads its fields here yet; the animation
// module's class table asks for the type, so it exists as an empty record.
struct SkeletonBone
{
};
RADIR_MANAGED_TYPE(SkeletonBone);
} // namespace RadirEngine

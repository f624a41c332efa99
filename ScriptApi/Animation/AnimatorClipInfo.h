#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <cstdint>

namespace RadirEngine
{
// A clip the animator plays and its blend weight. Native code copies it byte for byte.
struct AnimatorClipInfo
{
    int32_t m_ClipInstanceID;
    float m_Weight;
};
static_assert(sizeof(AnimatorClipInfo) == 8);
RADIR_MANAGED_TYPE(AnimatorClipInfo);
} // namespace RadirEngine

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// A peer of the legacy network by index; -1 is unassigned.
struct NetworkPlayer
{
    int32_t index;
};
static_assert(sizeof(NetworkPlayer) == 4);
RADIR_MANAGED_TYPE(NetworkPlayer);
} // namespace RadirEngine

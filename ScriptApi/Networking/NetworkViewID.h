#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// The id of a network view: three values, all zero when unassigned.
struct NetworkViewID
{
    int32_t a;
    int32_t b;
    int32_t c;
};
static_assert(sizeof(NetworkViewID) == 12);
RADIR_MANAGED_TYPE(NetworkViewID);
} // namespace RadirEngine

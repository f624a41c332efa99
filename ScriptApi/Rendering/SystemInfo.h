#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// How far the device samples textures whose sides are not powers of two.
enum class NPOTSupport : int32_t
{
    None = 0,
    Restricted = 1,
    Full = 2,
};
RADIR_MANAGED_TYPE(NPOTSupport);

// What the device can do, as far as scripts ask.
struct SystemInfo : managed::Object
{
    static NPOTSupport get_npotSupport();
};
RADIR_MANAGED_TYPE(SystemInfo);
} // namespace RadirEngine

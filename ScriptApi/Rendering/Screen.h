#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// The size and density of the screen the game draws to.
struct Screen : managed::Object
{
    static int32_t get_width();
    static int32_t get_height();
    static float get_dpi();
};
RADIR_MANAGED_TYPE(Screen);
} // namespace RadirEngine

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// Read-only facts of the current quality level and the player's colour space.
struct QualitySettings : managed::Object
{
    // The current level's sample count.
    static int32_t get_antiAliasing();
    // 1 is linear, 0 gamma.
    static int32_t get_activeColorSpace();
};
RADIR_MANAGED_TYPE(QualitySettings);
} // namespace RadirEngine

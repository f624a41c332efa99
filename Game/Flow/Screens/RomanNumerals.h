#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace Game
{
// World and level numbers as the screens show them.
struct RomanNumerals : managed::Object
{
    static constexpr const char* kOutOfRangeMessage = "Value must be between 0 and 3999.";

    // 0 gives the empty text; below 0 or above 3999 raises System.ArgumentOutOfRangeException.
    static managed::String* ToRoman(int32_t number);
};
RADIR_MANAGED_TYPE(RomanNumerals);
} // namespace Game

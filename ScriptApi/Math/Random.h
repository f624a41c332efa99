#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace RadirEngine
{
// Draws from the engine's one global generator, so script and engine draws share a sequence.
struct Random : managed::Object
{
    // u * min + (1 - u) * max for a unit fraction u: the bounds may come in either order.
    static float Range(float min, float max);
    // Equal bounds return min without a draw; otherwise max (the second bound) is never returned.
    static int32_t RangeInt(int32_t min, int32_t max) { return RandomRangeInt(min, max); }
    static int32_t RandomRangeInt(int32_t min, int32_t max);
    static Vector2 GetInsideUnitCircle();
    static Vector3 GetOnUnitSphere();
};
RADIR_MANAGED_TYPE(Random);
} // namespace RadirEngine

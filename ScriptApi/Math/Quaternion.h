#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

namespace RadirEngine
{
// A rotation: four floats x, y, z, w, crossing to natives by address.
struct Quaternion
{
    float x;
    float y;
    float z;
    float w;
};
static_assert(sizeof(Quaternion) == 16);
RADIR_MANAGED_TYPE(Quaternion);
} // namespace RadirEngine

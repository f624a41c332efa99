#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

namespace RadirEngine
{
// A point or direction: three floats, crossing to natives by address.
struct Vector3
{
    float x;
    float y;
    float z;
};
static_assert(sizeof(Vector3) == 12);
RADIR_MANAGED_TYPE(Vector3);
} // namespace RadirEngine

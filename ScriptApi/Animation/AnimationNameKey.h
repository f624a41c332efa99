#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
// An animation name with a numeric id, usable as a hash key.
struct AnimationNameKey : managed::Object
{
    int32_t m_Id;
    managed::String* m_Name;

    // (string hash of the name) x 33 + id, wrapping; a null name raises the null-reference
    // exception.
    int32_t GetHashCode();
};
RADIR_MANAGED_TYPE(AnimationNameKey);
} // namespace RadirEngine

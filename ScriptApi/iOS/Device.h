#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine::iOS
{
// What scripts ask of the device itself.
struct Device : managed::Object
{
    // The host's device-model code.
    static int32_t get_generation();
};
RADIR_MANAGED_TYPE(Device);
} // namespace RadirEngine::iOS

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// Marks a script method that remote peers may call.
struct RPC : managed::Attribute
{
};
RADIR_MANAGED_TYPE(RPC);
} // namespace RadirEngine

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine
{
// The system pointer over the game's window.
struct Cursor : managed::Object
{
    static void set_visible(bool visible);
};
RADIR_MANAGED_TYPE(Cursor);
} // namespace RadirEngine

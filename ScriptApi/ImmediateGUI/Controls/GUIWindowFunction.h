#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"

#include <cstdint>

namespace RadirEngine
{
// GUI.WindowFunction: draws a window's contents, given the window's id. Chained functions run
// in the order they were combined.
struct GUIWindowFunction : managed::MulticastDelegate
{
    void Invoke(int32_t windowID);
};
RADIR_MANAGED_TYPE(GUIWindowFunction);
} // namespace RadirEngine

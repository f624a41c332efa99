#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <cstdint>

namespace RadirEngine::Events
{
// How a persistent call passes its argument. Stored values outside 0 to 6 give no call.
enum class PersistentCallMode : int32_t
{
    EventDefined = 0, // the event's own argument is passed on
    NoArgument = 1,
    ObjectArgument = 2,
    IntArgument = 3,
    FloatArgument = 4,
    StringArgument = 5,
    BoolArgument = 6,
};
RADIR_MANAGED_TYPE(PersistentCallMode);

// When a persistent call runs; at run time 1 and 2 behave alike.
enum class EventCallState : int32_t
{
    Off = 0,
    EditorAndRuntime = 1,
    RuntimeOnly = 2,
};
RADIR_MANAGED_TYPE(EventCallState);
} // namespace RadirEngine::Events

/*
 * Gives the scripting runtime descriptors for the two enumerations that persistent calls store as
 * fields.
 */
#include "ScriptApi/Events/PersistentCallMode.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine::Events
{
RADIR_MANAGED_ENUM(PersistentCallMode, "RadirEngine.Events", "PersistentCallMode")
RADIR_MANAGED_ENUM(EventCallState, "RadirEngine.Events", "EventCallState")
} // namespace RadirEngine::Events

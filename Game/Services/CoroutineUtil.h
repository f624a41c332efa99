#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
// Restarts or stops a behaviour's argument-less coroutine. The routine is named by the method the
// delegate calls, the name the engine's by-name coroutine calls know; the delegate's own type name
// would match no method of the behaviour.
struct CoroutineUtil : managed::Object
{
    static void Restart(RadirEngine::MonoBehaviour* behaviour, managed::Delegate* routine);
    static void Stop(RadirEngine::MonoBehaviour* behaviour, managed::Delegate* routine);
};
RADIR_MANAGED_TYPE(CoroutineUtil);
} // namespace Game

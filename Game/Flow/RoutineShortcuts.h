#pragma once

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
// Restarts a named coroutine of a component with a new argument, so that a second request
// replaces the running one instead of running beside it. The routine is a delegate whose
// method's name is the coroutine's name (as the engine's by-name coroutine calls take it), or
// that name itself.
struct RoutineShortcuts : managed::Object
{
    static void StopRoutine(RadirEngine::MonoBehaviour* owner, managed::Delegate* routine);
    static void RestartRoutine(RadirEngine::MonoBehaviour* owner, managed::Delegate* routine, managed::Object* argument);
    static void RestartRoutineFloat(RadirEngine::MonoBehaviour* owner, managed::Delegate* routine, float argument);
    static void RestartRoutineVector3(
        RadirEngine::MonoBehaviour* owner, managed::Delegate* routine, RadirEngine::Vector3 argument);

    static void StopRoutineNamed(RadirEngine::MonoBehaviour* owner, managed::String* routineName);
    static void RestartRoutineNamed(
        RadirEngine::MonoBehaviour* owner, managed::String* routineName, managed::Object* argument);

    // Any value type, boxed.
    template<class V>
    static void RestartRoutineWith(RadirEngine::MonoBehaviour* owner, managed::Delegate* routine, V argument)
    {
        RestartRoutine(owner, routine, managed::Box(argument));
    }

    static managed::String* NameOf(managed::Delegate* routine);
};
RADIR_MANAGED_TYPE(RoutineShortcuts);
} // namespace Game

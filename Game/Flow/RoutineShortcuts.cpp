/*
 * Stops or restarts a component's coroutine by name. The delegate forms turn the routine into its
 * method's name, the typed forms box their argument first, and all of them end in the two by-name
 * methods, which make the engine calls.
 */
#include "Game/Flow/RoutineShortcuts.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Method.h"

namespace Game
{
managed::String* RoutineShortcuts::NameOf(managed::Delegate* routine)
{
    // A delegate without a method has no name to give, so it is reported the same way as a null
    // routine.
    if (routine == nullptr || routine->GetMethod() == nullptr)
        managed::RaiseArgumentNull("routine");
    return managed::String::NewFromUTF8(routine->GetMethod()->GetName());
}

void RoutineShortcuts::StopRoutineNamed(RadirEngine::MonoBehaviour* owner, managed::String* routineName)
{
    // Raises the managed null-reference error before the pointer is used. RestartRoutineNamed
    // relies on this check too, as it calls this method first.
    if (owner == nullptr)
        managed::RaiseNullReference();
    owner->StopCoroutine(routineName);
}

void RoutineShortcuts::RestartRoutineNamed(
    RadirEngine::MonoBehaviour* owner, managed::String* routineName, managed::Object* argument)
{
    // Stopping has to come first: in the other order the stop by name would also end the routine
    // just started.
    StopRoutineNamed(owner, routineName);
    owner->StartCoroutine(routineName, argument);
}

void RoutineShortcuts::StopRoutine(RadirEngine::MonoBehaviour* owner, managed::Delegate* routine)
{
    StopRoutineNamed(owner, NameOf(routine));
}

void RoutineShortcuts::RestartRoutine(
    RadirEngine::MonoBehaviour* owner, managed::Delegate* routine, managed::Object* argument)
{
    RestartRoutineNamed(owner, NameOf(routine), argument);
}

void RoutineShortcuts::RestartRoutineFloat(RadirEngine::MonoBehaviour* owner, managed::Delegate* routine, float argument)
{
    // The by-name start takes a single object as its argument, so a plain value has to be boxed.
    RestartRoutine(owner, routine, managed::Box(argument));
}

void RoutineShortcuts::RestartRoutineVector3(
    RadirEngine::MonoBehaviour* owner, managed::Delegate* routine, RadirEngine::Vector3 argument)
{
    RestartRoutine(owner, routine, managed::Box(argument));
}

RADIR_MANAGED_CLASS(RoutineShortcuts, managed::Object, kGameNamespace, "RoutineShortcuts")
{
    // Abstract and sealed together describe a static class, one that can be neither created nor
    // derived from.
    builder.Abstract().Sealed();
    RADIR_METHOD(StopRoutine);
    RADIR_METHOD(RestartRoutine);
    // Scripts see one RestartRoutine with four overloads and one StopRoutine with two, told apart
    // by their parameter types. The template RestartRoutineWith is not registered and serves C++
    // callers only.
    RADIR_METHOD_AS("RestartRoutine", &RoutineShortcuts::RestartRoutineFloat);
    RADIR_METHOD_AS("RestartRoutine", &RoutineShortcuts::RestartRoutineVector3);
    RADIR_METHOD_AS("StopRoutine", &RoutineShortcuts::StopRoutineNamed);
    RADIR_METHOD_AS("RestartRoutine", &RoutineShortcuts::RestartRoutineNamed);
}
} // namespace Game

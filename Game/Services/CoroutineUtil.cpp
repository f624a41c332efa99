/*
 * Restarts or stops a behaviour's coroutine, given as a delegate, by forwarding to
 * RoutineShortcuts.
 */
#include "Game/Services/CoroutineUtil.h"

#include "Game/Flow/RoutineShortcuts.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
void CoroutineUtil::Restart(RadirEngine::MonoBehaviour* behaviour, managed::Delegate* routine)
{
    RoutineShortcuts::RestartRoutine(behaviour, routine, nullptr);
}

void CoroutineUtil::Stop(RadirEngine::MonoBehaviour* behaviour, managed::Delegate* routine)
{
    RoutineShortcuts::StopRoutine(behaviour, routine);
}

RADIR_MANAGED_CLASS(CoroutineUtil, managed::Object, kGameNamespace, "CoroutineUtil")
{
    // Abstract and sealed together describe a static class in .NET metadata, so scripts cannot
    // create an instance.
    builder.Abstract().Sealed();
    RADIR_METHOD(Restart);
    RADIR_METHOD(Stop);
}
} // namespace Game

/*
 * Registers the coroutine wait base with the scripting runtime, exposing just its do-nothing
 * constructor.
 */
#include "ScriptApi/Core/CoroutineWaitBase.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine
{
RADIR_MANAGED_CLASS(CoroutineWaitBase, managed::Object, "RadirEngine", "CoroutineWaitBase")
{
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine

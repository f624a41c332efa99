/*
 * Gives the scripting runtime its descriptions of three coroutine wait classes and lets native
 * code create a timed wait, which New allocates and constructs in one step.
 */
#include "ScriptApi/Core/YieldInstructions.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace RadirEngine
{
WaitForSeconds* WaitForSeconds::New(float seconds)
{
    WaitForSeconds* wait = managed::New<WaitForSeconds>();
    wait->Construct(seconds);
    return wait;
}

RADIR_MANAGED_CLASS(WaitForEndOfFrame, CoroutineWaitBase, "RadirEngine", "WaitForEndOfFrame")
{
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(WaitForFixedUpdate, CoroutineWaitBase, "RadirEngine", "WaitForFixedUpdate")
{
    RADIR_CONSTRUCTOR(Construct);
}

RADIR_MANAGED_CLASS(WaitForSeconds, CoroutineWaitBase, "RadirEngine", "WaitForSeconds")
{
    // Sequential layout holds m_Seconds at its declared place, directly behind the object header.
    builder.SequentialLayout();
    RADIR_FIELD(m_Seconds).Internal();
    RADIR_CONSTRUCTOR(Construct);
}
} // namespace RadirEngine

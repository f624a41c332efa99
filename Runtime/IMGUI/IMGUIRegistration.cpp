/*
 * Queues the GUI module's creation and destruction with the engine's module callbacks and adds its
 * internal calls to the script bridge. Nothing is created here; the work happens when those
 * callbacks run.
 */
#include "Runtime/IMGUI/IMGUIRegistration.h"

#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/IMGUI/IMGUIBindingCalls.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void NoModuleWork() { }

void RegisterIMGUIModule()
{
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    callbacks.initialize.Register(&CreateIMGUIModule);
    callbacks.registered.Register(&NoModuleWork);
    callbacks.cleanup.Register(&DestroyIMGUIModule);
}
} // namespace

void RegisterIMGUI()
{
    AddProgramModuleRegistration(&RegisterIMGUIModule);
    // Guards only the internal calls, which are added once per process.
    static bool callsAdded = false;
    if (!callsAdded)
        AddEngineInternalCallRegistration(&RegisterIMGUIBindingCalls);
    callsAdded = true;
}

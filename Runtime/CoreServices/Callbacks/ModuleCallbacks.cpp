/*
 * Brings the built-in modules up in a fixed order: registration, start-up callbacks, then
 * firstRun. Both initialisation and clean-up pass through that step first.
 */
#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"

#include "Runtime/CoreServices/Utilities/LazySingleton.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

namespace
{
LazySingleton<ModuleCallbacks> gModuleCallbacks(
    kMemManager, 16, "ModuleCallbacks", "Modules", kLazySingletonCreateOnFirstUse, 0);
// Constant-initialised, so no later dynamic initialisation can overwrite an installed function.
constinit RegisterModulesFunction gRegisterBuiltInModules = nullptr;
} // namespace

ModuleCallbacks& GetModuleCallbacks()
{
    return gModuleCallbacks.Get();
}

void SetBuiltInModuleRegistration(RegisterModulesFunction registerModules)
{
    gRegisterBuiltInModules = registerModules;
}

void EnsureModulesInitialized()
{
    ModuleCallbacks& callbacks = GetModuleCallbacks();
    if (callbacks.done)
        return;
    // The function must be installed before the first call; with none, the remaining steps still
    // run.
    if (gRegisterBuiltInModules != nullptr)
        gRegisterBuiltInModules();
    RunStartupCallbacks();
    callbacks.firstRun.Invoke();
    callbacks.done = true;
}

void InitializeModules()
{
    EnsureModulesInitialized();
    GetModuleCallbacks().initialize.Invoke();
}

void CleanupModules()
{
    EnsureModulesInitialized();
    GetModuleCallbacks().cleanup.Invoke();
}

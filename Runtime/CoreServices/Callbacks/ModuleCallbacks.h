#pragma once

#include "Runtime/CoreServices/Callbacks/CallbackArray.h"

// The hook record of the built-in modules. Each module adds the function that creates and
// publishes its interface object to `initialize`, the one that destroys it to `cleanup`; `registered`
// is never fired, so no module puts work there. `firstRun` fires once, after the start-up callbacks.
struct ModuleCallbacks
{
    CallbackArray<void()> initialize; // 0
    CallbackArray<void()> registered; // 1
    CallbackArray<void()> cleanup; // 2
    CallbackArray<void()> firstRun; // 3
    bool done = false;
};

// Created on first use (label Manager), destroyed by the shut-down callbacks.
ModuleCallbacks& GetModuleCallbacks();

// The layer that knows the built-in modules installs its registration function here; the core
// calls it once, from the first EnsureModulesInitialized.
using RegisterModulesFunction = void (*)();
void SetBuiltInModuleRegistration(RegisterModulesFunction registerModules);

// Once: registers the built-in modules, runs the pending start-up callbacks, fires firstRun.
void EnsureModulesInitialized();
// Engine initialisation and clean-up: ensure the above, then fire `initialize` or `cleanup`.
void InitializeModules();
void CleanupModules();

#pragma once

#include "Runtime/CoreServices/Callbacks/ModuleCallbacks.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Player/BuiltInModules.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/RegisterEngineClasses.h"

// What a test or benchmark program changes in the object-model start below. The defaults are the
// graphics libraries' programs: the engine's classes with what the program added, and the
// program's module registrations (their hooks) run once the manager slots are known.
struct ObjectModelTestStart
{
    enum class Modules
    {
        // Only the module registrations the program added (AddProgramModuleRegistration).
        kProgramRegistrations,
        // The player's module start: the built-in modules installed and the module callbacks'
        // initializers run, for libraries that create their module there.
        kPlayerModuleStart,
    };

    void (*registerClasses)() = &RegisterEngineClasses;
    Modules modules = Modules::kProgramRegistrations;
    // The classes' post-initializers, before the dispatch table is built, as the graphics start
    // runs them.
    bool postInitializers = false;
    // The set-up's own native message handlers, registered just before the table is built.
    void (*registerMessages)() = nullptr;
    bool componentRules = true;
};

// The class registry and object-model start the player runs (InitializeEngine, then the dispatch
// table and component rules of the graphics start), for programs that start no engine. Startup
// callbacks, the job system and the file system stay the caller's, before this.
inline void StartObjectModelForTests(const ObjectModelTestStart& start = {})
{
    start.registerClasses();
    ::Object::BuildClassRegistry();
    CreateMessageDispatchTable();
    GetGameManagerTable().InitializeClassIDs();
    if (start.modules == ObjectModelTestStart::Modules::kPlayerModuleStart)
    {
        SetBuiltInModuleRegistration(&RegisterBuiltInModules);
        InitializeModules();
    }
    else
    {
        RunProgramModuleRegistrations();
    }
    ::Object::RunClassInitializers();
    if (start.postInitializers)
        ::Object::RunClassPostInitializers();
    if (start.registerMessages != nullptr)
        start.registerMessages();
    BuildMessageDispatchTable();
    if (start.componentRules)
        InstallComponentRulesInGameObject();
}

#pragma once

// Hands one internal call to the runtime's table. A name registered again keeps the first
// implementation and logs an error naming both registering files. Names are
// "Namespace.Class::Method" ("Namespace.Outer/Inner::Method").
void ScriptingAddInternalCall(const char* name, const void* implementation, const char* origin = __builtin_FILE());

// The build's list of internal calls: each registration function calls ScriptingAddInternalCall.
using InternalCallRegistration = void (*)();
// Adds a registration function to the list that InitScriptingRuntime runs, once however often it
// is handed in; before start-up only.
void AddEngineInternalCallRegistration(InternalCallRegistration registration);
// Runs the bridge's own registrations and each listed one that has not run yet: a runtime started
// again in the same process finds its calls still registered.
void RegisterEngineInternalCalls();

// Registers every internal call and starts the runtime with the root domain; the runtime reads
// "<data folder>/Metadata/global-metadata.dat". False, with the runtime's reason logged, when
// that file is missing or damaged.
bool InitScriptingRuntime(
    const char* configurationFolder, const char* dataFolder, int argumentCount, const char* const* arguments);
void ShutdownScriptingRuntime();

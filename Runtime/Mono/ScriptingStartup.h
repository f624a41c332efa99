#pragma once

// Hands one internal call to the runtime's table; a name registered again keeps the later
// implementation. Names are "Namespace.Class::Method" ("Namespace.Outer/Inner::Method").
void ScriptingAddInternalCall(const char* name, const void* implementation);

// The build's list of internal calls: each registration function calls ScriptingAddInternalCall.
using InternalCallRegistration = void (*)();
// Adds a registration function to the list that InitScriptingRuntime runs; before start-up only.
void AddEngineInternalCallRegistration(InternalCallRegistration registration);
void RegisterEngineInternalCalls();

// Registers every internal call and starts the runtime with the root domain; the runtime reads
// "<data folder>/Metadata/global-metadata.dat". False, with the runtime's reason logged, when
// that file is missing or damaged.
bool InitScriptingRuntime(
    const char* configurationFolder, const char* dataFolder, int argumentCount, const char* const* arguments);
void ShutdownScriptingRuntime();

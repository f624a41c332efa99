#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

struct CommonScriptingClasses;

// Lookups of managed classes and methods by name, through the loaded assemblies (the assembly
// name is not used to narrow the search).

// Null when absent, silently.
ScriptingClassPtr FindScriptingClass(const char* assembly, const char* namespaze, const char* name);
// Null when absent, with "Unable to find type [%s]%s.%s" logged as an error.
ScriptingClassPtr RequireScriptingClass(const char* assembly, const char* namespaze, const char* name);
// The first method of that name with any parameter count, base classes included; null silently.
ScriptingMethodPtr FindScriptingMethodByNames(
    const char* assembly, const char* namespaze, const char* className, const char* methodName);
// As above, with "Unable to find method %s in [%s]%s.%s" logged when absent.
ScriptingMethodPtr RequireScriptingMethod(
    const char* assembly, const char* namespaze, const char* className, const char* methodName);

// The first method of that name (exact, not an open generic definition) that passes the flags of
// ScriptingMethodSearchFlags: instance only, static only, parameterless only; the bases are
// searched too unless kScriptingMethodDeclaredOnly is given.
ScriptingMethodPtr FindScriptingMethodWithFlags(ScriptingClassPtr klass, const char* name, int flags);
// The method declared by the class itself, else by each base in turn, stopping before the stop
// class (null: the whole chain).
ScriptingMethodPtr FindMethodInHierarchy(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass);
// From the class upward, the first that is not a generic definition or instance; the stop class
// when it comes first.
ScriptingClassPtr SkipGenericScriptingClasses(ScriptingClassPtr klass, ScriptingClassPtr stopClass);

// Class tables that are rebuilt whenever the assemblies load: build runs on every rebind, clear
// when the tables are dropped. At most 64 of each.
using ManagedClassTableCallback = void (*)();
void RegisterManagedClassTable(ManagedClassTableCallback build, ManagedClassTableCallback clear);
// Runs every registered build, then fills the core class-library record. Called once the
// assemblies are loaded, before the class-id table is rebuilt.
void RebindManagedClasses(CommonScriptingClasses& common);
// Runs every registered clear (the handles die with the runtime).
void ClearManagedClassTables();

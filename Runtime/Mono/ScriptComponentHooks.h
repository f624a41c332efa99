#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// Gives the component rules their view of script components (class, names, binding of a new
// component to its class) and the plug-in message queue its receiver. RegisterScriptingClasses
// calls it; idempotent.
void InstallScriptComponentHooks();

// The component types the class's attributes require, as the script library's attribute helper
// answers them: an array of System.Type (null entries kept), or null (an exception is logged).
ScriptingArrayPtr GetRequiredComponentsForClass(ScriptingClassPtr klass);

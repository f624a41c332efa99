#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

namespace Radir
{
class Component;
}

// Gives the component rules their view of script components (class, names, binding of a new
// component to its class), cloning the binding of a cloned script component, rect transforms
// their call of the managed driven-properties event, and the plug-in message queue its receiver. RegisterScriptingClasses calls it; idempotent.
void InstallScriptComponentHooks();

// The component types the class's attributes require, as the script library's attribute helper
// answers them: an array of System.Type (null entries kept), or null (an exception is logged).
ScriptingArrayPtr GetRequiredComponentsForClass(ScriptingClassPtr klass);

// Whether the component stands for the managed class or one derived from it: a behaviour by its
// script's class, any other component by the managed class bound to its class id.
bool ComponentMatchesScriptingClass(const Radir::Component& component, ScriptingClassPtr klass);

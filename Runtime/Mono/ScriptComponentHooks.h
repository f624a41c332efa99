#pragma once

// Gives the component rules their view of script components (class, names, binding of a new
// component to its class) and the plug-in message queue its receiver. RegisterScriptingClasses
// calls it; idempotent.
void InstallScriptComponentHooks();

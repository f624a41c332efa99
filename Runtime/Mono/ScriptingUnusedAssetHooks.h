#pragma once

// Gives the unused-asset collection its view of the scripting runtime: the wrapper base class
// whose instances the managed heap walk reports and the instance id each wrapper holds.
// Idempotent; RegisterScriptingClasses calls it.
void InstallUnusedAssetScriptingHooks();

#pragma once

// The build's list of built-in modules, run once by the module registration step; each module
// adds its create, empty and destroy steps to the module callbacks. Installed by InitializeEngine.
void RegisterBuiltInModules();

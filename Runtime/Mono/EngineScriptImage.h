#pragma once

#include "Platform/ScriptingRuntime/Registry.h"

#include <cstddef>

// The script library image "RadirEngine.dll". Its classes live in the script API above the
// bridge, which adds them here before start-up, as the internal calls are added to their list.
constexpr const char* kEngineScriptImageName = "RadirEngine.dll";

// Adds classes to the image (a class added twice is listed once). Before the image is registered
// only: afterwards the image is fixed and the call returns false. Main thread.
bool AddEngineScriptClasses(const managed::DescriptorGetter* classes, size_t count);
// The image with every class added so far.
const managed::ImageDefinition& GetEngineScriptImageDefinition();
// Registers the image with the runtime (once); no class can be added afterwards.
void RegisterEngineScriptImage();

#pragma once

#include <string>

class MonoManager;

// The bridge's test process: the object model started, the scripting runtime started through
// InitScriptingRuntime over a metadata file written for the test images, and a MonoManager whose
// assemblies are "RadirEngine.dll", "MonoTestsA.dll", "" and "MonoTestsB.dll".
namespace MonoTests
{
MonoManager& GetTestMonoManager();
const std::string& GetDataFolder();
// Starts the runtime again from the valid data folder (after a test stopped it).
void RestartRuntime();
} // namespace MonoTests

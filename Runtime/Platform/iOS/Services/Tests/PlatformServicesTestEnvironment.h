#pragma once

#include <string>

// The test process: the engine classes and textures registered and the scripting runtime started
// on the script library, with the notification and game-service internal calls.
namespace PlatformServicesTests
{
// A folder made for the test program, removed at its end.
const std::string& TestFolder();
} // namespace PlatformServicesTests

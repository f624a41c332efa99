#pragma once

#include <string>

// The runtime of the test binary: the test images registered, their metadata file written to a
// temporary data folder, the runtime started on the main thread once per process.
namespace RuntimeTests
{
// Starts the runtime unless it runs; fails the calling test when it cannot.
void EnsureRuntimeStarted();
// The temporary runtime data folder ("<folder>/Metadata/global-metadata.dat" is valid).
const std::string& GetDataFolder();
// The bytes of the valid metadata file.
std::string ReadValidMetadata();
} // namespace RuntimeTests

#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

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

// Class name and message of what the call raised.
template<class F> std::string Raised(F&& call)
{
    try
    {
        call();
    }
    catch (const managed::ThrownException& thrown)
    {
        managed::Exception* exception = thrown.GetException();
        return std::string(exception->GetClass()->GetFullName()) + ": "
            + (exception->message != nullptr ? exception->message->ToUTF8() : "");
    }
    return "(nothing raised)";
}
} // namespace RuntimeTests

#pragma once

#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <string>

// The test process: the engine classes and textures registered and the scripting runtime started
// on the script library, with the notification and game-service internal calls.
namespace PlatformServicesTests
{
// A folder made for the test program, removed at its end.
const std::string& TestFolder();

// The managed exception a call raised: its class's full name and its message.
struct RaisedException
{
    std::string className;
    std::string message;
};
template<class F> RaisedException CatchRaised(F&& call)
{
    try
    {
        call();
    }
    catch (const managed::ThrownException& thrown)
    {
        managed::Exception* exception = thrown.GetException();
        return {exception->GetClass()->GetFullName(), exception->message != nullptr ? exception->message->ToUTF8() : ""};
    }
    return {"(nothing raised)", ""};
}
} // namespace PlatformServicesTests

#pragma once

#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine
{
// The engine's own exception, raised by natives with a message; scripts may raise it too.
struct RadirException : managed::Exception
{
    static constexpr const char* kDefaultMessage = "An engine error occurred.";

    void Construct();
    void ConstructWithMessage(managed::String* text);
    void ConstructWithInner(managed::String* text, managed::Exception* inner);
};
RADIR_MANAGED_TYPE(RadirException);
} // namespace RadirEngine

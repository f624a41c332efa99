#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"

namespace RadirEngine
{
// The engine's own exception, raised by natives with a message.
struct RadirException : managed::SystemException
{
};
RADIR_MANAGED_TYPE(RadirException);
} // namespace RadirEngine

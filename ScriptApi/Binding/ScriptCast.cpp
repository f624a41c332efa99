/*
 * Builds the message for a failed script cast from the full names of both classes and raises it as
 * a managed exception.
 */
#include "ScriptApi/Binding/ScriptCast.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Exception.h"

#include <string>

namespace RadirEngine
{
void RaiseInvalidCast(const managed::Class* from, const managed::Class* to)
{
    const std::string message
        = "Unable to cast object of type '" + from->GetFullName() + "' to type '" + to->GetFullName() + "'.";
    managed::RaiseInvalidCast(message.c_str());
}
} // namespace RadirEngine

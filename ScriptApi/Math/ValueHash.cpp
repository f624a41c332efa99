/*
 * Raises the index exception for component accessors, with text such as "Component index out of
 * range for Vector2."; control does not return to the accessor.
 */
#include "ScriptApi/Math/ValueHash.h"

#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <string>

namespace RadirEngine
{
void RaiseComponentIndex(const char* typeName)
{
    const std::string message = std::string("Component index out of range for ") + typeName + ".";
    managed::Raise(managed::ClassOf<managed::IndexOutOfRangeException>(), message.c_str());
}
} // namespace RadirEngine

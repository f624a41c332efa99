#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine
{
// The composite formatting the value types' ToString members use: "{index[:format]}" items
// replaced by the boxed arguments, "{{" and "}}" for braces. Floats take "F<digits>" (fixed
// point) or by default up to 7 significant digits; integers take "X<digits>" (hexadecimal) or
// decimal; any other object is formatted by its class's ToString.
struct ScriptText : managed::Object
{
    static managed::String* Format(managed::String* format, managed::ArrayOf<managed::Object*>* arguments);
    static managed::String* Format(const char* format, managed::ArrayOf<managed::Object*>* arguments);
};
RADIR_MANAGED_TYPE(ScriptText);

// A boxed-argument array from C++ values.
template<class... Values> managed::ArrayOf<managed::Object*>* BoxArguments(const Values&... values);
} // namespace RadirEngine

#include "Platform/ScriptingRuntime/Boxing.h"

namespace RadirEngine
{
template<class... Values> managed::ArrayOf<managed::Object*>* BoxArguments(const Values&... values)
{
    managed::ArrayOf<managed::Object*>* arguments = managed::ArrayOf<managed::Object*>::New(sizeof...(Values));
    size_t index = 0;
    ((arguments->Data()[index++] = managed::Box(values)), ...);
    return arguments;
}
} // namespace RadirEngine

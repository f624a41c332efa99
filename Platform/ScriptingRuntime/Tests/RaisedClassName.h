#pragma once

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <string>

// The full class name of the managed exception the call raised, or "(nothing raised)".
inline std::string RaisedClassName(void (*call)(void*), void* argument)
{
    try
    {
        call(argument);
    }
    catch (const managed::ThrownException& thrown)
    {
        return thrown.GetException()->GetClass()->GetFullName();
    }
    return "(nothing raised)";
}

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

namespace managed
{
class Method;

// System.RuntimeMethodHandle: a method as script code passes it around (what reflection found, what
// a delegate is bound to). Empty when no method was found.
struct RuntimeMethodHandle
{
    void* value; // the Method, which lives as long as its class

    static RuntimeMethodHandle Of(const Method* method) { return {const_cast<Method*>(method)}; }
    const Method* Get() const { return static_cast<const Method*>(value); }
    bool IsEmpty() const { return value == nullptr; }
};

RADIR_MANAGED_TYPE(RuntimeMethodHandle);

} // namespace managed

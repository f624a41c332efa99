#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"

namespace managed
{
class Method;

// Marks a static method that native code may call through a function pointer made from a
// delegate of it; names the delegate type. The conversion refuses a method without it.
struct MonoPInvokeCallbackAttribute : Attribute
{
    SystemType* m_delegateType;

    void Construct(SystemType* delegateType) { m_delegateType = delegateType; }

    // Whether the method carries an attribute of this name, from whichever image declares it: a
    // game may bring its own.
    static bool IsOn(const Method* method);
};
RADIR_MANAGED_TYPE(MonoPInvokeCallbackAttribute);
} // namespace managed

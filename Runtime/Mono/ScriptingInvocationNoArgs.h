#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

// A prepared call of a managed method without arguments, built on the stack for one call. A
// managed exception the call throws is kept in `exception`, handed back through the
// out-parameter and, unless `logException` is cleared, logged with the instance id of the object
// the call is made for; it never escapes as a native exception. The per-frame script messages use
// this form, which skips the argument list.
class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs();
    explicit ScriptingInvocationNoArgs(ScriptingMethod method);
    explicit ScriptingInvocationNoArgs(ScriptingMethodPtr method);
    // The first method of that name, any parameter count, in the class or its bases; none (and
    // nothing logged) when the class or the method is missing.
    ScriptingInvocationNoArgs(const char* assembly, const char* namespaze, const char* className, const char* methodName);
    ScriptingInvocationNoArgs(ScriptingClassPtr klass, const char* methodName);

    // Slot 0: the call; its result (boxed for value types) or null, null too when it threw.
    virtual ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception);
    // Slot 1: whether the call may be made.
    virtual bool CheckArguments();

    ScriptingMethod method;
    ScriptingObjectPtr object = nullptr;
    int32_t objectInstanceIDContextForException = 0;
    bool logException = true;
    ScriptingExceptionPtr exception = nullptr;

protected:
    // Keeps the outcome of a finished call and reports its exception; the result to hand back.
    ScriptingObjectPtr Finish(ScriptingObjectPtr result, ScriptingExceptionPtr thrown);
};

// Invokes with a local exception variable; the exception stays readable in `exception`.
ScriptingObjectPtr InvokeIgnoringException(ScriptingInvocationNoArgs& invocation);
// Null without a call when CheckArguments refuses, else as InvokeIgnoringException.
ScriptingObjectPtr InvokeIfArgumentsMatch(ScriptingInvocationNoArgs& invocation);

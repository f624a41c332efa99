/*
 * Runs a managed method with an argument list and converts the boxed result to the native type
 * asked for. The typed calls go through the two-parameter Invoke without conversion, and Finish of
 * the base class records and logs an exception. Invoke does not compare argument counts; that is
 * left to CheckArguments.
 */
#include "Runtime/Mono/ScriptingInvocation.h"

#include "Platform/ScriptingRuntime/Boxing.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <cstring>

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingExceptionPtr* exceptionOut, bool convertArguments)
{
    *exceptionOut = nullptr;
    if (method.method == nullptr)
        return Finish(nullptr, nullptr);
    ScriptingObjectPtr result = ScriptingMethodInvoke(method, object, arguments, exceptionOut, convertArguments);
    return Finish(result, *exceptionOut);
}

bool ScriptingInvocation::CheckArguments()
{
    return method.method != nullptr && arguments.count == ScriptingMethodGetArgumentCount(method.method);
}

bool ScriptingInvocation::InvokeBoolean(ScriptingExceptionPtr* exceptionOut)
{
    ScriptingObjectPtr result = Invoke(exceptionOut, false);
    // A missing method ends here too: Invoke then gives null with no exception set.
    if (result == nullptr || *exceptionOut != nullptr)
        return false;
    return *static_cast<const bool*>(managed::Unbox(result));
}

int32_t ScriptingInvocation::InvokeInt(ScriptingExceptionPtr* exceptionOut)
{
    ScriptingObjectPtr result = Invoke(exceptionOut, false);
    if (result == nullptr || *exceptionOut != nullptr)
        return 0;
    int32_t value = 0;
    std::memcpy(&value, managed::Unbox(result), sizeof(value));
    return value;
}

ScriptingObjectPtr ScriptingInvocation::InvokeObject(ScriptingExceptionPtr* exceptionOut)
{
    return Invoke(exceptionOut, false);
}

void ScriptingInvocation::AdjustArgumentCount()
{
    if (method.method == nullptr)
        return;
    // With three arguments added and a method that takes one, the count becomes 1 and the first
    // argument stays; too few arguments are left as they are.
    const int parameters = ScriptingMethodGetArgumentCount(method.method);
    if (parameters < arguments.count)
        arguments.count = parameters;
}

ScriptingObjectPtr InvokeStaticWithNativeObject(ScriptingMethodPtr method, Object* object)
{
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(GetManagedWrapper(object));
    return InvokeIgnoringException(invocation);
}

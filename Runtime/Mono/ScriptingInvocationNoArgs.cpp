/*
 * Holds one managed method with its target object and runs it without arguments. The constructors
 * differ in how they get the method; a failed lookup leaves it null, and Invoke then makes no call
 * and returns null. Both paths through Invoke end in Finish, which stores the exception, logs it
 * if wanted and picks the result.
 */
#include "Runtime/Mono/ScriptingInvocationNoArgs.h"

#include "Platform/ScriptingRuntime/Method.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingClassLookup.h"
#include "Runtime/Mono/ScriptingStackTrace.h"

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs()
    : method {nullptr, 0}
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(ScriptingMethod method_)
    : method(method_)
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(ScriptingMethodPtr method_)
    : method {method_, 0}
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(
    const char* assembly, const char* namespaze, const char* className, const char* methodName)
    : method {FindScriptingMethodByNames(assembly, namespaze, className, methodName), 0}
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(ScriptingClassPtr klass, const char* methodName)
    : method {klass != nullptr ? ScriptingFindMethod(klass, methodName, -1) : nullptr, 0}
{
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exceptionOut)
{
    *exceptionOut = nullptr;
    if (method.method == nullptr)
        return Finish(nullptr, nullptr);
    ScriptingObjectPtr result = method.method->Invoke(object, nullptr, exceptionOut);
    return Finish(result, *exceptionOut);
}

bool ScriptingInvocationNoArgs::CheckArguments()
{
    return true;
}

// Script exceptions are never fatal to the player: logged, kept, and the engine carries on.
ScriptingObjectPtr ScriptingInvocationNoArgs::Finish(ScriptingObjectPtr result, ScriptingExceptionPtr thrown)
{
    // Stored on success too, so an invocation used a second time does not show the exception of
    // its earlier call.
    exception = thrown;
    if (thrown == nullptr)
        return result;
    if (logException)
        LogScriptingException(thrown, objectInstanceIDContextForException, "");
    return nullptr;
}

ScriptingObjectPtr InvokeIgnoringException(ScriptingInvocationNoArgs& invocation)
{
    ScriptingExceptionPtr exception = nullptr;
    // The call is virtual: for a ScriptingInvocation it runs the override that passes the argument
    // list. The local is needed because Invoke writes its out-parameter without a null check.
    return invocation.Invoke(&exception);
}

ScriptingObjectPtr InvokeIfArgumentsMatch(ScriptingInvocationNoArgs& invocation)
{
    if (!invocation.CheckArguments())
        return nullptr;
    return InvokeIgnoringException(invocation);
}

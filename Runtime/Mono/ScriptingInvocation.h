#pragma once

#include "Runtime/Mono/ManagedCallArgs.h"
#include "Runtime/Mono/ScriptingInvocationNoArgs.h"

class Object;

// A prepared call with up to ten arguments, added in order through `arguments`.
class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    using ScriptingInvocationNoArgs::ScriptingInvocationNoArgs;

    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception) override { return Invoke(exception, false); }
    // With conversion the runtime checks and unboxes each argument as reflection does.
    ScriptingObjectPtr Invoke(ScriptingExceptionPtr* exception, bool convertArguments);
    // True when the argument count equals the method's parameter count.
    bool CheckArguments() override;

    // Typed results; false, 0 or null when the call threw (only the out-parameter tells).
    bool InvokeBoolean(ScriptingExceptionPtr* exception);
    int32_t InvokeInt(ScriptingExceptionPtr* exception);
    ScriptingObjectPtr InvokeObject(ScriptingExceptionPtr* exception);

    // Drops the surplus arguments when the method takes fewer than were added.
    void AdjustArgumentCount();

    ManagedCallArgs arguments;
};

// Calls a static method with the managed wrapper of a native object as its one argument; an
// exception is only logged.
ScriptingObjectPtr InvokeStaticWithNativeObject(ScriptingMethodPtr method, Object* object);

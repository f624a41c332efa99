/*
 * Guards and runs static script methods that native code calls through a plain function pointer.
 * CheckConvertible finds the one method behind a delegate or raises, and InvokeFromNative calls a
 * method with a null target, which fits the rule that instance methods are refused. An exception
 * that Invoke hands back ends there as a reported message and a null result.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Marshal.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/MonoPInvokeCallbackAttribute.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"

#include <string>

namespace managed
{
const Method* Marshal::CheckConvertible(MulticastDelegate* delegate, const std::type_info& signature)
{
    if (delegate == nullptr)
        RaiseArgumentNull("d");
    if (delegate->GetCallCount() != 1)
        RaiseArgument("A combined delegate has no single function pointer.");
    const Method* method = delegate->GetMethod();
    // Native code passes no target, so only a static method can stand behind the pointer.
    if (delegate->GetTarget() != nullptr || method == nullptr || !method->IsStatic())
        RaiseArgument("Only a delegate of a static method converts to a function pointer.");
    if (!MonoPInvokeCallbackAttribute::IsOn(method))
        Raise(ClassOf<NotSupportedException>(),
            "To marshal a manged method, please add an attribute named 'MonoPInvokeCallback' to the method "
            "definition.");
    // A method without a recorded direct signature is refused like one whose signature differs.
    if (method->GetDirectSignature() == nullptr || *method->GetDirectSignature() != signature)
        RaiseArgument("The delegate's method does not have the function pointer's signature.");
    return method;
}

Object* Marshal::InvokeFromNative(const Method* method, void** arguments)
{
    // Non-null only when this call attached the thread, so the end detaches just what was attached
    // here and a thread already known to the runtime stays attached.
    ThreadRecord* attached = ThreadRecord::Current() == nullptr ? ThreadRecord::Attach(Runtime::GetDomain()) : nullptr;
    Exception* exception = nullptr;
    Object* result = method->Invoke(nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        // Gives, for example, "Exception in native callback Game.Ads.OnDone: timed out".
        std::string text = std::string("Exception in native callback ") + method->GetClass()->GetFullName() + "."
            + method->GetName();
        if (exception->message != nullptr)
            text += ": " + exception->message->ToUTF8();
        Runtime::ReportMessage(text);
        result = nullptr;
    }
    // Comes after the report, which still reads the managed exception.
    if (attached != nullptr)
        ThreadRecord::Detach(attached);
    return result;
}

void Marshal::RaiseSlotsExhausted()
{
    // Not an argument error, as the delegate itself may be convertible.
    RaiseInvalidOperation("No native callback slot is left for this signature.");
}
} // namespace managed

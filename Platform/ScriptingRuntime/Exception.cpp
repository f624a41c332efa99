/*
 * Creates managed exceptions and throws them as the C++ type ThrownException. The Raise helpers
 * choose a class and message, go through CreateException, and end in Raise, which adds the stack
 * trace. Running out of memory takes a path of its own that avoids allocating at each throw.
 */
#include "Platform/ScriptingRuntime/Exception.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <string>

namespace managed
{
Exception* CreateException(Class* klass, const char* message)
{
    // The parent check is what makes the cast to Exception below valid. A class that cannot be
    // instantiated, such as an abstract one, also gives null.
    if (klass == nullptr || !klass->HasParent(ClassOf<Exception>()) || !klass->IsInstantiable())
        return nullptr;
    auto* exception = static_cast<Exception*>(Heap::AllocateObject(klass));
    if (exception != nullptr && message != nullptr)
        exception->message = String::NewFromUTF8(message);
    return exception;
}

Exception* CreateException(Image* image, const char* namespaze, const char* name, const char* message)
{
    if (image == nullptr)
        return nullptr;
    return CreateException(image->FindClass(namespaze, name), message);
}

String* CaptureStackTrace()
{
    ThreadRecord* thread = ThreadRecord::Current();
    if (thread == nullptr)
        return nullptr;
    std::string text;
    // Frames are linked from the innermost call outwards. A method taking two parameters yields a
    // line such as "  at Game.Player.Hit (System.Int32,System.Single)".
    for (const InvokeFrame* frame = thread->GetTopFrame(); frame != nullptr; frame = frame->parent)
    {
        const Method* method = frame->method;
        text += "  at " + method->GetClass()->GetFullName() + "." + method->GetName() + " (";
        for (int i = 0; i < method->GetParameterCount(); ++i)
        {
            if (i > 0)
                text += ",";
            text += method->GetParameterType(i)->GetFullName();
        }
        text += ")\n";
    }
    return String::NewFromUTF8(text);
}

void Raise(Exception* exception)
{
    if (exception == nullptr)
    {
        exception = CreateException(ClassOf<NullReferenceException>(), nullptr);
        // Ends the chain when even the replacement cannot be allocated: RaiseOutOfMemory throws by
        // itself and does not come back through here.
        if (exception == nullptr)
            RaiseOutOfMemory();
    }
    // An exception raised again keeps the trace of its first throw, which shows where the trouble
    // began.
    if (exception->stackTrace == nullptr)
        exception->stackTrace = CaptureStackTrace();
    throw ThrownException(exception);
}

void Raise(Class* exceptionClass, const char* message)
{
    // When creation gives null, for an unsuitable class or a failed allocation, the caller gets a
    // NullReferenceException instead of the class asked for.
    Raise(CreateException(exceptionClass, message));
}

void RaiseNullReference(const char* message)
{
    Raise(ClassOf<NullReferenceException>(), message);
}

void RaiseArgument(const char* message)
{
    Raise(ClassOf<ArgumentException>(), message);
}

void RaiseArgumentNull(const char* parameterName)
{
    // The parameter name is set in a second step, because CreateException fills in the message and
    // nothing else.
    auto* exception
        = static_cast<ArgumentException*>(CreateException(ClassOf<ArgumentNullException>(), "Value cannot be null."));
    if (exception != nullptr)
        exception->paramName = String::NewFromUTF8(parameterName);
    Raise(exception);
}

void RaiseArgumentOutOfRange(const char* parameterName)
{
    auto* exception = static_cast<ArgumentException*>(CreateException(
        ClassOf<ArgumentOutOfRangeException>(), "Specified argument was out of the range of valid values."));
    if (exception != nullptr)
        exception->paramName = String::NewFromUTF8(parameterName);
    Raise(exception);
}

void RaiseInvalidOperation(const char* message)
{
    Raise(ClassOf<InvalidOperationException>(), message);
}

void RaiseInvalidCast(const char* message)
{
    Raise(ClassOf<InvalidCastException>(), message);
}

void RaiseMissingMethod(const char* name)
{
    // The message is the bare method name, with no sentence around it.
    Raise(ClassOf<MissingMethodException>(), name);
}

void RaiseIndexOutOfRange()
{
    Raise(ClassOf<IndexOutOfRangeException>(), "Index was outside the bounds of the array.");
}

void RaiseOverflow()
{
    Raise(ClassOf<OverflowException>(), "Arithmetic operation resulted in an overflow.");
}

// Made once ahead of need: when the heap is exhausted there is no memory left to make it then.
void RaiseOutOfMemory()
{
    static Exception** const prepared = []
    {
        // The pointer is kept in a block the collector scans and never frees, so the exception
        // survives between throws.
        auto** root = static_cast<Exception**>(Heap::AllocateRoot(sizeof(Exception*)));
        *root = CreateException(ClassOf<OutOfMemoryException>(), "Out of memory.");
        return root;
    }();
    // Thrown directly instead of through Raise, since capturing a trace would allocate. Every
    // caller on every thread gets this same object, so it must not be given details of one
    // failure.
    throw ThrownException(*prepared);
}

} // namespace managed

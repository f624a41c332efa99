#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace managed
{
class Class;
class Image;
struct String;

// System.Exception.
struct Exception : Object
{
    String* message;
    Exception* innerException;
    String* stackTrace;
};

RADIR_MANAGED_TYPE(Exception);

// A new exception of the class with the message (UTF-8; null for none). Null when the class is
// null or does not derive from System.Exception.
Exception* CreateException(Class* klass, const char* message);
// The same for a class found by name in an image.
Exception* CreateException(Image* image, const char* namespaze, const char* name, const char* message);

// The calling thread's managed calls, innermost first, one "  at Namespace.Class.Method (Types)"
// line each; null on a thread that is not attached.
String* CaptureStackTrace();

// Raises a managed exception: it unwinds to the nearest managed caller (an invoke or a managed
// catch). Raising null raises System.NullReferenceException, as a managed throw of null does.
[[noreturn]] void Raise(Exception* exception);
[[noreturn]] void Raise(Class* exceptionClass, const char* message);

// The exceptions the runtime itself raises, all from the core library.
[[noreturn]] void RaiseNullReference(const char* message = nullptr);
[[noreturn]] void RaiseArgument(const char* message);
[[noreturn]] void RaiseArgumentNull(const char* parameterName);
[[noreturn]] void RaiseArgumentOutOfRange(const char* parameterName);
[[noreturn]] void RaiseInvalidOperation(const char* message);
[[noreturn]] void RaiseInvalidCast(const char* message);
[[noreturn]] void RaiseMissingMethod(const char* name);
[[noreturn]] void RaiseIndexOutOfRange();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseOutOfMemory();

} // namespace managed

/*
 * Describes the core exception classes to the runtime, each with its C++ type, parent, namespace
 * and managed name. The parent given here has to agree with the C++ base in the header, since
 * native code casts along that chain. Just two of the classes add fields; the rest differ from
 * their parents by identity alone.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/String.h"

namespace managed
{
RADIR_MANAGED_CLASS(Exception, Object, "System", "Exception")
{
    builder.Serializable();
    // The managed names are tied to the C++ members, so the trace that Raise stores in stackTrace
    // is what _stackTrace holds.
    builder.AddField("_message", &Exception::message).Private();
    builder.AddField("_innerException", &Exception::innerException).Private();
    builder.AddField("_stackTrace", &Exception::stackTrace).Private();
}

RADIR_MANAGED_CLASS(SystemException, Exception, "System", "SystemException") { }
RADIR_MANAGED_CLASS(NullReferenceException, SystemException, "System", "NullReferenceException") { }
RADIR_MANAGED_CLASS(ArgumentException, SystemException, "System", "ArgumentException")
{
    // Declared once here; the null and out-of-range classes below inherit it.
    builder.AddField("_paramName", &ArgumentException::paramName).Private();
}
RADIR_MANAGED_CLASS(ArgumentNullException, ArgumentException, "System", "ArgumentNullException") { }
RADIR_MANAGED_CLASS(ArgumentOutOfRangeException, ArgumentException, "System", "ArgumentOutOfRangeException") { }
RADIR_MANAGED_CLASS(InvalidOperationException, SystemException, "System", "InvalidOperationException") { }
// The namespace is part of the identity a lookup by name uses, so this class is not found under
// plain "System".
RADIR_MANAGED_CLASS(SecurityException, SystemException, "System.Security", "SecurityException") { }
RADIR_MANAGED_CLASS(MemberAccessException, SystemException, "System", "MemberAccessException") { }
RADIR_MANAGED_CLASS(MissingMemberException, MemberAccessException, "System", "MissingMemberException") { }
// Two steps below MemberAccessException, so a handler for either ancestor takes this one too.
RADIR_MANAGED_CLASS(MissingMethodException, MissingMemberException, "System", "MissingMethodException") { }
RADIR_MANAGED_CLASS(IndexOutOfRangeException, SystemException, "System", "IndexOutOfRangeException") { }
// This one belongs to the generic collections' namespace, unlike its neighbours.
RADIR_MANAGED_CLASS(KeyNotFoundException, SystemException, "System.Collections.Generic", "KeyNotFoundException") { }
RADIR_MANAGED_CLASS(NotSupportedException, SystemException, "System", "NotSupportedException") { }
RADIR_MANAGED_CLASS(NotImplementedException, SystemException, "System", "NotImplementedException") { }
RADIR_MANAGED_CLASS(InvalidCastException, SystemException, "System", "InvalidCastException") { }
RADIR_MANAGED_CLASS(ArithmeticException, SystemException, "System", "ArithmeticException") { }
RADIR_MANAGED_CLASS(OverflowException, ArithmeticException, "System", "OverflowException") { }
RADIR_MANAGED_CLASS(OutOfMemoryException, SystemException, "System", "OutOfMemoryException") { }

} // namespace managed

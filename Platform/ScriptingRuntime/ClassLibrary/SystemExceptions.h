/*
 * Gives the managed exception hierarchy its C++ shape, so that native code can name a class by
 * type and reach its fields through ordinary inheritance. Most of these structs are empty: they
 * exist to be told apart, and objects of them are laid out like their base.
 */
#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Exception.h"

namespace managed
{
struct String;

struct SystemException : Exception
{
};
struct NullReferenceException : SystemException
{
};
struct ArgumentException : SystemException
{
    // Stays null unless it is filled after creation: RaiseArgumentNull and RaiseArgumentOutOfRange
    // set it, while RaiseArgument sets a message alone.
    String* paramName;
};
struct ArgumentNullException : ArgumentException
{
};
struct ArgumentOutOfRangeException : ArgumentException
{
};
struct InvalidOperationException : SystemException
{
};
struct SecurityException : SystemException
{
};
struct MemberAccessException : SystemException
{
};
struct MissingMemberException : MemberAccessException
{
};
struct MissingMethodException : MissingMemberException
{
};
struct IndexOutOfRangeException : SystemException
{
};
struct InvalidCastException : SystemException
{
};
struct KeyNotFoundException : SystemException
{
};
struct NotSupportedException : SystemException
{
};
struct NotImplementedException : SystemException
{
};
struct ArithmeticException : SystemException
{
};
struct OverflowException : ArithmeticException
{
};
struct OutOfMemoryException : SystemException
{
};

// A struct added above needs its line here as well as its registration in the source file.
// Exception has its own line in the header that declares it.
RADIR_MANAGED_TYPE(SystemException);
RADIR_MANAGED_TYPE(NullReferenceException);
RADIR_MANAGED_TYPE(ArgumentException);
RADIR_MANAGED_TYPE(ArgumentNullException);
RADIR_MANAGED_TYPE(ArgumentOutOfRangeException);
RADIR_MANAGED_TYPE(InvalidOperationException);
RADIR_MANAGED_TYPE(SecurityException);
RADIR_MANAGED_TYPE(MemberAccessException);
RADIR_MANAGED_TYPE(MissingMemberException);
RADIR_MANAGED_TYPE(MissingMethodException);
RADIR_MANAGED_TYPE(IndexOutOfRangeException);
RADIR_MANAGED_TYPE(InvalidCastException);
RADIR_MANAGED_TYPE(KeyNotFoundException);
RADIR_MANAGED_TYPE(NotSupportedException);
RADIR_MANAGED_TYPE(NotImplementedException);
RADIR_MANAGED_TYPE(ArithmeticException);
RADIR_MANAGED_TYPE(OverflowException);
RADIR_MANAGED_TYPE(OutOfMemoryException);

} // namespace managed

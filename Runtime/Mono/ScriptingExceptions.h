#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdarg>
#include <cstdint>

// Raisers for internal calls. None returns: the exception unwinds to the managed caller through
// the runtime. Messages are cut to 5119 bytes.
[[noreturn]] void RaiseManagedException(const char* namespaze, const char* name, const char* format, va_list arguments);
[[noreturn]] void RaiseRadirException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseInvalidOperationException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceForObject(ScriptingObjectPtr object);
// Raises again an exception a script call handed back.
[[noreturn]] void RaiseScriptingException(ScriptingExceptionPtr exception);

[[noreturn]] void RaiseNullReference(const char* message);
template<class T> T* RaiseNullReferenceIfNull(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullReference("(null)");
    return pointer;
}
inline intptr_t RaiseNullReferenceIfNull(intptr_t handle)
{
    if (handle == 0)
        RaiseNullReference("(null)");
    return handle;
}

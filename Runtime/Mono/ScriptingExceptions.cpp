/*
 * Turns an error found in native code into a managed exception raised through the scripting
 * runtime. The printf-style raisers pack their arguments into a va_list and meet in
 * RaiseFromImage, which formats the text and creates the exception from a class looked up by name
 * in the given image. System exceptions come from the core library image, the engine's own from
 * assembly image 0 of the MonoManager.
 */
#include "Runtime/Mono/ScriptingExceptions.h"

#include "Platform/ScriptingRuntime/Exception.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAPI.h"

#include <cstdio>

namespace
{
constexpr size_t kMessageBufferSize = 5120;

[[noreturn]] void RaiseFromImage(
    ScriptingImagePtr image, const char* namespaze, const char* name, const char* format, va_list arguments)
{
    // A fixed stack buffer owns nothing that would need releasing, which matters because this
    // frame is left by a raise and not by a return.
    char message[kMessageBufferSize];
    vsnprintf(message, sizeof(message), format, arguments);
    // A class the image lacks still leaves the engine as a managed exception, never as a return.
    managed::Exception* exception = managed::CreateException(image, namespaze, name, message);
    if (exception == nullptr)
        managed::RaiseMissingMethod(name);
    managed::Raise(exception);
}
} // namespace

void RaiseManagedException(const char* namespaze, const char* name, const char* format, va_list arguments)
{
    RaiseFromImage(ScriptingGetCorlibImage(), namespaze, name, format, arguments);
}

void RaiseRadirException(const char* format, ...)
{
    MonoManager* manager = GetMonoManagerPtr();
    va_list arguments;
    va_start(arguments, format);
    RaiseFromImage(manager != nullptr ? manager->GetAssemblyImage(0) : nullptr, "RadirEngine", "RadirException", format,
        arguments);
}

// Variadic arguments cannot be forwarded as they are, so each generated function packs them for
// RaiseManagedException.
#define RADIR_DEFINE_SYSTEM_RAISER(Function, Namespace, Name)                                                          \
    void Function(const char* format, ...)                                                                             \
    {                                                                                                                  \
        va_list arguments;                                                                                             \
        va_start(arguments, format);                                                                                   \
        RaiseManagedException(Namespace, Name, format, arguments);                                                     \
    }

RADIR_DEFINE_SYSTEM_RAISER(RaiseNullReferenceException, "System", "NullReferenceException")
RADIR_DEFINE_SYSTEM_RAISER(RaiseArgumentException, "System", "ArgumentException")
RADIR_DEFINE_SYSTEM_RAISER(RaiseInvalidOperationException, "System", "InvalidOperationException")
RADIR_DEFINE_SYSTEM_RAISER(RaiseSecurityException, "System.Security", "SecurityException")

void RaiseNullReferenceForObject(ScriptingObjectPtr)
{
    RaiseNullReferenceException("%s", "");
}

void RaiseScriptingException(ScriptingExceptionPtr exception)
{
    managed::Raise(exception);
}

void RaiseNullReference(const char* message)
{
    // The message goes in as an argument, not as the format, so a text such as "50% done" is
    // copied unchanged.
    RaiseNullReferenceException("%s", message);
}

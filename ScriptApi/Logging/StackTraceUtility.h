#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <string>

namespace managed
{
struct Exception;
class Method;
} // namespace managed

namespace RadirEngine
{
// Between an exception's type name and its message; header lines split name from value at it too.
inline constexpr const char* kExceptionSeparator = ": ";

// The script call stack and exceptions as the engine's log entries show them. One frame a line:
//
//   Namespace.Class:Method(ParameterType,ParameterType) (at path:line)
//
// (the namespace and its dot only when the class has one; the location only when the frame knows
// its file). PostprocessStacktrace turns the class library's raw lines into the same form.
struct StackTraceUtility : managed::Object
{
    static inline managed::String* s_ProjectFolder = nullptr;

    static void StaticConstruct();
    static void SetProjectFolder(managed::String* folder);
    static managed::String* ExtractStackTrace();
    static void ExtractStringFromExceptionInternal(
        managed::Object* exception, managed::String*& message, managed::String*& stackTrace);
    static managed::String* PostprocessStacktrace(managed::String* raw, bool stripEngineInternalInformation);
    static bool HasSystemPrefix(managed::Object* line);

    // The calling thread's frames after the first `skip`, one formatted line each.
    static std::string FormatFrames(int skip);
    // One frame's line; empty for a frame without a method or declaring class.
    static std::string FormatFrame(const managed::Method* method, const char* file, int line);
    static std::string PostprocessText(const std::string& raw, bool strip);
};
RADIR_MANAGED_TYPE(StackTraceUtility);

// Logs an exception that no script caught, with its inner exceptions, before the engine's own
// handler runs.
struct UnhandledExceptionHandler : managed::Object
{
    static void RegisterUECatcher();
    static void OnUnhandledException(managed::Object* sender, managed::Exception* exception);
    // Logs the title and the exception's text as an error, then each inner exception in turn.
    static void LogExceptionChain(const char* title, managed::Exception* exception);
    static void NativeUnhandledExceptionHandler();
};
RADIR_MANAGED_TYPE(UnhandledExceptionHandler);
} // namespace RadirEngine

/*
 * Sends script log calls to one shared logger, created on first use. C++ calls bring a source
 * location, which `LogAt` holds in a scope around the virtual call to the logger; calls from the
 * runtime enter through small adapters that supply an empty location. Exceptions go to the
 * logger's `LogException` without such a scope.
 */
#include "ScriptApi/Logging/ScriptLog.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Logging/DebugLogHandler.h"

#include <cstring>

namespace RadirEngine
{
void ScriptLog::StaticConstruct()
{
    auto* handler = managed::New<DebugLogHandler>();
    // Neither C++ type derives from the interface it is cast to; calls through these pointers rely
    // on virtual lookup and the interfaces registered with `AddInterface`.
    s_Logger = reinterpret_cast<IScriptLogger*>(ScriptLogger::New(reinterpret_cast<IScriptLogHandler*>(handler)));
}

IScriptLogger* ScriptLog::GetDefaultLogger()
{
    // C++ callers reach the field without the runtime's first-use initialisation.
    if (s_Logger == nullptr)
    {
        // A failing constructor reports through this pointer; raising it here gives the caller the
        // error instead of a null logger.
        managed::Exception* exception = nullptr;
        managed::ClassOf<ScriptLog>()->RunStaticConstructor(&exception);
        if (exception != nullptr)
            managed::Raise(exception);
    }
    return s_Logger;
}

namespace
{
// The caller's file name without its folders, as the engine's own entries give theirs.
const char* FileNameOf(const ScriptSourceLocation& where)
{
    const char* path = where.file_name();
    const char* slash = std::strrchr(path, '/');
    // Points into the same string, so nothing is allocated: "Game/Player.cpp" gives "Player.cpp",
    // and a path without a slash comes back whole.
    return slash != nullptr ? slash + 1 : path;
}

void LogAt(const ScriptLogMessage& message, LogType type)
{
    // The scope has a name so that it lives until the function returns; an unnamed temporary would
    // end before the logger runs.
    const ScriptLogSourceScope caller(FileNameOf(message.where), int(message.where.line()));
    // `Log` is overloaded, so the cast picks the slot without a context.
    managed::CallVirtual<static_cast<void (IScriptLogger::*)(LogType, managed::Object*)>(&IScriptLogger::Log)>(
        ScriptLog::GetDefaultLogger(), type, message.text);
}

void LogAt(const ScriptLogMessage& message, LogType type, RadirEngine::Object* context)
{
    const ScriptLogSourceScope caller(FileNameOf(message.where), int(message.where.line()));
    managed::CallVirtual<static_cast<void (IScriptLogger::*)(LogType, managed::Object*, RadirEngine::Object*)>(
        &IScriptLogger::Log)>(ScriptLog::GetDefaultLogger(), type, message.text, context);
}

// The members as the runtime calls them: no C++ call site to name.
void InfoFromRuntime(managed::Object* message)
{
    // The explicit empty location matters: left out, the default argument would name this line as
    // the place of the call.
    LogAt({message, {}}, LogType::Log);
}
void WarningFromRuntime(managed::Object* message)
{
    LogAt({message, {}}, LogType::Warning);
}
void WarningWithContextFromRuntime(managed::Object* message, RadirEngine::Object* context)
{
    LogAt({message, {}}, LogType::Warning, context);
}
void ErrorFromRuntime(managed::Object* message)
{
    LogAt({message, {}}, LogType::Error);
}
void ErrorWithContextFromRuntime(managed::Object* message, RadirEngine::Object* context)
{
    LogAt({message, {}}, LogType::Error, context);
}
} // namespace

void ScriptLog::Info(ScriptLogMessage message)
{
    LogAt(message, LogType::Log);
}

void ScriptLog::Warning(ScriptLogMessage message)
{
    LogAt(message, LogType::Warning);
}

void ScriptLog::Warning(ScriptLogMessage message, RadirEngine::Object* context)
{
    LogAt(message, LogType::Warning, context);
}

void ScriptLog::Error(ScriptLogMessage message)
{
    LogAt(message, LogType::Error);
}

void ScriptLog::Error(ScriptLogMessage message, RadirEngine::Object* context)
{
    LogAt(message, LogType::Error, context);
}

void ScriptLog::Exception(managed::Exception* exception)
{
    // The slot belongs to the handler interface, which the logger also implements. `ScriptLogger`
    // applies no type filter on this way, only its enabled switch.
    managed::CallVirtual<&IScriptLogHandler::LogException>(GetDefaultLogger(), exception, nullptr);
}

void ScriptLog::Exception(managed::Exception* exception, RadirEngine::Object* context)
{
    managed::CallVirtual<&IScriptLogHandler::LogException>(GetDefaultLogger(), exception, context);
}

RADIR_MANAGED_CLASS(ScriptLog, managed::Object, "RadirEngine", "ScriptLog")
{
    builder.Sealed();
    RADIR_STATIC_FIELD(s_Logger).Private();
    RADIR_STATIC_CONSTRUCTOR(StaticConstruct);
    RADIR_METHOD(GetDefaultLogger);
    RADIR_METHOD_AS("Info", &InfoFromRuntime);
    RADIR_METHOD_AS("Warning", &WarningFromRuntime);
    RADIR_METHOD_AS("Warning", &WarningWithContextFromRuntime);
    RADIR_METHOD_AS("Error", &ErrorFromRuntime);
    RADIR_METHOD_AS("Error", &ErrorWithContextFromRuntime);
    // A second name for the function behind the `Error` overload with a context.
    RADIR_METHOD_AS("ErrorWithContext", &ErrorWithContextFromRuntime);
    RADIR_METHOD_AS("Exception", static_cast<void (*)(managed::Exception*)>(&ScriptLog::Exception));
    RADIR_METHOD_AS(
        "Exception", static_cast<void (*)(managed::Exception*, RadirEngine::Object*)>(&ScriptLog::Exception));
}
} // namespace RadirEngine

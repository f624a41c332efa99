/*
 * Describes the two logging interfaces to the runtime. The bodies give each slot a function that
 * can be registered and named in a virtual call; the slots are abstract, so a call that lands in
 * one found no implementation and raises an error.
 */
#include "ScriptApi/Logging/ScriptLogHandler.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
// Interface slots: only their implementations run.
void IScriptLogHandler::LogFormat(LogType, RadirEngine::Object*, managed::String*, managed::ArrayOf<managed::Object*>*)
{
    managed::RaiseMissingMethod("LogFormat");
}

void IScriptLogHandler::LogException(managed::Exception*, RadirEngine::Object*)
{
    managed::RaiseMissingMethod("LogException");
}

void IScriptLogger::Log(LogType, managed::Object*)
{
    managed::RaiseMissingMethod("Log");
}

void IScriptLogger::Log(LogType, managed::Object*, RadirEngine::Object*)
{
    managed::RaiseMissingMethod("Log");
}

RADIR_MANAGED_ENUM(LogType, "RadirEngine", "LogType")

RADIR_MANAGED_INTERFACE(IScriptLogHandler, "RadirEngine", "IScriptLogHandler")
{
    RADIR_METHOD(LogFormat).Abstract();
    RADIR_METHOD(LogException).Abstract();
}

RADIR_MANAGED_INTERFACE(IScriptLogger, "RadirEngine", "IScriptLogger")
{
    // Makes a logger usable as a handler, so one logger can forward to another.
    builder.AddInterface<IScriptLogHandler>();
    // Both overloads share one name, so the casts select them by parameter list.
    RADIR_METHOD_AS("Log", static_cast<void (IScriptLogger::*)(LogType, managed::Object*)>(&IScriptLogger::Log))
        .Abstract();
    RADIR_METHOD_AS("Log",
        static_cast<void (IScriptLogger::*)(LogType, managed::Object*, RadirEngine::Object*)>(&IScriptLogger::Log))
        .Abstract();
}
} // namespace RadirEngine

#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace RadirEngine
{
struct Object;

// The engine log's kinds, passed through unchanged.
enum class LogType : int32_t
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4,
};
RADIR_MANAGED_TYPE(LogType);

// Where a logger's messages go.
struct IScriptLogHandler : managed::Object
{
    void LogFormat(LogType logType, RadirEngine::Object* context, managed::String* format,
        managed::ArrayOf<managed::Object*>* arguments);
    void LogException(managed::Exception* exception, RadirEngine::Object* context);
};
RADIR_MANAGED_TYPE(IScriptLogHandler);

// A handler that also takes single messages.
struct IScriptLogger : IScriptLogHandler
{
    void Log(LogType logType, managed::Object* message);
    void Log(LogType logType, managed::Object* message, RadirEngine::Object* context);
};
RADIR_MANAGED_TYPE(IScriptLogger);
} // namespace RadirEngine

#pragma once

#include "ScriptApi/Logging/ScriptLogHandler.h"

namespace RadirEngine
{
// The default handler: formats the message and writes it to the engine's log.
struct DebugLogHandler : managed::Object
{
    static void Internal_Log(LogType level, managed::String* message, RadirEngine::Object* context);
    static void Internal_LogException(managed::Exception* exception, RadirEngine::Object* context);

    void LogFormat(LogType logType, RadirEngine::Object* context, managed::String* format,
        managed::ArrayOf<managed::Object*>* arguments);
    void LogException(managed::Exception* exception, RadirEngine::Object* context);
};
RADIR_MANAGED_TYPE(DebugLogHandler);
} // namespace RadirEngine

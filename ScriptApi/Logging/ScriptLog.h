#pragma once

#include "ScriptApi/Logging/ScriptLogger.h"

#include <source_location>

namespace RadirEngine
{
// A message and where script code logged it: warnings and errors then name the script's file
// and line, not the logging binding's. Made implicitly from the message at the call.
struct ScriptLogMessage
{
    managed::Object* text;
    std::source_location where;

    ScriptLogMessage(managed::Object* message, std::source_location location = std::source_location::current())
        : text(message)
        , where(location)
    {
    }
};

// The static logging front of scripts: every member goes to the one default logger.
struct ScriptLog : managed::Object
{
    static inline IScriptLogger* s_Logger = nullptr;

    static void StaticConstruct();
    static IScriptLogger* GetDefaultLogger();
    static void Info(ScriptLogMessage message);
    static void Warning(ScriptLogMessage message);
    static void Warning(ScriptLogMessage message, RadirEngine::Object* context);
    static void Error(ScriptLogMessage message);
    static void Error(ScriptLogMessage message, RadirEngine::Object* context);
    static void ErrorWithContext(ScriptLogMessage message, RadirEngine::Object* context) { Error(message, context); }
    static void Exception(managed::Exception* exception);
    static void Exception(managed::Exception* exception, RadirEngine::Object* context);
};
RADIR_MANAGED_TYPE(ScriptLog);
} // namespace RadirEngine

#pragma once

#include "ScriptApi/Logging/ScriptLogger.h"

namespace RadirEngine
{
// The static logging front of scripts: every member goes to the one default logger.
struct ScriptLog : managed::Object
{
    static inline IScriptLogger* s_Logger = nullptr;

    static void StaticConstruct();
    static IScriptLogger* GetDefaultLogger();
    static void Info(managed::Object* message);
    static void Warning(managed::Object* message);
    static void Warning(managed::Object* message, RadirEngine::Object* context);
    static void Error(managed::Object* message);
    static void Error(managed::Object* message, RadirEngine::Object* context);
    static void ErrorWithContext(managed::Object* message, RadirEngine::Object* context) { Error(message, context); }
    static void Exception(managed::Exception* exception);
    static void Exception(managed::Exception* exception, RadirEngine::Object* context);
};
RADIR_MANAGED_TYPE(ScriptLog);
} // namespace RadirEngine

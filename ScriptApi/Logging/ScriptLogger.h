#pragma once

#include "ScriptApi/Logging/ScriptLogHandler.h"

namespace RadirEngine
{
// Filters messages by log type and hands what passes to its handler. Every member goes through
// the virtual accessors, so a derived logger can redirect or switch itself.
struct ScriptLogger : managed::Object
{
    IScriptLogHandler* m_LogHandler;
    bool m_LogEnabled;
    LogType m_FilterLogType;

    void Construct(IScriptLogHandler* handler);
    static ScriptLogger* New(IScriptLogHandler* handler);

    IScriptLogHandler* get_logHandler();
    void set_logHandler(IScriptLogHandler* value);
    bool get_logEnabled();
    void set_logEnabled(bool value);
    LogType get_filterLogType();
    void set_filterLogType(LogType value);

    // Enabled and the type at most as verbose as the filter; exceptions always pass.
    bool IsLogTypeAllowed(LogType logType);
    void Log(LogType logType, managed::Object* message);
    void Log(LogType logType, managed::Object* message, RadirEngine::Object* context);
    void LogFormat(LogType logType, RadirEngine::Object* context, managed::String* format,
        managed::ArrayOf<managed::Object*>* arguments);
    // The filter is not consulted: only enabled.
    void LogException(managed::Exception* exception, RadirEngine::Object* context);
};
RADIR_MANAGED_TYPE(ScriptLogger);
} // namespace RadirEngine

/*
 * Decides whether a message gets through and passes it to the current handler. Single messages are
 * first turned into text and wrapped as the one argument of a fixed format, so the handler needs
 * only one entry for both kinds. Enabled state, filter and handler are read through virtual
 * getters at each use, so a change counts from the next message.
 */
#include "ScriptApi/Logging/ScriptLogger.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
namespace
{
constexpr const char* kLoggerNullMessage = "Null";
constexpr const char* kLoggerMessageFormat = "{0}";

// Null is replaced before formatting; other objects become text through a one-element argument
// array.
managed::String* LoggerMessageText(managed::Object* message)
{
    if (message == nullptr)
        return managed::String::NewFromUTF8(kLoggerNullMessage);
    auto* single = managed::ArrayOf<managed::Object*>::New(1);
    single->Data()[0] = message;
    return ScriptText::Format(kLoggerMessageFormat, single);
}

managed::ArrayOf<managed::Object*>* LoggerArguments(managed::Object* message)
{
    auto* arguments = managed::ArrayOf<managed::Object*>::New(1);
    // The text travels as an argument, not as the format, so braces inside a message are not read
    // as placeholders.
    arguments->Data()[0] = LoggerMessageText(message);
    return arguments;
}
} // namespace

void ScriptLogger::Construct(IScriptLogHandler* handler)
{
    // The setters are called virtually, so a derived logger's overrides already run here, the
    // first of them before the other two values are set.
    managed::CallVirtual<&ScriptLogger::set_logHandler>(this, handler);
    managed::CallVirtual<&ScriptLogger::set_logEnabled>(this, true);
    managed::CallVirtual<&ScriptLogger::set_filterLogType>(this, LogType::Log);
}

ScriptLogger* ScriptLogger::New(IScriptLogHandler* handler)
{
    auto* logger = static_cast<ScriptLogger*>(managed::NewObject(managed::ClassOf<ScriptLogger>()));
    if (logger == nullptr)
        managed::RaiseOutOfMemory();
    // Nothing may use the logger before this call gives it a handler and turns it on.
    logger->Construct(handler);
    return logger;
}

IScriptLogHandler* ScriptLogger::get_logHandler()
{
    return m_LogHandler;
}

void ScriptLogger::set_logHandler(IScriptLogHandler* value)
{
    m_LogHandler = value;
}

bool ScriptLogger::get_logEnabled()
{
    return m_LogEnabled;
}

void ScriptLogger::set_logEnabled(bool value)
{
    m_LogEnabled = value;
}

LogType ScriptLogger::get_filterLogType()
{
    return m_FilterLogType;
}

void ScriptLogger::set_filterLogType(LogType value)
{
    m_FilterLogType = value;
}

bool ScriptLogger::IsLogTypeAllowed(LogType logType)
{
    // A lower value is more severe. With the filter at Warning (2), Error (0), Assert (1) and
    // Warning pass and Log (3) is dropped; Exception (4) would fail the comparison and so has its
    // own test. When logging is disabled nothing passes, exceptions included.
    return managed::CallVirtual<&ScriptLogger::get_logEnabled>(this)
        && (int32_t(managed::CallVirtual<&ScriptLogger::get_filterLogType>(this)) >= int32_t(logType)
            || logType == LogType::Exception);
}

void ScriptLogger::Log(LogType logType, managed::Object* message)
{
    Log(logType, message, nullptr);
}

void ScriptLogger::Log(LogType logType, managed::Object* message, RadirEngine::Object* context)
{
    // Tested before any formatting, so a dropped message costs no text or array.
    if (!IsLogTypeAllowed(logType))
        return;
    managed::CallVirtual<&IScriptLogHandler::LogFormat>(managed::CallVirtual<&ScriptLogger::get_logHandler>(this),
        logType, context, managed::String::NewFromUTF8(kLoggerMessageFormat), LoggerArguments(message));
}

void ScriptLogger::LogFormat(LogType logType, RadirEngine::Object* context, managed::String* format,
    managed::ArrayOf<managed::Object*>* arguments)
{
    // Format and arguments pass on untouched. When the handler is itself a `ScriptLogger`, its own
    // filter applies as well.
    if (!IsLogTypeAllowed(logType))
        return;
    managed::CallVirtual<&IScriptLogHandler::LogFormat>(
        managed::CallVirtual<&ScriptLogger::get_logHandler>(this), logType, context, format, arguments);
}

void ScriptLogger::LogException(managed::Exception* exception, RadirEngine::Object* context)
{
    if (!managed::CallVirtual<&ScriptLogger::get_logEnabled>(this))
        return;
    managed::CallVirtual<&IScriptLogHandler::LogException>(
        managed::CallVirtual<&ScriptLogger::get_logHandler>(this), exception, context);
}

RADIR_MANAGED_CLASS(ScriptLogger, managed::Object, "RadirEngine", "ScriptLogger")
{
    builder.AddInterface<IScriptLogHandler>();
    builder.AddInterface<IScriptLogger>();
    RADIR_FIELD(m_LogHandler).Private();
    RADIR_FIELD(m_LogEnabled).Private();
    RADIR_FIELD(m_FilterLogType).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_logHandler).Virtual();
    RADIR_METHOD(set_logHandler).Virtual();
    RADIR_METHOD(get_logEnabled).Virtual();
    RADIR_METHOD(set_logEnabled).Virtual();
    RADIR_METHOD(get_filterLogType).Virtual();
    RADIR_METHOD(set_filterLogType).Virtual();
    RADIR_METHOD(IsLogTypeAllowed);
    RADIR_METHOD_AS("Log", static_cast<void (ScriptLogger::*)(LogType, managed::Object*)>(&ScriptLogger::Log));
    RADIR_METHOD_AS("Log",
        static_cast<void (ScriptLogger::*)(LogType, managed::Object*, RadirEngine::Object*)>(&ScriptLogger::Log));
    RADIR_METHOD(LogFormat);
    RADIR_METHOD(LogException);
}
} // namespace RadirEngine

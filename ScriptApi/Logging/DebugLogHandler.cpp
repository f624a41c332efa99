/*
 * Ends the path of a script message: format and arguments are joined into one string here, and
 * that string or an exception then crosses into the engine through an internal call. Nothing is
 * filtered at this stage, so whatever a logger passes on is handed over.
 */
#include "ScriptApi/Logging/DebugLogHandler.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Core/Object.h"

namespace RadirEngine
{
void DebugLogHandler::Internal_Log(LogType level, managed::String* message, RadirEngine::Object* context)
{
    // The pointer type repeats the parameter list inside the name; change both together, since the
    // compiler cannot check one against the other.
    RADIR_INTERNAL_CALL(void (*)(LogType, managed::String*, RadirEngine::Object*),
        "RadirEngine.DebugLogHandler::Internal_Log(RadirEngine.LogType,System.String,RadirEngine.Object)")(
        level, message, context);
}

void DebugLogHandler::Internal_LogException(managed::Exception* exception, RadirEngine::Object* context)
{
    RADIR_INTERNAL_CALL(void (*)(managed::Exception*, RadirEngine::Object*),
        "RadirEngine.DebugLogHandler::Internal_LogException(System.Exception,RadirEngine.Object)")(exception, context);
}

void DebugLogHandler::LogFormat(LogType logType, RadirEngine::Object* context, managed::String* format,
    managed::ArrayOf<managed::Object*>* arguments)
{
    Internal_Log(logType, ScriptText::Format(format, arguments), context);
}

void DebugLogHandler::LogException(managed::Exception* exception, RadirEngine::Object* context)
{
    Internal_LogException(exception, context);
}

RADIR_MANAGED_CLASS(DebugLogHandler, managed::Object, "RadirEngine", "DebugLogHandler")
{
    // Loggers call this class through the interface, though the C++ type does not derive from it.
    builder.AddInterface<IScriptLogHandler>();
    RADIR_METHOD(Internal_Log);
    RADIR_METHOD(Internal_LogException);
    RADIR_METHOD(LogFormat);
    RADIR_METHOD(LogException);
}
} // namespace RadirEngine

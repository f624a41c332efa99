#include "ScriptApi/Logging/ScriptLog.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Logging/DebugLogHandler.h"

namespace RadirEngine
{
void ScriptLog::StaticConstruct()
{
    auto* handler = managed::New<DebugLogHandler>();
    s_Logger = reinterpret_cast<IScriptLogger*>(ScriptLogger::New(reinterpret_cast<IScriptLogHandler*>(handler)));
}

IScriptLogger* ScriptLog::GetDefaultLogger()
{
    // C++ callers reach the field without the runtime's first-use initialisation.
    if (s_Logger == nullptr)
    {
        managed::Exception* exception = nullptr;
        managed::ClassOf<ScriptLog>()->RunStaticConstructor(&exception);
        if (exception != nullptr)
            managed::Raise(exception);
    }
    return s_Logger;
}

void ScriptLog::Info(managed::Object* message)
{
    managed::CallVirtual<static_cast<void (IScriptLogger::*)(LogType, managed::Object*)>(&IScriptLogger::Log)>(
        GetDefaultLogger(), LogType::Log, message);
}

void ScriptLog::Warning(managed::Object* message)
{
    managed::CallVirtual<static_cast<void (IScriptLogger::*)(LogType, managed::Object*)>(&IScriptLogger::Log)>(
        GetDefaultLogger(), LogType::Warning, message);
}

void ScriptLog::Warning(managed::Object* message, RadirEngine::Object* context)
{
    managed::CallVirtual<static_cast<void (IScriptLogger::*)(LogType, managed::Object*, RadirEngine::Object*)>(
        &IScriptLogger::Log)>(GetDefaultLogger(), LogType::Warning, message, context);
}

void ScriptLog::Error(managed::Object* message)
{
    managed::CallVirtual<static_cast<void (IScriptLogger::*)(LogType, managed::Object*)>(&IScriptLogger::Log)>(
        GetDefaultLogger(), LogType::Error, message);
}

void ScriptLog::Error(managed::Object* message, RadirEngine::Object* context)
{
    managed::CallVirtual<static_cast<void (IScriptLogger::*)(LogType, managed::Object*, RadirEngine::Object*)>(
        &IScriptLogger::Log)>(GetDefaultLogger(), LogType::Error, message, context);
}

void ScriptLog::Exception(managed::Exception* exception)
{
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
    RADIR_METHOD(Info);
    RADIR_METHOD_AS("Warning", static_cast<void (*)(managed::Object*)>(&ScriptLog::Warning));
    RADIR_METHOD_AS("Warning", static_cast<void (*)(managed::Object*, RadirEngine::Object*)>(&ScriptLog::Warning));
    RADIR_METHOD_AS("Error", static_cast<void (*)(managed::Object*)>(&ScriptLog::Error));
    RADIR_METHOD_AS("Error", static_cast<void (*)(managed::Object*, RadirEngine::Object*)>(&ScriptLog::Error));
    RADIR_METHOD(ErrorWithContext);
    RADIR_METHOD_AS("Exception", static_cast<void (*)(managed::Exception*)>(&ScriptLog::Exception));
    RADIR_METHOD_AS(
        "Exception", static_cast<void (*)(managed::Exception*, RadirEngine::Object*)>(&ScriptLog::Exception));
}
} // namespace RadirEngine

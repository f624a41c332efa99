#pragma once

#include "ScriptApi/Logging/ScriptLogger.h"

#include <cstdint>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif

namespace RadirEngine
{
#if defined(__cpp_lib_source_location)
using ScriptSourceLocation = std::source_location;
#else
// The caller's file and line where the standard library's form needs a compiler builtin this
// compiler lacks (clang before 15 with libstdc++ 12); the two members used are the same.
struct ScriptSourceLocation
{
    static constexpr ScriptSourceLocation current(
        const char* file = __builtin_FILE(), uint_least32_t line = __builtin_LINE()) noexcept
    {
        ScriptSourceLocation location;
        location.m_File = file;
        location.m_Line = line;
        return location;
    }
    constexpr const char* file_name() const noexcept { return m_File; }
    constexpr uint_least32_t line() const noexcept { return m_Line; }

private:
    const char* m_File = "";
    uint_least32_t m_Line = 0;
};
#endif

// A message and where script code logged it: warnings and errors then name the script's file
// and line, not the logging binding's. Made implicitly from the message at the call.
struct ScriptLogMessage
{
    managed::Object* text;
    ScriptSourceLocation where;

    ScriptLogMessage(managed::Object* message, ScriptSourceLocation location = ScriptSourceLocation::current())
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

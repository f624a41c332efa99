#pragma once

#include "ScriptApi/Logging/ScriptLogHandler.h"

#include <vector>

namespace RadirEngine
{
// A chain of log-entry handlers, run in the order they were added. Chains are immutable: combine
// and remove make new ones, so a delivery running on another thread keeps the chain it started.
struct LogCallback : managed::Object
{
    using Function = void (*)(managed::Object* target, managed::String* condition, managed::String* stackTrace,
        LogType type);
    void* function;
    managed::Object* target;
    LogCallback* next;

    // A throwing handler ends the delivery: the handlers after it do not run.
    void Invoke(managed::String* condition, managed::String* stackTrace, LogType type);
    static LogCallback* Create(Function function, managed::Object* target);
    // The handlers of `first`, then those of `second`.
    static LogCallback* Combine(LogCallback* first, LogCallback* second);
    // `source` without the last run of handlers equal to `value`'s; `source` itself when absent.
    static LogCallback* Remove(LogCallback* source, LogCallback* value);
};
RADIR_MANAGED_TYPE(LogCallback);
} // namespace RadirEngine

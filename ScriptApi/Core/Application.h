#pragma once

#include "ScriptApi/Logging/LogCallback.h"

#include <atomic>

namespace RadirEngine
{
// The log side of the application class: script handlers of the engine's log entries.
struct Application : managed::Object
{
    static inline LogCallback* s_LogCallbackHandler = nullptr;
    static inline LogCallback* s_LogCallbackHandlerThreaded = nullptr;
    // Read and written with full barriers: RegisterLogCallback may race a delivery.
    static inline LogCallback* s_RegisterLogCallback = nullptr;

    static void add_logMessageReceived(LogCallback* handler);
    static void remove_logMessageReceived(LogCallback* handler);
    static void add_threadedLogMessageReceived(LogCallback* handler);
    static void remove_threadedLogMessageReceived(LogCallback* handler);
    // Kept for old scripts; the events above replace it.
    static void RegisterLogCallback(LogCallback* handler);
    static void RegisterLogCallback(LogCallback* handler, bool threaded);
    // The engine's delivery of one log entry.
    static void CallLogCallback(
        managed::String* condition, managed::String* stackTrace, LogType type, bool invokedOnMainThread);
    static void SetLogCallbackDefined(bool defined);
    // Written as PNG at the next present, into the documents folder.
    static void CaptureScreenshot(managed::String* filename, int32_t superSize);
};
RADIR_MANAGED_TYPE(Application);
} // namespace RadirEngine

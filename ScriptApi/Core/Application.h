#pragma once

#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Logging/LogCallback.h"

#include <atomic>
#include <cstdint>

namespace RadirEngine
{
// The player's global facts and actions, and the script handlers of the engine's log entries.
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
    static constexpr const char* kRegisterLogCallbackObsolete
        = "Application.RegisterLogCallback is deprecated. Use Application.logMessageReceived instead.";
    static void RegisterLogCallback(LogCallback* handler);
    static void RegisterLogCallback(LogCallback* handler, bool threaded);
    // The engine's delivery of one log entry.
    static void CallLogCallback(
        managed::String* condition, managed::String* stackTrace, LogType type, bool invokedOnMainThread);
    static void SetLogCallbackDefined(bool defined);
    // Written as PNG at the next present, into the documents folder.
    static void CaptureScreenshot(managed::String* filename, int32_t superSize);

    static bool get_isPlaying();
    // Always false in the player.
    static bool get_isEditor();
    // The iOS player's constant, 8.
    static int32_t get_platform();
    // The application's writable documents folder.
    static managed::String* get_persistentDataPath();
    static void OpenURL(managed::String* url);
    // Read by the host's frame clock.
    static void set_targetFrameRate(int32_t rate);
    static int32_t get_systemLanguage();
};
RADIR_MANAGED_TYPE(Application);
} // namespace RadirEngine

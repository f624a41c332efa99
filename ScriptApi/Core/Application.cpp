/*
 * Keeps the script handlers of log entries and forwards the remaining calls to the engine. There
 * are two handler chains: one hears only entries raised on the main thread, the other hears
 * entries from every thread. Adding to either chain also tells the engine that a log callback is
 * defined, and entries then arrive through CallLogCallback. RegisterLogCallback manages one
 * replaceable handler on top of the same chains.
 */
#include "ScriptApi/Core/Application.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void Application::add_logMessageReceived(LogCallback* handler)
{
    // The chain is stored before the engine is told, so an entry that arrives right after the
    // notice already finds the handler.
    s_LogCallbackHandler = LogCallback::Combine(s_LogCallbackHandler, handler);
    SetLogCallbackDefined(true);
}

void Application::remove_logMessageReceived(LogCallback* handler)
{
    // The engine's flag is left alone, because the other chain may still hold handlers that depend
    // on it. An entry that meets a null chain calls nothing.
    s_LogCallbackHandler = LogCallback::Remove(s_LogCallbackHandler, handler);
}

void Application::add_threadedLogMessageReceived(LogCallback* handler)
{
    s_LogCallbackHandlerThreaded = LogCallback::Combine(s_LogCallbackHandlerThreaded, handler);
    SetLogCallbackDefined(true);
}

void Application::remove_threadedLogMessageReceived(LogCallback* handler)
{
    s_LogCallbackHandlerThreaded = LogCallback::Remove(s_LogCallbackHandlerThreaded, handler);
}

void Application::RegisterLogCallback(LogCallback* handler)
{
    RegisterLogCallback(handler, false);
}

// Holds at most one handler at a time: a new one takes the place of the one registered before,
// while handlers added through the events stay.
void Application::RegisterLogCallback(LogCallback* handler, bool threaded)
{
    if (LogCallback* earlier = std::atomic_ref(s_RegisterLogCallback).load(std::memory_order_seq_cst))
    {
        // Which chain the earlier handler joined is not recorded, so it is removed from both.
        remove_logMessageReceived(earlier);
        remove_threadedLogMessageReceived(earlier);
    }
    // Stored before the null test, so passing null also clears the slot; the call then only
    // unregisters.
    std::atomic_ref(s_RegisterLogCallback).store(handler, std::memory_order_seq_cst);
    if (handler == nullptr)
        return;
    if (threaded)
        add_threadedLogMessageReceived(handler);
    else
        add_logMessageReceived(handler);
}

// An entry from the main thread goes through both chains, and one from another thread through the
// threaded chain only. A handler added to both therefore hears a main-thread entry twice. Threaded
// handlers may run on any thread and must be written for that.
void Application::CallLogCallback(
    managed::String* condition, managed::String* stackTrace, LogType type, bool invokedOnMainThread)
{
    // Each chain is read once: a handler added meanwhile waits for the next entry.
    if (invokedOnMainThread)
    {
        if (LogCallback* handlers = s_LogCallbackHandler)
            handlers->Invoke(condition, stackTrace, type);
    }
    if (LogCallback* handlers = s_LogCallbackHandlerThreaded)
        handlers->Invoke(condition, stackTrace, type);
}

void Application::SetLogCallbackDefined(bool defined)
{
    // The string gives the engine function with its script signature. The call goes through the
    // pointer type written beside it, so the two must change together; this holds for the internal
    // calls below as well.
    RADIR_INTERNAL_CALL(void (*)(bool), "RadirEngine.Application::SetLogCallbackDefined(System.Boolean)")(defined);
}

void Application::CaptureScreenshot(managed::String* filename, int32_t superSize)
{
    RADIR_INTERNAL_CALL(void (*)(managed::String*, int32_t),
        "RadirEngine.Application::CaptureScreenshot(System.String,System.Int32)")(filename, superSize);
}

bool Application::get_isPlaying()
{
    return RADIR_INTERNAL_CALL(bool (*)(), "RadirEngine.Application::get_isPlaying()")();
}

bool Application::get_isEditor()
{
    return RADIR_INTERNAL_CALL(bool (*)(), "RadirEngine.Application::get_isEditor()")();
}

int32_t Application::get_platform()
{
    return RADIR_INTERNAL_CALL(int32_t (*)(), "RadirEngine.Application::get_platform()")();
}

managed::String* Application::get_persistentDataPath()
{
    return RADIR_INTERNAL_CALL(managed::String* (*)(), "RadirEngine.Application::get_persistentDataPath()")();
}

void Application::OpenURL(managed::String* url)
{
    RADIR_INTERNAL_CALL(void (*)(managed::String*), "RadirEngine.Application::OpenURL(System.String)")(url);
}

void Application::set_targetFrameRate(int32_t rate)
{
    RADIR_INTERNAL_CALL(void (*)(int32_t), "RadirEngine.Application::set_targetFrameRate(System.Int32)")(rate);
}

int32_t Application::get_systemLanguage()
{
    return RADIR_INTERNAL_CALL(int32_t (*)(), "RadirEngine.Application::get_systemLanguage()")();
}

RADIR_MANAGED_CLASS(Application, managed::Object, "RadirEngine", "Application")
{
    builder.Sealed();
    RADIR_STATIC_FIELD(s_LogCallbackHandler).Private();
    RADIR_STATIC_FIELD(s_LogCallbackHandlerThreaded).Private();
    RADIR_STATIC_FIELD(s_RegisterLogCallback).Private();
    RADIR_METHOD(add_logMessageReceived);
    RADIR_METHOD(remove_logMessageReceived);
    RADIR_METHOD(add_threadedLogMessageReceived);
    RADIR_METHOD(remove_threadedLogMessageReceived);
    // The cast selects one of two overloads that share a script name. Both carry the same
    // deprecation text.
    RADIR_METHOD_AS("RegisterLogCallback", static_cast<void (*)(LogCallback*)>(&Application::RegisterLogCallback))
        .Obsolete<&Application::kRegisterLogCallbackObsolete>();
    RADIR_METHOD_AS("RegisterLogCallback", static_cast<void (*)(LogCallback*, bool)>(&Application::RegisterLogCallback))
        .Obsolete<&Application::kRegisterLogCallbackObsolete>();
    // Private to scripts: this is the entry point for the engine's delivery, not a way for scripts
    // to raise log entries.
    RADIR_METHOD(CallLogCallback).Private();
    RADIR_METHOD(SetLogCallbackDefined).Private();
    RADIR_METHOD(CaptureScreenshot);
    RADIR_METHOD(get_isPlaying);
    RADIR_METHOD(get_isEditor);
    RADIR_METHOD(get_platform);
    RADIR_METHOD(get_persistentDataPath);
    RADIR_METHOD(OpenURL);
    RADIR_METHOD(set_targetFrameRate);
    RADIR_METHOD(get_systemLanguage);
}
} // namespace RadirEngine

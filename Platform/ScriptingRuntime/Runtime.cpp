#include "Platform/ScriptingRuntime/Runtime.h"

#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"

#include <cstdio>
#include <mutex>
#include <vector>
#include <string_view>

namespace managed
{
namespace
{
// Main-thread state: written by the start-up and shutdown steps only.
struct RuntimeState
{
    int unhandledExceptionPolicy = 0;
    std::vector<std::string> commandLine;
    std::string configurationFolder;
    std::string dataFolder;
    std::string startupError;
    bool started = false;
    ThreadRecord* mainThread = nullptr;
    Runtime::MessageHandler messageHandler = nullptr;
};

// Added on the main thread, raised from any thread (the finalizer's).
struct UnhandledExceptionEvent
{
    std::mutex mutex;
    std::vector<const Method*> handlers;
};

UnhandledExceptionEvent& UnhandledExceptions()
{
    static UnhandledExceptionEvent event;
    return event;
}

RuntimeState& State()
{
    static RuntimeState state;
    return state;
}
} // namespace

void Runtime::SetUnhandledExceptionPolicy(int policy)
{
    State().unhandledExceptionPolicy = policy;
}

int Runtime::GetUnhandledExceptionPolicy()
{
    return State().unhandledExceptionPolicy;
}

void Runtime::SetCommandLine(int argumentCount, const char* const* arguments)
{
    std::vector<std::string>& commandLine = State().commandLine;
    commandLine.clear();
    for (int i = 0; arguments != nullptr && i < argumentCount; ++i)
        commandLine.emplace_back(arguments[i] != nullptr ? arguments[i] : "");
}

const std::vector<std::string>& Runtime::GetCommandLine()
{
    return State().commandLine;
}

void Runtime::SetFolders(const char* configurationFolder, const char* dataFolder)
{
    State().configurationFolder = configurationFolder != nullptr ? configurationFolder : "";
    State().dataFolder = dataFolder != nullptr ? dataFolder : "";
}

const std::string& Runtime::GetConfigurationFolder()
{
    return State().configurationFolder;
}

const std::string& Runtime::GetDataFolder()
{
    return State().dataFolder;
}

std::string Runtime::GetMetadataPath()
{
    std::string path = State().dataFolder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + MetadataFile::kFolderName + "/" + MetadataFile::kFileName;
}

bool Runtime::Start(const char* domainName)
{
    RuntimeState& state = State();
    if (state.started)
        return true;
    state.startupError.clear();
    Heap::Initialize();

    std::vector<std::string> errors = Registry::GetErrors();
    std::string error;
    if (!errors.empty())
        error = "Managed class registration is inconsistent: " + errors.front();
    else
        MetadataFile::Load(GetMetadataPath(), &error);
    if (!error.empty())
    {
        state.startupError = "Scripting runtime start-up failed: " + error;
        ReportMessage(state.startupError);
        return false;
    }

    GetDomain()->SetName(domainName != nullptr ? domainName : "");
    state.mainThread = ThreadRecord::Attach(GetDomain());
    Heap::StartFinalizerThread();
    state.started = true;
    return true;
}

const std::string& Runtime::GetStartupError()
{
    return State().startupError;
}

bool Runtime::IsStarted()
{
    return State().started;
}

void Runtime::Shutdown()
{
    RuntimeState& state = State();
    if (!state.started)
        return;
    Heap::StopFinalizerThread();
    {
        std::lock_guard lock(UnhandledExceptions().mutex);
        UnhandledExceptions().handlers.clear();
    }
    MetadataFile::Unbind();
    ThreadRecord::Detach(state.mainThread);
    state.mainThread = nullptr;
    state.started = false;
}

Domain* Runtime::GetDomain()
{
    static Domain domain;
    return &domain;
}

Image* Runtime::GetCorlib()
{
    Image* corlib = Registry::GetCorlib();
    return corlib != nullptr && corlib->IsLoaded() ? corlib : nullptr;
}

Image* Runtime::OpenAssembly(Domain*, const char* name)
{
    if (name == nullptr || !State().started)
        return nullptr;
    for (Image* image : Registry::GetImages())
    {
        if (image->IsLoaded()
            && (std::string_view(image->GetName()) == name || std::string_view(image->GetAssemblyName()) == name))
            return image;
    }
    return nullptr;
}

void Runtime::SetMessageHandler(MessageHandler handler)
{
    State().messageHandler = handler;
}

void Runtime::ReportMessage(const std::string& message)
{
    if (MessageHandler handler = State().messageHandler)
        handler(message.c_str());
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

bool Runtime::IsMainThread()
{
    return State().mainThread != nullptr && ThreadRecord::Current() == State().mainThread;
}

void Runtime::AddUnhandledExceptionHandler(const Method* handler)
{
    if (handler == nullptr)
        return;
    std::lock_guard lock(UnhandledExceptions().mutex);
    UnhandledExceptions().handlers.push_back(handler);
}

void Runtime::RaiseUnhandledException(Exception* exception)
{
    if (IsMainThread())
        return;
    std::vector<const Method*> handlers;
    {
        std::lock_guard lock(UnhandledExceptions().mutex);
        handlers = UnhandledExceptions().handlers;
    }
    for (const Method* handler : handlers)
    {
        void* arguments[] = {nullptr, exception};
        Exception* thrown = nullptr;
        handler->Invoke(nullptr, arguments, &thrown);
        if (thrown != nullptr)
            ReportMessage("Exception in an unhandled-exception handler");
    }
}

} // namespace managed

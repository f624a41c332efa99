#pragma once

#include <string>
#include <vector>

namespace managed
{
class Method;
struct Exception;
class Image;

// The one application domain.
class Domain
{
public:
    const char* GetName() const { return m_name.c_str(); }
    void SetName(std::string name) { m_name = std::move(name); }

private:
    std::string m_name;
};

// Start-up, shutdown and the process-wide settings of the runtime.
//
// Start reads "<data folder>/Metadata/global-metadata.dat", binds every image and class it
// describes to the compiled-in registrations, attaches the calling (main) thread and starts the
// finalizer thread. Main thread only.
class Runtime
{
public:
    static void SetUnhandledExceptionPolicy(int policy);
    static int GetUnhandledExceptionPolicy();
    static void SetCommandLine(int argumentCount, const char* const* arguments);
    static const std::vector<std::string>& GetCommandLine();
    static void SetFolders(const char* configurationFolder, const char* dataFolder);
    static const std::string& GetConfigurationFolder();
    static const std::string& GetDataFolder();
    // "<data folder>/Metadata/global-metadata.dat".
    static std::string GetMetadataPath();

    // False with the reason in GetStartupError (and reported through the message handler) when
    // the metadata file is missing or damaged, or describes something this binary lacks.
    static bool Start(const char* domainName);
    static const std::string& GetStartupError();
    static bool IsStarted();
    // Whether the calling thread is the one that started the runtime.
    static bool IsMainThread();
    static void Shutdown();

    // The domain, made on first use.
    static Domain* GetDomain();
    static Image* GetCorlib();
    // A loaded image by file name ("RadirEngine.dll") or assembly name ("RadirEngine"); null when
    // the metadata file does not describe it or the runtime has not started.
    static Image* OpenAssembly(Domain* domain, const char* name);

    // Where the runtime's own messages go (start-up failures, exceptions escaping finalizers).
    // By default they are written to standard error.
    using MessageHandler = void (*)(const char* message);
    static void SetMessageHandler(MessageHandler handler);
    static void ReportMessage(const std::string& message);

    // The domain's unhandled-exception event: static methods (object sender, System.Exception)
    // called, in the order added, with an exception that no managed code caught (one escaping a
    // finalizer). Cleared by Shutdown. Any thread.
    static void AddUnhandledExceptionHandler(const Method* handler);
    // Raised only off the main thread: the engine's handler ends the application for an exception
    // on the main thread, where the runtime also runs finalizers on demand.
    static void RaiseUnhandledException(Exception* exception);
};

} // namespace managed

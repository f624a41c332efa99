#include "Classes/Tests/ChildProcess.h"

#include "Classes/HostEnvironment.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleDataCache.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Mesa's software rasteriser starts threads of its own with the first context, and tests that
// draw in this process come before others that fork: a child inherits the rasteriser without its
// threads and waits for them for ever. The program's rasteriser draws on the calling thread (read
// when the first context is made, after this).
[[maybe_unused]] const int s_RasteriserOnTheCallingThread = setenv("LP_NUM_THREADS", "0", 1);

std::string ReadAndRemove(const std::string& path)
{
    std::stringstream contents;
    {
        std::ifstream stream(path, std::ios::binary);
        contents << stream.rdbuf();
    }
    std::remove(path.c_str());
    return contents.str();
}

} // namespace

// A child that hangs (on a lock some thread of the parent held at the fork, say) fails its test
// instead of stopping the whole program.
bool WaitForChild(pid_t child, std::chrono::seconds timeOut, int& status)
{
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer runs a player several times slower, more on a loaded machine: the
    // guard is against a hang, not a slow run.
    timeOut *= 4;
#endif
    const auto deadline = std::chrono::steady_clock::now() + timeOut;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended != 0)
            return ended == child;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::fprintf(stderr, "RunInChild: the child did not end within %d s; it is killed\n", int(timeOut.count()));
    kill(child, SIGKILL);
    return waitpid(child, &status, 0) == child;
}

namespace
{
// Starts a child whose standard output and error go to the two files; its pid, or -1.
using ChildStart = std::function<pid_t(int outputFile, int errorFile)>;

// One child; its standard error is kept in `errors` and passed on to ours.
ChildResult RunChildOnce(const ChildStart& start, std::chrono::seconds timeOut, std::string& errors)
{
    ChildResult result;
    const std::string folder = std::filesystem::temp_directory_path().string();
    std::string outputPath = folder + "/radir-host-output-XXXXXX";
    std::string errorPath = folder + "/radir-host-errors-XXXXXX";
    const int outputFile = mkstemp(outputPath.data());
    if (outputFile < 0)
        return result;
    const int errorFile = mkstemp(errorPath.data());
    if (errorFile < 0)
    {
        close(outputFile);
        std::remove(outputPath.c_str());
        return result;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = start(outputFile, errorFile);
    close(outputFile);
    close(errorFile);
    int status = 0;
    if (child > 0 && WaitForChild(child, timeOut, status))
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = ReadAndRemove(outputPath);
    errors = ReadAndRemove(errorPath);
    std::fwrite(errors.data(), 1, errors.size(), stderr);
    std::fflush(stderr);
    return result;
}

// On a loaded machine the leak checker's thread tracer now and then crashes as a child exits,
// after the child's own work ended; that fails the exit code but says nothing about the code.
// A child may have sent its standard error into its output, so both are read.
bool OnlyTheLeakTracerFailed(const ChildResult& result, const std::string& errors)
{
    const auto says = [&](const char* text)
    { return errors.find(text) != std::string::npos || result.output.find(text) != std::string::npos; };
    return result.exitCode != 0 && says("LeakSanitizer has encountered a fatal error")
        && !says("detected memory leaks");
}

// A child whose only failure was the leak tracer's crash runs again, up to twice more (on a loaded
// machine the tracer crashed in two runs in a row); a leak found is kept. `beforeRetry` puts back
// what the failed run changed that the next one reads.
ChildResult RunChild(
    const ChildStart& start, std::chrono::seconds timeOut, const std::function<void()>& beforeRetry = {})
{
    constexpr int kTracerRetries = 2;
    std::string errors;
    ChildResult result = RunChildOnce(start, timeOut, errors);
    for (int retry = 0; retry < kTracerRetries && OnlyTheLeakTracerFailed(result, errors); ++retry)
    {
        std::fputs("RunInChild: the leak checker's tracer failed in the child; running it again\n", stderr);
        if (beforeRetry)
            beforeRetry();
        result = RunChildOnce(start, timeOut, errors);
    }
    return result;
}

// What a program run keeps between runs: its saves (XDG_DATA_HOME) and its error log
// (RADIR_ERROR_LOG). A run that is repeated must start from them as the first did, or a play
// repeated after the tracer's crash meets the progress its first attempt saved and plays another
// game.
class ProgramStateCopy
{
public:
    explicit ProgramStateCopy(const std::vector<std::string>& environment)
    {
        for (const std::string& entry : environment)
        {
            for (const char* name : {"XDG_DATA_HOME=", "RADIR_ERROR_LOG="})
                if (entry.rfind(name, 0) == 0 && entry.size() > std::strlen(name))
                    m_Paths.push_back({entry.substr(std::strlen(name)), false});
        }
        if (m_Paths.empty())
            return;
        std::string folder = std::filesystem::temp_directory_path().string() + "/radir-program-state-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr)
            return;
        m_Folder = folder;
        std::error_code error;
        for (size_t i = 0; i < m_Paths.size(); ++i)
        {
            m_Paths[i].existed = std::filesystem::exists(m_Paths[i].path, error);
            if (m_Paths[i].existed)
                std::filesystem::copy(m_Paths[i].path, CopyOf(i), std::filesystem::copy_options::recursive, error);
        }
    }
    ~ProgramStateCopy()
    {
        std::error_code error;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, error);
    }
    ProgramStateCopy(const ProgramStateCopy&) = delete;
    ProgramStateCopy& operator=(const ProgramStateCopy&) = delete;

    void PutBack() const
    {
        if (m_Folder.empty())
            return;
        std::error_code error;
        for (size_t i = 0; i < m_Paths.size(); ++i)
        {
            std::filesystem::remove_all(m_Paths[i].path, error);
            if (m_Paths[i].existed)
                std::filesystem::copy(CopyOf(i), m_Paths[i].path, std::filesystem::copy_options::recursive, error);
        }
    }

private:
    struct Kept
    {
        std::string path;
        bool existed;
    };
    std::string CopyOf(size_t index) const { return m_Folder + "/" + std::to_string(index); }

    std::vector<Kept> m_Paths;
    std::string m_Folder;
};

// The program's environment with each "NAME=value" of `changes` set, replacing a NAME it had.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes)
{
    std::vector<std::string> environment;
    const auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string kept = *entry;
        const bool changed = std::any_of(
            changes.begin(), changes.end(), [&](const std::string& change) { return name(change) == name(kept); });
        if (!changed)
            environment.push_back(kept);
    }
    environment.insert(environment.end(), changes.begin(), changes.end());
    return environment;
}

// Pointers to the strings, ended by a null, as exec takes them.
std::vector<char*> ExecList(std::vector<std::string>& strings)
{
    std::vector<char*> list;
    for (std::string& text : strings)
        list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// The end of a forked child, whatever ended it: none of the exit-time work this process registered
// before the fork runs there. The leak checker's among it would scan the child for this process's
// blocks, find none of the references that threads missing in the child hold, and call them leaked.
void EndForkedChild(int status, void*)
{
    std::fflush(nullptr);
    _exit(status);
}
} // namespace

ChildResult RunInChild(const std::function<int()>& body, std::chrono::seconds timeOut)
{
    return RunChild(
        [&](int outputFile, int errorFile)
        {
            const pid_t child = fork();
            if (child == 0)
            {
                // Also when the body ends the process through exit(), as the player's termination
                // does; what the body registers itself comes later, so it still runs first.
                on_exit(&EndForkedChild, nullptr);
                dup2(outputFile, STDOUT_FILENO);
                dup2(errorFile, STDERR_FILENO);
                const int code = body();
                std::fflush(stdout);
                _exit(code);
            }
            return child;
        },
        timeOut);
}

pid_t SpawnProgram(
    std::vector<std::string> arguments, const std::vector<std::string>& environment, int outputFile, int errorFile)
{
    std::vector<std::string> variables = EnvironmentWith(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outputFile, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorFile, STDERR_FILENO);
    pid_t child = -1;
    const int failed = posix_spawn(
        &child, arguments[0].c_str(), &actions, nullptr, ExecList(arguments).data(), ExecList(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed == 0)
        return child;
    std::fprintf(stderr, "SpawnProgram: cannot start %s: %s\n", arguments[0].c_str(), std::strerror(failed));
    return -1;
}

ChildResult RunProgram(std::vector<std::string> arguments, const std::vector<std::string>& environment,
    bool errorsIntoOutput, std::chrono::seconds timeOut)
{
    const ProgramStateCopy state(environment);
    return RunChild([&](int outputFile, int errorFile)
        { return SpawnProgram(arguments, environment, outputFile, errorsIntoOutput ? outputFile : errorFile); },
        timeOut, [&] { state.PutBack(); });
}

size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

bool OccurInOrder(const std::string& text, std::initializer_list<const char*> parts)
{
    size_t at = 0;
    for (const char* part : parts)
    {
        at = text.find(part, at);
        if (at == std::string::npos)
            return false;
        at += std::string(part).size();
    }
    return true;
}

void StartEngineThroughTheHost(const std::string& bundle, bool withGraphics)
{
    // What the application delegate's rendering-API choice answers on this machine.
    HostCallbacks callbacks;
    callbacks.selectedRenderingApi = [] { return int(apiOpenGLES3); };
    SetHostCallbacks(callbacks);
    const char* const arguments[] = {"RadirPlayer"};
    HostApiStartRuntime(1, arguments);
    RegisterProgramModules();
    HostApiInitEngineNoGraphics(bundle.c_str());
    if (withGraphics)
        HostApiInitEngineGraphics();
}

ChildResult BuildSampleDataInChild(
    const std::string& dataFolder, const SampleDataOptions& options, std::chrono::seconds timeOut)
{
    // A copy from the cache runs no child: a success of its own.
    ChildResult built;
    built.exitCode = 0;
    std::string error;
    const bool filled = SampleDataCache::FromEnvironment().Fill(
        dataFolder, options,
        [&](const std::string& folder)
        {
            built = RunInChild([&] { return BuildSampleData(folder.c_str(), options) ? 0 : 1; }, timeOut);
            return built.exitCode == 0;
        },
        error);
    if (!filled && built.exitCode == 0)
    {
        // The build succeeded, the copy from the cache did not.
        built.exitCode = 1;
        built.output += error + "\n";
    }
    return built;
}

ChildResult RunOnSampleBundle(const std::function<int(const std::string& bundle)>& check)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "radir-host-bundle-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return ChildResult();
    const std::string bundle = pattern;
    const std::string data = bundle + "/Data";
    ChildResult result = BuildSampleDataInChild(data, SampleDataOptions {});
    if (result.exitCode == 0)
        result = RunInChild([&] { return check(bundle); });
    std::filesystem::remove_all(bundle);
    return result;
}

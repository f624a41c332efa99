#include "Runtime/Player/ErrorLogFile.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace
{
// Guards the file; the hook runs on whichever thread logs.
std::mutex gErrorLogMutex;
FILE* gErrorLog = nullptr;
std::atomic<int> gErrorEntries {0};

// The default allocator's note that a heap lies above the 16 GiB its page map covers inline: true of
// every run under AddressSanitizer, whose allocator places the heap there. It is logged, but it is
// no failure of the run.
constexpr const char kPageMapRegionNote[] = "Using memoryadresses from more that 16GB of memory";
bool gInstalled = false;

void AppendErrorEntry(const char* message, const char* /*stackTrace*/, int logType, bool /*isMainThread*/)
{
    if (logType != kLogTypeError && logType != kLogTypeAssert && logType != kLogTypeException)
        return;
    if (std::strcmp(message, kPageMapRegionNote) != 0)
        gErrorEntries.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(gErrorLogMutex);
    if (gErrorLog == nullptr)
        return;
    for (const char* c = message; *c != '\0'; ++c)
    {
        std::fputc(*c, gErrorLog);
        if (*c == '\n' && c[1] != '\0')
            std::fputs("  ", gErrorLog);
    }
    std::fputc('\n', gErrorLog);
    // The host may end the process without shutting down.
    std::fflush(gErrorLog);
}
} // namespace

void InstallErrorLogFileFromEnvironment()
{
    {
        std::lock_guard<std::mutex> lock(gErrorLogMutex);
        if (gInstalled)
            return;
        gInstalled = true;
        gErrorEntries.store(0, std::memory_order_relaxed);
        const char* path = std::getenv("RADIR_ERROR_LOG");
        if (path != nullptr && path[0] != '\0')
        {
            gErrorLog = std::fopen(path, "a");
            if (gErrorLog == nullptr)
                std::fprintf(stderr, "RADIR_ERROR_LOG: cannot write '%s': %s\n", path, std::strerror(errno));
        }
    }
    GetGlobalCallbacks().logMessage.Register(&AppendErrorEntry);
}

void RemoveErrorLogFile()
{
    GetGlobalCallbacks().logMessage.Unregister(&AppendErrorEntry);
    std::lock_guard<std::mutex> lock(gErrorLogMutex);
    if (gErrorLog != nullptr)
        std::fclose(gErrorLog);
    gErrorLog = nullptr;
    gInstalled = false;
}

int GetErrorLogEntryCount()
{
    return gErrorEntries.load(std::memory_order_relaxed);
}

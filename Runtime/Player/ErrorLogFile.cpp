#include "Runtime/Player/ErrorLogFile.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace
{
// Guards the file; the hook runs on whichever thread logs.
std::mutex gErrorLogMutex;
FILE* gErrorLog = nullptr;

void AppendErrorEntry(const char* message, const char* /*stackTrace*/, int logType, bool /*isMainThread*/)
{
    if (logType != kLogTypeError && logType != kLogTypeAssert && logType != kLogTypeException)
        return;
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
    const char* path = std::getenv("RADIR_ERROR_LOG");
    if (path == nullptr || path[0] == '\0')
        return;
    {
        std::lock_guard<std::mutex> lock(gErrorLogMutex);
        if (gErrorLog != nullptr)
            return;
        gErrorLog = std::fopen(path, "a");
        if (gErrorLog == nullptr)
            return;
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
}

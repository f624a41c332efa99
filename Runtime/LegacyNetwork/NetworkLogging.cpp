#include "Runtime/LegacyNetwork/NetworkLogging.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"

#include <cstdarg>
#include <cstdio>

namespace
{
int DebugLevel()
{
    NetworkManager* manager = GetNetworkManagerPtr();
    return manager != nullptr ? manager->GetDebugLevel() : 0;
}

void Write(int instanceID, LogMode mode, const char* format, va_list arguments)
{
    char text[2048];
    std::vsnprintf(text, sizeof(text), format, arguments);
    WriteLogEntry(text, 0, "", 0, mode, instanceID);
}
} // namespace

#define RADIR_NETWORK_LOG_FUNCTION(Name, Level, Mode)                                                                  \
    void Name(int contextInstanceID, const char* format, ...)                                                          \
    {                                                                                                                  \
        if (DebugLevel() < (Level))                                                                                    \
            return;                                                                                                    \
        va_list arguments;                                                                                             \
        va_start(arguments, format);                                                                                   \
        Write(contextInstanceID, (Mode), format, arguments);                                                           \
        va_end(arguments);                                                                                             \
    }

RADIR_NETWORK_LOG_FUNCTION(NetworkError, 0, kLogModeError)
RADIR_NETWORK_LOG_FUNCTION(NetworkInfo, 1, kLogModeLog)
RADIR_NETWORK_LOG_FUNCTION(NetworkLog, 2, kLogModeLog)
RADIR_NETWORK_LOG_FUNCTION(NetworkErrorAlways, -0x7FFFFFFF, kLogModeError)
RADIR_NETWORK_LOG_FUNCTION(NetworkLogAlways, -0x7FFFFFFF, kLogModeLog)

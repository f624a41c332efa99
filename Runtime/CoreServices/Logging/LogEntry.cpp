#include "Runtime/CoreServices/Logging/LogEntry.h"

#include "Runtime/CoreServices/Logging/Console.h"

// Minimal sink until hooks, the log-entry callback and the logged-once set exist.
void WriteLogEntry(
    const char* message, int errorNumber, const char* file, int line, LogMode /*mode*/, int /*instanceID*/)
{
    if (errorNumber != 0)
        PrintToConsole("%s\n \n(Error: %i Filename: %s Line: %i)\n\n", message, errorNumber, file, line);
    else
        PrintToConsole("%s\n \n(Filename: %s Line: %i)\n\n", message, file, line);
}

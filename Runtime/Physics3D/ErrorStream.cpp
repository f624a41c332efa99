/*
 * Sorts reports by code: two warning codes are dropped, debug information is logged without its
 * location, and any other code, known or not, becomes an error.
 */
#include "Runtime/Physics3D/ErrorStream.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

void ErrorStream::ReportError(int code, const char* message, const char* file, int line)
{
    if (code == kDebugWarning || code == kPerfWarning)
        return;
    if (code == kDebugInfo)
    {
        WriteLogEntry(message, 0, "", 0, kLogModeLog, 0);
        return;
    }
    WriteLogEntry(message, 0, file != nullptr ? file : "", line, kLogModeError, 0);
}

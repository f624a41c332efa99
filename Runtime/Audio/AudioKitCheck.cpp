/*
 * Turns a failed kit result into an error log entry that carries the caller's file and line, and
 * answers false so the caller can carry on.
 */
#include "Runtime/Audio/AudioKitCheck.h"

#include "Platform/AudioKit/AudioKitErrors.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"

bool ReportAudioKitResult(int result, const char* file, int line, const char* statement)
{
    if (result == 0)
        return true;
    const CoreString message
        = FormatString("%s(%d) : Error executing %s (%s)", file, line, statement, AudioKit::ErrorString(result));
    WriteLogEntry(message.c_str(), 0, file, line, kLogModeError, 0);
    return false;
}

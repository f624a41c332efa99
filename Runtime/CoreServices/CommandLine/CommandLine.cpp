/*
 * Keeps the process arguments and answers lookups of "-name" options and the values after them.
 * SetupCommandLineArguments must run first: until then every lookup finds nothing and the cached
 * flags are false.
 */
#include "Runtime/CoreServices/CommandLine/CommandLine.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"

#include <cstring>

namespace
{
int gArgumentCount = 0;
const char* const* gArguments = nullptr;
bool gBatchMode = false;
bool gAutomated = false;
bool gRunNativeTests = false;

// Index of the first argument that is "-name", or -1.
int FindOption(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int i = 0; i < gArgumentCount; ++i)
    {
        const char* argument = gArguments[i];
        // Case is ignored and exactly one dash is skipped: "-BatchMode" matches "batchmode",
        // "--batchmode" does not.
        if (argument != nullptr && argument[0] == '-' && StrICmp(argument + 1, name) == 0)
            return i;
    }
    return -1;
}
} // namespace

void SetupCommandLineArguments(int argc, const char* const* argv)
{
    // A null argv or a count below one becomes zero, so no lookup touches the array.
    gArgumentCount = argv != nullptr && argc > 0 ? argc : 0;
    // Only the pointer is kept, so argv must outlive every later lookup.
    gArguments = argv;

    gBatchMode = HasCommandLineArgument("batchmode");
    gAutomated = HasCommandLineArgument("automated");
    gRunNativeTests = HasCommandLineArgument("runNativeTests");

    // Any other value, or none, leaves the current setting alone.
    const CoreString stackTraceType = GetFirstCommandLineArgumentValue("stackTraceLogType");
    if (stackTraceType == "None")
        SetStackTraceLogType(kStackTraceLogNone);
    else if (stackTraceType == "ScriptOnly")
        SetStackTraceLogType(kStackTraceLogScriptOnly);
    else if (stackTraceType == "Full")
        SetStackTraceLogType(kStackTraceLogFull);
}

bool HasCommandLineArgument(const char* name)
{
    return FindOption(name) >= 0;
}

dynamic_array<CoreString> GetCommandLineArgumentValues(const char* name)
{
    dynamic_array<CoreString> values(kMemString);
    const int option = FindOption(name);
    if (option < 0)
        return values;
    for (int i = option + 1; i < gArgumentCount; ++i)
    {
        const char* argument = gArguments[i];
        // The next dash ends the list: "-scenes a b -automated" yields a and b. A negative number
        // therefore cannot be a value.
        if (argument == nullptr || argument[0] == '-')
            break;
        values.emplace_back(argument);
    }
    return values;
}

CoreString GetFirstCommandLineArgumentValue(const char* name)
{
    const int option = FindOption(name);
    // A missing option and one without a value both give an empty string.
    if (option < 0 || option + 1 >= gArgumentCount)
        return CoreString();
    const char* value = gArguments[option + 1];
    return value != nullptr && value[0] != '-' ? CoreString(value) : CoreString();
}

bool IsInteractiveSession()
{
    return !gBatchMode && !gAutomated;
}

bool IsRunningNativeTests()
{
    return gRunNativeTests;
}

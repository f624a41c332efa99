/*
 * Formats a printf-style line in two passes, one to measure it and one to write it, then hands the
 * finished text to the system log.
 */
#include "NativeKits/NewsClient/FNLog.h"

#include "Platform/AppKit/PlatformConsole.h"

#include <cstdarg>
#include <cstdio>
#include <string>

void FNLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and args stays fresh for
    // the second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    SystemLog("%s\n", line.c_str());
}

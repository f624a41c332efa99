/*
 * Formats into a stack buffer and copies the outcome into a string; a formatting error gives an
 * empty one.
 */
#include "Runtime/CoreServices/Strings/StringFormat.h"

#include <cstdio>

CoreString FormatStringV(const char* format, va_list args)
{
    char buffer[kMaxFormattedLength + 1];
    const int written = vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0)
        return CoreString();
    // vsnprintf answers the length before cutting, so a result of 20000 is clamped to the 10239
    // characters the buffer really holds.
    return CoreString(buffer, size_t(written) < kMaxFormattedLength ? size_t(written) : kMaxFormattedLength);
}

CoreString FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CoreString result = FormatStringV(format, args);
    va_end(args);
    return result;
}

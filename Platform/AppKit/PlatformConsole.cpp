/*
 * Formats printf-style messages onto standard error and flushes, so an entry is out before the
 * call returns.
 */
#include "Platform/AppKit/PlatformConsole.h"

#include <cstdio>

void SystemLogV(const char* format, va_list args)
{
    vfprintf(stderr, format, args);
    fflush(stderr);
}

void SystemLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SystemLogV(format, args);
    va_end(args);
}

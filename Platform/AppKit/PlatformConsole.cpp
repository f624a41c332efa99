#include "Platform/AppKit/PlatformConsole.h"

#include <cstdio>

int WriteToPlatformConsole(int /*logType*/, const char* format, va_list args)
{
    vfprintf(stderr, format, args);
    fflush(stderr);
    return 0;
}

#include "Runtime/CoreServices/Logging/Console.h"

#include <cstdio>

void PrintToConsoleV(int /*logType*/, const char* format, va_list args)
{
    vfprintf(stdout, format, args);
    fflush(stdout);
}

void PrintToConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintToConsoleV(5, format, args);
    va_end(args);
}

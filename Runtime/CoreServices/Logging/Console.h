#pragma once

#include <cstdarg>

// Plain console output that is not a log entry.
void PrintToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintToConsoleV(int logType, const char* format, va_list args);

#pragma once

#include <cstdarg>

// The console handler the host installs when standard output cannot be used: every console
// line goes to the platform log (standard error here) instead. Answers 0: the text is consumed.
int WriteToPlatformConsole(int logType, const char* format, va_list args);

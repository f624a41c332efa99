#pragma once

#include <cstdarg>

// The system log (standard error here), one entry per call: where the host's console lines also
// go when standard output cannot be positioned.
void SystemLogV(const char* format, va_list args);
void SystemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

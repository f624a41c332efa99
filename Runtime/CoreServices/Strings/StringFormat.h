#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdarg>

// printf-style formatting into a string. The result is cut after kMaxFormattedLength characters.
inline constexpr size_t kMaxFormattedLength = 10239;

CoreString FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
CoreString FormatStringV(const char* format, va_list args);

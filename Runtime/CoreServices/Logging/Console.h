#pragma once

#include <cstdarg>

// Takes over console output when installed (the host does so when standard output cannot be
// used). It receives the log type (0-4 for log entries, 5 for PrintToConsole), the format and
// its arguments, and answers 0 when it consumed the text.
using ConsoleHandler = int (*)(int logType, const char* format, va_list args);
void SetConsoleHandler(ConsoleHandler handler);

// Plain console output that is not a log entry (log type 5).
void PrintToConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The core of every console write: the handler first, else standard output, flushed.
void PrintToConsoleV(int logType, const char* format, va_list args);
// Prints a long text (shader sources, compiler logs) one line at a time, cutting lines longer
// than maxLineLength (-1: 1023) into pieces. Carriage returns and line feeds separate lines.
void PrintToConsoleByLines(const char* text, int maxLineLength = -1);

// Whether diagnostics only a developer reads (the graphics extension list, addresses) are
// printed. On by default; a program can turn it off for a quiet start-up.
void SetVerboseConsole(bool verbose);
bool IsVerboseConsole();
// Prints a list of words separated by spaces, as many whole words per line as fit in lineLength
// (a longer word gets a line of its own).
void PrintWordsToConsole(const char* text, int lineLength);

/*
 * Sends formatted text to an installed handler or, when there is none or it declines, to standard
 * output. The line and word printers cut their text into pieces and pass each through
 * PrintToConsole, so a handler receives them one line at a time. The handler and the verbose flag
 * are atomics and may be changed from any thread.
 */
#include "Runtime/CoreServices/Logging/Console.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <atomic>
#include <cstdio>

namespace
{
constinit std::atomic<ConsoleHandler> gConsoleHandler {nullptr};
constinit std::atomic<bool> gVerboseConsole {true};

inline bool IsLineBreak(char c)
{
    return c == '\n' || c == '\r';
}
} // namespace

void SetConsoleHandler(ConsoleHandler handler)
{
    gConsoleHandler.store(handler, std::memory_order_release);
}

void PrintToConsoleV(int logType, const char* format, va_list args)
{
    // Loaded once, so a handler removed at the same moment cannot turn null between the test and
    // the call.
    if (ConsoleHandler handler = gConsoleHandler.load(std::memory_order_acquire))
    {
        // The handler consumes its own copy: the arguments are still needed when it declines.
        va_list copy;
        va_copy(copy, args);
        const int result = handler(logType, format, copy);
        va_end(copy);
        if (result == 0)
            return;
    }
    vfprintf(stdout, format, args);
    fflush(stdout);
}

void PrintToConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintToConsoleV(kLogTypeConsole, format, args);
    va_end(args);
}

// Works in bytes and drops blank lines: "abcdef\n\ngh" with a limit of 4 prints "abcd", "ef" and
// "gh".
void PrintToConsoleByLines(const char* text, int maxLineLength)
{
    if (text == nullptr)
        return;
    const size_t maxLength = maxLineLength < 0 ? 1023 : size_t(maxLineLength);
    // With a limit of 0 the loop below would never advance.
    if (maxLength == 0)
        return;
    const char* p = text;
    while (IsLineBreak(*p))
        ++p;
    while (*p != '\0')
    {
        size_t length = 0;
        while (p[length] != '\0' && !IsLineBreak(p[length]) && length < maxLength)
            ++length;
        PrintToConsole("%.*s\n", int(length), p);
        p += length;
        while (IsLineBreak(*p))
            ++p;
    }
}

void SetVerboseConsole(bool verbose)
{
    gVerboseConsole.store(verbose, std::memory_order_relaxed);
}

bool IsVerboseConsole()
{
    return gVerboseConsole.load(std::memory_order_relaxed);
}

void PrintWordsToConsole(const char* text, int lineLength)
{
    if (text == nullptr)
        return;
    const char* p = text;
    for (;;)
    {
        while (*p == ' ' || IsLineBreak(*p))
            ++p;
        if (*p == '\0')
            return;
        const char* lineStart = p;
        const char* lineEnd = p;
        while (*p != '\0' && !IsLineBreak(*p))
        {
            const char* wordEnd = p;
            while (*wordEnd != '\0' && *wordEnd != ' ' && !IsLineBreak(*wordEnd))
                ++wordEnd;
            // The first word is taken whatever its length, which guarantees progress. With
            // lineLength 6, "aa bbb cc" prints "aa bbb", then "cc", because the third word would
            // end at 9.
            if (lineEnd != lineStart && wordEnd - lineStart > lineLength)
                break;
            lineEnd = wordEnd;
            p = wordEnd;
            while (*p == ' ')
                ++p;
        }
        PrintToConsole("%.*s\n", int(lineEnd - lineStart), lineStart);
    }
}

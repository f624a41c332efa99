#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

// What the console printed while a test had CaptureConsole installed as the console handler.
inline std::string& CapturedConsole()
{
    static std::string text;
    return text;
}

inline int CaptureConsole(int, const char* format, va_list args)
{
    char buffer[1024];
    vsnprintf(buffer, sizeof(buffer), format, args);
    CapturedConsole() += buffer;
    return 0;
}

#pragma once

#include "NativeKits/NewsClient/FNLog.h"

#include <exception>

// Runs the work of one public operation; an exception raised inside it is logged with the
// operation's line (its "%s" takes the exception's text) and the fallback is the result.
template<class Result, class Work> Result FNGuarded(const char* logFormat, Result fallback, Work&& work)
{
    try
    {
        return work();
    }
    catch (const std::exception& exception)
    {
        FNLog(logFormat, exception.what());
        return fallback;
    }
}

template<class Work> void FNGuarded(const char* logFormat, Work&& work)
{
    try
    {
        work();
    }
    catch (const std::exception& exception)
    {
        FNLog(logFormat, exception.what());
    }
}

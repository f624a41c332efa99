#pragma once

#include "Platform/PhysicsKit/PxCallbacks.h"

// Routes the kit's reports into the engine log: debug information as a plain entry, debug and
// performance warnings dropped, everything else an error with the kit's file and line.
//
// Threads: the kit may report from its step's workers; the log is thread safe.
class ErrorStream : public physx::PxErrorCallback
{
public:
    static constexpr int kDebugInfo = 1;
    static constexpr int kDebugWarning = 2;
    static constexpr int kPerfWarning = 128;

    void reportError(int code, const char* message, const char* file, int line) override
    {
        ReportError(code, message, file, line);
    }
    void ReportError(int code, const char* message, const char* file, int line);
};

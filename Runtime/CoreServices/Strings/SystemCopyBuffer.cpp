/*
 * Keeps one string behind a mutex; the getter copies it while the lock is held, so callers never
 * share the stored text.
 */
#include "Runtime/CoreServices/Strings/SystemCopyBuffer.h"

#include <mutex>

namespace
{
constinit std::mutex gCopyBufferMutex;
CoreString& CopyBuffer()
{
    static CoreString buffer;
    return buffer;
}
} // namespace

CoreString GetSystemCopyBuffer()
{
    std::lock_guard<std::mutex> lock(gCopyBufferMutex);
    return CopyBuffer();
}

void SetSystemCopyBuffer(std::string_view text)
{
    std::lock_guard<std::mutex> lock(gCopyBufferMutex);
    CopyBuffer() = text;
}

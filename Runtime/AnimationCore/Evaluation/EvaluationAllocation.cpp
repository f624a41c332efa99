/*
 * Turns a null result from an allocator into a logged assert and an abort, so callers can write
 * into the returned memory without testing it.
 */
#include "Runtime/AnimationCore/Evaluation/EvaluationAllocation.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <cstdio>
#include <cstdlib>

namespace animrt::memory
{
void* AllocateAsserted(Allocator& allocator, size_t size, size_t alignment)
{
    void* memory = allocator.Allocate(size, alignment);
    if (memory == nullptr)
    {
        // A fixed stack buffer needs no further allocation for the message, and snprintf cuts
        // longer text.
        char message[128];
        std::snprintf(message, sizeof(message), "The animation runtime could not allocate %zu bytes aligned to %zu.", size, alignment);
        WriteLogEntry(message, 0, __FILE_NAME__, __LINE__, kLogModeAssert, 0);
        std::abort();
    }
    return memory;
}
} // namespace animrt::memory

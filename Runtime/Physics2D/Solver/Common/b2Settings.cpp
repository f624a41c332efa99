/*
 * Forwards the solver's heap calls to the engine allocator; both directions use one memory label,
 * so b2Alloc blocks go back through b2Free.
 */
#include "Runtime/Physics2D/Solver/Common/b2Settings.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cstdarg>
#include <cstdio>

void* b2Alloc(int32_t size)
{
    return MallocLabeled(static_cast<size_t>(size), 16, kMemPhysics2D, 0, "", 32);
}

void b2Free(void* memory)
{
    FreeLabeled(memory, kMemPhysics2D);
}

void b2Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}

/*
 * Instantiates the allocator template over LowLevelAllocator and holds its non-template overflow
 * log call.
 */
#include "Runtime/CoreServices/Memory/Heaps/RadirDefaultAllocator.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

void ReportPageMapRegionOverflow()
{
    WriteLogEntry("Using memoryadresses from more that 16GB of memory", 0, __FILE__, __LINE__, 1, 0);
}

template class RadirDefaultAllocator<LowLevelAllocator>;

/*
 * Multiplies page count by page size in a static's initialiser, which runs once even with several
 * threads calling.
 */
#include "Platform/System/PhysicalMemory.h"

#include <unistd.h>

int GetPhysicalMemoryMB()
{
    static const int megabytes = []
    {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0)
            return 0;
        // Widened before multiplying: 2097152 pages of 4096 bytes exceed 32 bits and give 8192.
        return int((static_cast<long long>(pages) * pageSize) / (1024 * 1024));
    }();
    return megabytes;
}

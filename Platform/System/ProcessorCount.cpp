#include "Platform/System/ProcessorCount.h"

#include <sched.h>
#include <unistd.h>

int GetProcessorCount()
{
    // The processors this process may run on: a container or a taskset may allow fewer than the
    // machine has online.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
    {
        int count = CPU_COUNT(&allowed);
        if (count >= 1)
            return count;
    }
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online >= 1 ? static_cast<int>(online) : 1;
}

#include "Runtime/CoreServices/Containers/ContainerAllocation.h"

#include <cstdio>
#include <cstdlib>

void ContainerAllocationFailed(const char* container, size_t bytes)
{
    // No log entry: logging may itself need the memory that just ran out.
    fprintf(stderr, "%s could not get %zu bytes of storage; aborting.\n", container, bytes);
    abort();
}

/*
 * Keeps the capacities of the last install and a running count of installs in two file-level
 * variables; the reset zeroes both.
 */
#include "Platform/AppKit/SharedURLCache.h"

namespace
{
SharedURLCacheCapacity gCapacity;
int gInstalls = 0;
} // namespace

void InstallSharedURLCache(uint64_t memoryBytes, uint64_t diskBytes)
{
    gCapacity = {memoryBytes, diskBytes};
    ++gInstalls;
}

SharedURLCacheCapacity GetSharedURLCacheCapacity()
{
    return gCapacity;
}

int SharedURLCacheInstallCount()
{
    return gInstalls;
}

void ResetSharedURLCacheForTesting()
{
    gCapacity = {};
    gInstalls = 0;
}

#pragma once

#include <cstdint>

// The application's shared URL cache: what the last installed cache may hold in memory and on
// disk (at the default location). This machine's URL loading keeps no cache; the capacities and
// the installs are recorded. Main thread only.
struct SharedURLCacheCapacity
{
    uint64_t memoryBytes = 0;
    uint64_t diskBytes = 0;
};

void InstallSharedURLCache(uint64_t memoryBytes, uint64_t diskBytes);
SharedURLCacheCapacity GetSharedURLCacheCapacity();
// Installs since the last reset (tests).
int SharedURLCacheInstallCount();
void ResetSharedURLCacheForTesting();

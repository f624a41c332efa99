#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

// The start-up loads of the global managers from "globalgamemanagers", where the manager of table
// slot i is the object with path id i + 1. Each returns "" on success, else the failure text that
// stops the start-up. Main thread.

// The six managers needed before graphics exist, each checked against its slot's class; a slot
// whose class is not registered in this build is skipped and stays empty.
CoreString LoadFirstGlobalManagers(const char* path);
// Every global slot in the mask, then the assets file: its PreloadData (path id 1) and its
// listed assets, then every remaining object; finally the instance-id counters are raised.
CoreString LoadRemainingGlobalManagers(const char* path, const char* assetsPath, uint32_t slotMask = 0xFFFFFFFFu);

#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

// A CoreString on the calling thread's temporary stack: release it on the thread that made it,
// in reverse order of creation where possible.
using TempString = BasicCoreString<kMemTempAlloc>;

#pragma once

#include <cstddef>

// The labelled containers cannot continue without their storage; the memory manager has already
// reported the failure when this runs.
[[noreturn]] void ContainerAllocationFailed(const char* container, size_t bytes);

#include "Platform/System/ProcessHeap.h"

#include <malloc.h>

namespace
{
// The C library's own starting values; setting them explicitly is what stops them sliding.
constexpr int kMappedBlockBytes = 128 * 1024;
constexpr int kTopReturnBytes = 128 * 1024;
} // namespace

void KeepHeapReturnLimitsFixed()
{
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kTopReturnBytes);
}

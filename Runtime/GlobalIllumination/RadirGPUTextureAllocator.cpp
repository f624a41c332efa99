/*
 * Answers the kit's cubemap request with null in both cases, so the log line alone tells failure
 * from success.
 */
#include "Runtime/GlobalIllumination/RadirGPUTextureAllocator.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/GlobalIllumination/GITextures.h"

Enlighten::IGpuTexture* RadirGPUTextureAllocator::CreateDynamicCubemap(int32_t size)
{
    if (CreateGICubemap(size, true) == nullptr)
        RADIR_LOG_ERROR("Error allocating texture for dynamic cubemap.");
    return nullptr;
}

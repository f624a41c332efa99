/*
 * Keeps one hook set for the whole program; installing replaces it entirely.
 */
#include "Runtime/Device/Metal/MetalHostHooks.h"

namespace
{
MetalHostHooks s_MetalHostHooks;
}

void SetMetalHostHooks(const MetalHostHooks& hooks)
{
    s_MetalHostHooks = hooks;
}

const MetalHostHooks& GetMetalHostHooks()
{
    return s_MetalHostHooks;
}

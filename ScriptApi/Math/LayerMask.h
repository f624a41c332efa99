#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <cstdint>

namespace RadirEngine
{
// A set of layers: bit n is layer n.
struct LayerMask
{
    int32_t m_Mask;

    int32_t GetValue() { return m_Mask; }
    static int32_t ToInt(LayerMask mask) { return mask.m_Mask; }
    static LayerMask FromInt(int32_t value) { return {value}; }
};
static_assert(sizeof(LayerMask) == 4);
RADIR_MANAGED_TYPE(LayerMask);
} // namespace RadirEngine

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"

#include <cstdint>

namespace RadirEngine
{
// A sorting layer as renderers store it: its unique id, which is also its native form. The static
// side asks the tag manager for the layer's place in the drawing order.
struct SortingLayer
{
    int32_t m_Id;

    // The layer's place in the drawing order; 0 for an id the tag manager does not know.
    static int32_t GetLayerValueFromID(int32_t id);
};
static_assert(sizeof(SortingLayer) == 4, "the native form is the id alone");
RADIR_MANAGED_TYPE(SortingLayer);
} // namespace RadirEngine

#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// The project's sorting layers, asked by a layer's unique id (what renderers store).
struct SortingLayer : managed::Object
{
    // The layer's place in the drawing order; 0 for an id the tag manager does not know.
    static int32_t GetLayerValueFromID(int32_t id);
};
RADIR_MANAGED_TYPE(SortingLayer);
} // namespace RadirEngine

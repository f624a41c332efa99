#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

namespace RadirEngine
{
// What a slider remembers between events, kept per control id in the state cache.
struct SliderState : managed::Object
{
    float dragOrigin; // mouse position along the track when dragging began
    float dragOriginValue;
    bool dragging;

    void Construct() { }
};
RADIR_MANAGED_TYPE(SliderState);
} // namespace RadirEngine

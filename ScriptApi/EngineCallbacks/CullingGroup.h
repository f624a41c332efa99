#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"

#include <cstdint>

namespace RadirEngine
{
// One visibility or distance-band change of a sphere, as the engine reports it.
struct CullingGroupEvent
{
    int32_t m_Index;
    uint8_t m_PrevState;
    uint8_t m_ThisState;
};
static_assert(sizeof(CullingGroupEvent) == 8);
RADIR_MANAGED_TYPE(CullingGroupEvent);

// The handler of a culling group: a native function called with its target object.
struct CullingStateChanged : managed::Object
{
    using Function = void (*)(managed::Object* target, CullingGroupEvent event);
    void* function;
    managed::Object* target;

    void Invoke(CullingGroupEvent event) { reinterpret_cast<Function>(function)(target, event); }
};
RADIR_MANAGED_TYPE(CullingStateChanged);

// A script-defined set of spheres whose changes the engine reports through SendEvents.
struct CullingGroup : managed::Object
{
    void* m_Ptr;
    CullingStateChanged* onStateChanged;

    void Dispose();
    void FinalizerFailure();
    // Disposes through FinalizerFailure when the script forgot to.
    void Finalize();
    // Called by the engine with `count` records at `events`; a handler that clears the handler
    // ends the delivery instead of failing on the next event.
    static void SendEvents(CullingGroup* group, void* events, int32_t count);
};
RADIR_MANAGED_TYPE(CullingGroup);
} // namespace RadirEngine

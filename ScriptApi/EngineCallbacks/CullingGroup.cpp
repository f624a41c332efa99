/*
 * Connects the script-side culling group to the engine. Disposal and the finalizer's fallback go
 * out through internal calls looked up by their script signature, while visibility changes come in
 * through SendEvents, which hands them one at a time to the group's handler. m_Ptr ties the two
 * directions together: while it is non-null, the finalizer still has work to do.
 */
#include "ScriptApi/EngineCallbacks/CullingGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

#include <cstring>

namespace RadirEngine
{
void CullingGroup::Dispose()
{
    RADIR_INTERNAL_CALL(void (*)(CullingGroup*), "RadirEngine.CullingGroup::Dispose()")(this);
}

void CullingGroup::FinalizerFailure()
{
    RADIR_INTERNAL_CALL(void (*)(CullingGroup*), "RadirEngine.CullingGroup::FinalizerFailure()")(this);
}

void CullingGroup::Finalize()
{
    // The base finalizer (System.Object's) does nothing, so nothing runs after a raise.
    if (m_Ptr != nullptr)
        FinalizerFailure();
}

void CullingGroup::SendEvents(CullingGroup* group, void* events, int32_t count)
{
    // Checked before the count, so a null group raises even when there are no records. A zero or
    // negative count then delivers nothing.
    if (group == nullptr)
        managed::RaiseNullReference();
    for (int32_t i = 0; i < count; ++i)
    {
        // Read again before each event: a handler may have removed itself.
        CullingStateChanged* handler = group->onStateChanged;
        if (handler == nullptr)
            return;
        CullingGroupEvent event;
        // Records lie packed at 8 bytes each, so record 3 is copied from byte 24. The handler gets
        // its own copy, and the untyped buffer needs no particular alignment.
        std::memcpy(&event, static_cast<const char*>(events) + size_t(i) * sizeof(CullingGroupEvent), sizeof(event));
        handler->Invoke(event);
    }
}

RADIR_MANAGED_STRUCT(CullingGroupEvent, "RadirEngine", "CullingGroupEvent")
{
    RADIR_FIELD(m_Index).Private();
    RADIR_FIELD(m_PrevState).Private();
    RADIR_FIELD(m_ThisState).Private();
}

RADIR_MANAGED_CLASS(CullingStateChanged, managed::Object, "RadirEngine", "CullingStateChanged")
{
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_METHOD(Invoke);
}

RADIR_MANAGED_CLASS(CullingGroup, managed::Object, "RadirEngine", "CullingGroup")
{
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_FIELD(onStateChanged);
    RADIR_METHOD(Dispose);
    RADIR_METHOD(FinalizerFailure).Private();
    RADIR_METHOD(Finalize).Override().Family();
    RADIR_METHOD(SendEvents).Private();
}
} // namespace RadirEngine

/*
 * Turns the listeners stored with an event into callable ones. Register goes through the stored
 * calls in index order and hands what each usable one creates to the caller's call list. That list
 * is not cleared here; the event clears its persistent calls after loading, before it registers
 * again.
 */
#include "ScriptApi/Events/PersistentEventCallGroup.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Events/EventCallList.h"
#include "ScriptApi/Events/SerializableEventBase.h"
#include "ScriptApi/Serialization/SerializationAttributes.h"

namespace RadirEngine::Events
{
void PersistentEventCallGroup::Construct()
{
    m_Calls = managed::List<PersistentEventCall*>::New();
}

PersistentEventCallGroup* PersistentEventCallGroup::New()
{
    auto* group = AllocateObject<PersistentEventCallGroup>();
    group->Construct();
    return group;
}

void PersistentEventCallGroup::Register(EventCallList* calls, SerializableEventBase* event)
{
    if (m_Calls == nullptr)
        return;
    for (int32_t i = 0; i < m_Calls->get_Count(); ++i)
    {
        PersistentEventCall* call = m_Calls->get_Item(i);
        // Loaded lists may hold empty entries; they give no call like any other invalid one.
        if (call == nullptr || !call->IsValid())
            continue;
        // Even a valid call can give no callable, for instance when its method is not found, so
        // the result is tested again.
        if (EventCallBase* callable = call->CreateCall(event))
            calls->AddPersistentCall(callable);
    }
}

RADIR_MANAGED_CLASS(PersistentEventCallGroup, managed::Object, "RadirEngine.Events", "PersistentEventCallGroup")
{
    builder.Serializable();
    // Data saved under the name m_Listeners still loads into this field.
    RADIR_FIELD(m_Calls).Private().Attribute<SerializeField>().FormerlySerializedAs("m_Listeners");
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Register);
}
} // namespace RadirEngine::Events

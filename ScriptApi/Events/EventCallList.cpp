#include "ScriptApi/Events/EventCallList.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace RadirEngine::Events
{
void EventCallList::Construct()
{
    m_PersistentCalls = EventCalls::New();
    m_RuntimeCalls = EventCalls::New();
    m_ExecutingCalls = EventCalls::New();
    m_NeedsUpdate = true;
}

EventCallList* EventCallList::New()
{
    auto* list = AllocateObject<EventCallList>();
    list->Construct();
    return list;
}

void EventCallList::AddPersistentCall(EventCallBase* call)
{
    m_PersistentCalls->Add(call);
    m_NeedsUpdate = true;
}

void EventCallList::AddRuntimeCall(EventCallBase* call)
{
    m_RuntimeCalls->Add(call);
    m_NeedsUpdate = true;
}

void EventCallList::RemoveRuntimeCalls(managed::Object* target, managed::RuntimeMethodHandle method)
{
    // In place and in index order: the same calls go as with a list of matches collected first.
    // A call built from no action matches nothing instead of raising, so the list stays whole.
    for (int32_t i = 0; i < m_RuntimeCalls->get_Count();)
    {
        if (EventCallBase::MatchesCall(m_RuntimeCalls->get_Item(i), target, method))
            m_RuntimeCalls->RemoveAt(i);
        else
            ++i;
    }
    m_NeedsUpdate = true;
}

void EventCallList::ClearPersistentCalls()
{
    m_PersistentCalls->Clear();
    m_NeedsUpdate = true;
}

namespace
{
struct FiringScope
{
    explicit FiringScope(int32_t& depth)
        : m_Depth(depth)
    {
        ++m_Depth;
    }
    ~FiringScope() { --m_Depth; }
    FiringScope(const FiringScope&) = delete;
    FiringScope& operator=(const FiringScope&) = delete;
    int32_t& m_Depth;
};
} // namespace

void EventCallList::Invoke(ArgumentArray* arguments)
{
    if (m_NeedsUpdate)
    {
        // A listener that fires this event again while a change is pending would rebuild the list
        // its outer firing walks, which would then skip or repeat listeners: a nested rebuild gets
        // a list of its own, and each firing walks the list it started with.
        if (m_FiringDepth > 0)
            m_ExecutingCalls = EventCalls::New();
        else
            m_ExecutingCalls->Clear();
        for (int32_t i = 0; i < m_PersistentCalls->get_Count(); ++i)
            m_ExecutingCalls->Add(m_PersistentCalls->get_Item(i));
        for (int32_t i = 0; i < m_RuntimeCalls->get_Count(); ++i)
            m_ExecutingCalls->Add(m_RuntimeCalls->get_Item(i));
        m_NeedsUpdate = false;
    }
    EventCalls* executing = m_ExecutingCalls;
    FiringScope scope(m_FiringDepth);
    // The count is read again before every step.
    for (int32_t i = 0; i < executing->get_Count(); ++i)
        EventCallBase::InvokeCall(executing->get_Item(i), arguments);
}

RADIR_MANAGED_CLASS(EventCallList, managed::Object, "RadirEngine.Events", "EventCallList")
{
    RADIR_FIELD(m_PersistentCalls).Private();
    RADIR_FIELD(m_RuntimeCalls).Private();
    RADIR_FIELD(m_ExecutingCalls).Private();
    RADIR_FIELD(m_NeedsUpdate).Private();
    RADIR_FIELD(m_FiringDepth).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(AddPersistentCall);
    RADIR_METHOD(AddRuntimeCall);
    RADIR_METHOD(RemoveRuntimeCalls);
    RADIR_METHOD(ClearPersistentCalls);
    RADIR_METHOD(Invoke);
}
} // namespace RadirEngine::Events

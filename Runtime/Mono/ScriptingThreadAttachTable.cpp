/*
 * Keeps one runtime attachment per foreign thread however deeply its callbacks nest: the first
 * entry attaches, the last matching exit detaches. Both table walks hold the mutex, and a slot
 * counts as free when its count is 0. The scope detaches only if its own attach succeeded, so
 * refused threads leave the counts alone.
 */
#include "Runtime/Mono/ScriptingThreadAttachTable.h"

#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/ScriptingAPI.h"

ScriptingThreadPtr ScriptingThreadAttachTable::Attach(ScriptingDomainPtr domain)
{
    const ThreadID self = Thread::GetCurrentThreadID();
    Mutex::ScopedLock lock(m_Mutex);
    // A thread's own slot first: an emptied slot before it must not give it a second one.
    Slot* free = nullptr;
    for (Slot& slot : m_Slots)
    {
        if (slot.count > 0 && slot.thread == self)
        {
            ++slot.count;
            return slot.attachment;
        }
        if (slot.count == 0 && free == nullptr)
            free = &slot;
    }
    if (free == nullptr)
        return nullptr;
    // Claimed under the same lock as the search, so two new threads cannot take the same slot.
    free->thread = self;
    free->attachment = ScriptingThreadAttach(domain);
    free->count = 1;
    return free->attachment;
}

bool ScriptingThreadAttachTable::Detach()
{
    const ThreadID self = Thread::GetCurrentThreadID();
    Mutex::ScopedLock lock(m_Mutex);
    for (Slot& slot : m_Slots)
    {
        if (slot.count == 0 || slot.thread != self)
            continue;
        // Two nested scopes on one thread move the count 1, 2, 1, 0; only the step to 0 detaches.
        if (--slot.count == 0)
        {
            ScriptingThreadDetach(slot.attachment);
            slot = Slot {};
        }
        return true;
    }
    return false;
}

namespace
{
ScriptingThreadAttachTable& GetThreadAttachTable()
{
    static ScriptingThreadAttachTable table;
    return table;
}
} // namespace

ScriptingThreadPtr AttachThreadToScripting(ScriptingDomainPtr domain)
{
    return GetThreadAttachTable().Attach(domain);
}

bool DetachThreadFromScripting()
{
    return GetThreadAttachTable().Detach();
}

ScriptingThreadAttachScope::ScriptingThreadAttachScope(ScriptingDomainPtr domain)
{
    if (!Thread::CurrentThreadIsMainThread())
        m_Attached = AttachThreadToScripting(domain) != nullptr;
}

ScriptingThreadAttachScope::~ScriptingThreadAttachScope()
{
    if (m_Attached)
        DetachThreadFromScripting();
}

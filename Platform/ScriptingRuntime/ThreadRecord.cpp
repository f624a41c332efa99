/*
 * Keeps one counted record per attached thread in s_current. The first attach starts the heap and
 * registers the thread with the collector if needed; the last matching detach undoes that
 * registration and deletes the record.
 */
#include "Platform/ScriptingRuntime/ThreadRecord.h"

#include "Platform/ScriptingRuntime/Heap.h"

#define GC_THREADS
#include <gc/gc.h>

namespace managed
{
ThreadRecord::ThreadRecord(Domain* domain, bool registeredWithCollector)
    : m_domain(domain)
    , m_thread(pthread_self())
    , m_registeredWithCollector(registeredWithCollector)
{
}

ThreadRecord* ThreadRecord::Attach(Domain* domain)
{
    if (s_current != nullptr)
    {
        // A nested attach ignores `domain`: the record keeps the first one.
        ++s_current->m_attachCount;
        return s_current;
    }
    Heap::Initialize();
    // The thread that initialised the collector is registered already.
    bool registered = false;
    if (!GC_thread_is_registered())
    {
        GC_stack_base base;
        if (GC_get_stack_base(&base) == GC_SUCCESS && GC_register_my_thread(&base) == GC_SUCCESS)
            registered = true;
    }
    s_current = new ThreadRecord(domain, registered);
    return s_current;
}

void ThreadRecord::Detach(ThreadRecord* record)
{
    if (record == nullptr || record != s_current)
        return;
    if (--record->m_attachCount > 0)
        return;
    s_current = nullptr;
    // Undoes a registration made by Attach alone; a thread the collector already knew stays
    // registered.
    if (record->m_registeredWithCollector)
        GC_unregister_my_thread();
    delete record;
}

} // namespace managed

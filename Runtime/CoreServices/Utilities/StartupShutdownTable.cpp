/*
 * Collects callback pairs in a fixed array, sorts them by order at start-up and walks them
 * backwards at shut-down. The free functions work on one process-wide table.
 */
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
// Initialised at compile time, so it is ready before any dynamic initialiser registers an entry.
constinit StartupShutdownTable gStartupShutdownTable;
}

void StartupShutdownTable::Register(
    StartupShutdownCallback initialize, StartupShutdownCallback cleanup, int order, void* context)
{
    if (m_Count >= kMaxEntries)
    {
        // Runs during static initialisation, before the log exists.
        fprintf(stderr, "Start-up table full: raise StartupShutdownTable::kMaxEntries above %d\n", kMaxEntries);
        abort();
    }
    m_Entries[m_Count++] = Entry {order, context, initialize, cleanup, false};
}

void StartupShutdownTable::RunStartup()
{
    // Entries of equal order may end up in any sequence, so callbacks that depend on each other
    // need different orders.
    std::sort(m_Entries, m_Entries + m_Count, [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // m_Count is re-read every step: an initializer may register further entries.
    for (int i = 0; i < m_Count; ++i)
    {
        Entry& entry = m_Entries[i];
        if (entry.initialize == nullptr || entry.done)
            continue;
        entry.initialize(entry.context);
        // Lets a second RunStartup skip this entry.
        entry.done = true;
    }
}

void StartupShutdownTable::RunShutdown()
{
    // Follows the array as the start-up sort left it, with later additions cleaned up first.
    for (int i = m_Count - 1; i >= 0; --i)
    {
        if (m_Entries[i].cleanup != nullptr)
            m_Entries[i].cleanup(m_Entries[i].context);
    }
}

StartupShutdownTable& GetStartupShutdownTable()
{
    return gStartupShutdownTable;
}

void RegisterStartupShutdown(
    StartupShutdownCallback initialize, StartupShutdownCallback cleanup, int order, void* context)
{
    gStartupShutdownTable.Register(initialize, cleanup, order, context);
}

void RunStartupCallbacks()
{
    gStartupShutdownTable.RunStartup();
}

void RunShutdownCallbacks()
{
    gStartupShutdownTable.RunShutdown();
}

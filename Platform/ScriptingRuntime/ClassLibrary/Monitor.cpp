/*
 * Implements re-entrant locks on objects with a table keyed by object address. Enter adds an entry
 * or deepens the caller's own, and Exit takes one level off and removes the entry at depth zero.
 * Each function holds the table's mutex while it looks at an entry.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Monitor.h"

#include "Platform/ScriptingRuntime/Exception.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace managed
{
namespace
{
struct HeldMonitor
{
    std::thread::id owner;
    int depth;
};

struct MonitorTable
{
    std::mutex mutex;
    std::condition_variable released;
    std::unordered_map<const Object*, HeldMonitor> held;
};

MonitorTable& HeldMonitorTable()
{
    // Never freed, so threads still running during static destruction can use it.
    static MonitorTable* table = new MonitorTable;
    return *table;
}
} // namespace

void Monitor::Enter(Object* object)
{
    if (object == nullptr)
        RaiseArgumentNull("obj");
    MonitorTable& table = HeldMonitorTable();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock lock(table.mutex);
    // Looks the object up again after each wake: the condition serves all objects, and another
    // thread may have entered first.
    for (;;)
    {
        auto found = table.held.find(object);
        if (found == table.held.end())
        {
            table.held.emplace(object, HeldMonitor {self, 1});
            return;
        }
        if (found->second.owner == self)
        {
            ++found->second.depth;
            return;
        }
        table.released.wait(lock);
    }
}

void Monitor::Exit(Object* object)
{
    if (object == nullptr)
        RaiseArgumentNull("obj");
    MonitorTable& table = HeldMonitorTable();
    bool wake = false;
    {
        std::lock_guard lock(table.mutex);
        auto found = table.held.find(object);
        if (found == table.held.end() || found->second.owner != std::this_thread::get_id())
            RaiseInvalidOperation("Object synchronization method was called from an unsynchronized block of code.");
        // After two enters the depth is 2: the first exit leaves 1 and keeps the entry, the second
        // erases it.
        if (--found->second.depth == 0)
        {
            table.held.erase(found);
            wake = true;
        }
    }
    // Wakes all waiters, since one woken alone might be waiting for a different object.
    if (wake)
        table.released.notify_all();
}

bool Monitor::IsEntered(const Object* object)
{
    MonitorTable& table = HeldMonitorTable();
    std::lock_guard lock(table.mutex);
    auto found = table.held.find(object);
    return found != table.held.end() && found->second.owner == std::this_thread::get_id();
}
} // namespace managed

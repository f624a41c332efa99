#pragma once

#include "Platform/ScriptingRuntime/Object.h"

namespace managed
{
// System.Threading.Monitor's enter and exit: a re-entrant lock on any managed object. The owning
// thread may enter again (each enter needs its exit); other threads wait. Nothing is stored in the
// object: a lock held by nobody leaves no trace, so a collected object leaves no entry behind.
//
// Lock: one process-wide mutex guards the table of held monitors; waiters sleep on its condition.
namespace Monitor
{
// Raises System.ArgumentNullException for null.
void Enter(Object* object);
// Raises System.InvalidOperationException when the calling thread does not hold the monitor.
void Exit(Object* object);
// Whether the calling thread holds the monitor (tests and checks).
bool IsEntered(const Object* object);
} // namespace Monitor

// The lock statement: enters on construction and exits on every way out of the scope, a managed
// exception's unwinding included.
class MonitorScope
{
public:
    explicit MonitorScope(Object* object)
        : m_object(object)
    {
        Monitor::Enter(object);
    }
    ~MonitorScope() { Monitor::Exit(m_object); }
    MonitorScope(const MonitorScope&) = delete;
    MonitorScope& operator=(const MonitorScope&) = delete;

private:
    Object* m_object;
};
} // namespace managed

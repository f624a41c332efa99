#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/ThreadTypes.h"
#include "Runtime/Mono/ScriptingTypes.h"

// Attachments of foreign threads (callbacks arriving off the main thread) to the scripting
// runtime: four slots, each a thread with its runtime attachment and a nesting count. A fifth
// thread is refused rather than attached untracked. Lock: the table's own mutex.
class ScriptingThreadAttachTable
{
public:
    static constexpr int kSlotCount = 4;

    // The calling thread's attachment, its count raised; a free slot is claimed for a new thread.
    // Null when all slots belong to other threads.
    ScriptingThreadPtr Attach(ScriptingDomainPtr domain);
    // Lowers the calling thread's count and detaches it at 0; false when it held no slot.
    bool Detach();

private:
    struct Slot
    {
        ThreadID thread;
        ScriptingThreadPtr attachment;
        int count;
    };

    Mutex m_Mutex;
    Slot m_Slots[kSlotCount] {};
};

// The process's table, used as a scope around foreign-thread callbacks.
ScriptingThreadPtr AttachThreadToScripting(ScriptingDomainPtr domain);
bool DetachThreadFromScripting();

// Attaches a thread other than the main thread to the scripting runtime for the scope's life
// (through the table above); on the main thread, or with all slots taken, it does nothing.
class ScriptingThreadAttachScope
{
public:
    explicit ScriptingThreadAttachScope(ScriptingDomainPtr domain);
    ~ScriptingThreadAttachScope();
    ScriptingThreadAttachScope(const ScriptingThreadAttachScope&) = delete;
    ScriptingThreadAttachScope& operator=(const ScriptingThreadAttachScope&) = delete;

private:
    bool m_Attached = false;
};

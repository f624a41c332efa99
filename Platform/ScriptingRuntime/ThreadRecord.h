#pragma once

#include <pthread.h>

namespace managed
{
class Domain;
class Method;

// One managed call the thread is inside of, kept on the native stack by invoke; the chain gives
// managed stack traces.
struct InvokeFrame
{
    const Method* method;
    InvokeFrame* parent;
};

// A thread attached to the runtime. Attaching registers the thread with the collector so that
// references on its stack are seen; a thread that holds managed references must be attached.
class ThreadRecord
{
public:
    // Attaches the calling thread (again returns its record; attaches nest and need as many
    // detaches).
    static ThreadRecord* Attach(Domain* domain);
    // Detaches the calling thread; the record must be the caller's own.
    static void Detach(ThreadRecord* record);
    // The calling thread's record, null when it is not attached.
    static ThreadRecord* Current() { return s_current; }

    Domain* GetDomain() const { return m_domain; }
    pthread_t GetThread() const { return m_thread; }
    InvokeFrame* GetTopFrame() const { return m_topFrame; }
    void SetTopFrame(InvokeFrame* frame) { m_topFrame = frame; }

private:
    ThreadRecord(Domain* domain, bool registeredWithCollector);

    static inline thread_local ThreadRecord* s_current = nullptr;

    Domain* m_domain;
    pthread_t m_thread;
    InvokeFrame* m_topFrame = nullptr;
    int m_attachCount = 1;
    bool m_registeredWithCollector;
};

} // namespace managed

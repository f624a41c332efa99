#include "Platform/AppKit/BackgroundQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

#include <pthread.h>

namespace
{
// The worker thread ends once the queue is empty, as the system reclaims an idle queue's threads,
// and the next work starts another: a process that waited for its work holds no thread of it, so
// a child forked after that inherits no half of one (its lock, its stack seen by no one).
// Lock: guards the queue, the counters and the thread handle; work runs outside it.
class BackgroundWorker
{
public:
    ~BackgroundWorker()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Done.wait(lock, [&] { return !m_Running; });
        if (m_Thread.joinable())
            m_Thread.join();
    }

    void Add(std::function<void()> work)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Work.push_back(std::move(work));
        ++m_Queued;
        if (m_Running)
            return;
        // The last worker has left Run (it set m_Running under this lock): joining it is quick.
        if (m_Thread.joinable())
            m_Thread.join();
        m_Running = true;
        m_Thread = std::thread([this] { Run(); });
    }

    // In a child forked while the worker ran: the thread, and whoever held the lock, stayed in
    // the parent, and so does the work they had queued. The child starts with an idle queue of
    // its own; the parent's handles are dropped without being destroyed.
    void ForgetParentAfterFork()
    {
        new (&m_Mutex) std::mutex();
        new (&m_Done) std::condition_variable();
        new (&m_Thread) std::thread();
        m_Work.clear();
        m_Finished = m_Queued;
        m_Running = false;
    }

    // Until the work queued before the call has run and, when nothing else is queued, the worker
    // has ended.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const uint64_t target = m_Queued;
        m_Done.wait(lock, [&] { return m_Finished >= target && (!m_Running || !m_Work.empty()); });
        if (!m_Running && m_Thread.joinable())
            m_Thread.join();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (!m_Work.empty())
        {
            std::function<void()> work = std::move(m_Work.front());
            m_Work.pop_front();
            lock.unlock();
            work();
            lock.lock();
            ++m_Finished;
            m_Done.notify_all();
        }
        m_Running = false;
        m_Done.notify_all();
    }

    std::mutex m_Mutex;
    std::condition_variable m_Done;
    std::deque<std::function<void()>> m_Work;
    uint64_t m_Queued = 0;
    uint64_t m_Finished = 0;
    bool m_Running = false;
    std::thread m_Thread;
};

BackgroundWorker& Worker()
{
    static BackgroundWorker worker;
    [[maybe_unused]] static const int forkHandler
        = pthread_atfork(nullptr, nullptr, [] { Worker().ForgetParentAfterFork(); });
    return worker;
}
} // namespace

void DispatchToBackgroundQueue(std::function<void()> work)
{
    Worker().Add(std::move(work));
}

void WaitForBackgroundQueue()
{
    Worker().Wait();
}

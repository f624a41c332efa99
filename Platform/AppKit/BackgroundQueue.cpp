#include "Platform/AppKit/BackgroundQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <thread>

#include <pthread.h>

namespace
{
// Lock: guards the queue and the counters; work runs outside it.
class BackgroundWorker
{
public:
    ~BackgroundWorker()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }

    void Add(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Work.push_back(std::move(work));
            ++m_Queued;
            if (!m_Thread.joinable())
                m_Thread = std::thread([this] { Run(); });
        }
        m_Wake.notify_all();
    }

    // In a child forked while the worker ran: the thread, and whoever held the lock, stayed in
    // the parent, and so does the work they had queued. The child starts with an idle queue of
    // its own; the parent's handles are dropped without being destroyed.
    void ForgetParentAfterFork()
    {
        new (&m_Mutex) std::mutex();
        new (&m_Wake) std::condition_variable();
        new (&m_Done) std::condition_variable();
        new (&m_Thread) std::thread();
        m_Work.clear();
        m_Finished = m_Queued;
    }

    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const uint64_t target = m_Queued;
        m_Done.wait(lock, [&] { return m_Finished >= target; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        for (;;)
        {
            m_Wake.wait(lock, [&] { return m_Stopping || !m_Work.empty(); });
            if (m_Work.empty())
                return;
            std::function<void()> work = std::move(m_Work.front());
            m_Work.pop_front();
            lock.unlock();
            work();
            lock.lock();
            ++m_Finished;
            m_Done.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    std::deque<std::function<void()>> m_Work;
    uint64_t m_Queued = 0;
    uint64_t m_Finished = 0;
    bool m_Stopping = false;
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

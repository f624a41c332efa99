#pragma once

// The host's counting semaphore, until the platform layer provides it.

#include <semaphore.h>

namespace files_pending
{
// Counting semaphore, count 0 at creation.
class DispatchSemaphore
{
public:
    DispatchSemaphore() { sem_init(&m_Semaphore, 0, 0); }
    ~DispatchSemaphore() { sem_destroy(&m_Semaphore); }
    DispatchSemaphore(const DispatchSemaphore&) = delete;
    DispatchSemaphore& operator=(const DispatchSemaphore&) = delete;

    void Signal() { sem_post(&m_Semaphore); }
    void Wait()
    {
        while (sem_wait(&m_Semaphore) != 0)
        {
        }
    }
    // Back to count 0; a thread already waiting keeps waiting.
    void Reset()
    {
        while (sem_trywait(&m_Semaphore) == 0)
        {
        }
    }

private:
    sem_t m_Semaphore;
};
} // namespace files_pending

using files_pending::DispatchSemaphore;

#include "Platform/System/DispatchSemaphore.h"

#include <cerrno>

DispatchSemaphore::DispatchSemaphore()
{
    sem_init(&m_Semaphore, 0, 0);
}

DispatchSemaphore::~DispatchSemaphore()
{
    sem_destroy(&m_Semaphore);
}

void DispatchSemaphore::Signal()
{
    sem_post(&m_Semaphore);
}

void DispatchSemaphore::Wait()
{
    while (sem_wait(&m_Semaphore) != 0 && errno == EINTR)
    {
    }
}

void DispatchSemaphore::Reset()
{
    // Destroying a semaphore that a thread waits on is undefined; draining it is not.
    while (sem_trywait(&m_Semaphore) == 0)
    {
    }
}

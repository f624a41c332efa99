#pragma once

#include <semaphore.h>

// Counting semaphore of the host, created with count 0 and destroyed with its owner. A Signal
// with no waiter costs no system call; a Wait sleeps in the kernel until a Signal arrives.
class DispatchSemaphore
{
public:
    DispatchSemaphore();
    ~DispatchSemaphore();
    DispatchSemaphore(const DispatchSemaphore&) = delete;
    DispatchSemaphore& operator=(const DispatchSemaphore&) = delete;

    void Signal();
    // Waits forever; a signal delivery interrupted by the system is waited for again.
    void Wait();
    // Back to count 0. A thread already waiting keeps waiting for the next Signal.
    void Reset();

private:
    sem_t m_Semaphore;
};

#pragma once

#include "Platform/System/DispatchSemaphore.h"

// The engine's semaphore between two threads: a counting semaphore with count 0 at creation.
class Semaphore
{
public:
    Semaphore() = default;
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Signal() { m_Semaphore.Signal(); }
    void WaitForSignal() { m_Semaphore.Wait(); }
    void Reset() { m_Semaphore.Reset(); }

private:
    DispatchSemaphore m_Semaphore;
};

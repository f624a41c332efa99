#pragma once

#include <pthread.h>

// Recursive system mutex: the thread that holds it may lock it again (every engine mutex is
// recursive). Statically initialised, so a Mutex in static storage is usable before any
// constructor of its unit has run.
class Mutex
{
public:
    class ScopedLock
    {
    public:
        explicit ScopedLock(Mutex& mutex)
            : m_Mutex(mutex)
        {
            m_Mutex.Lock();
        }
        ~ScopedLock() { m_Mutex.Unlock(); }
        ScopedLock(const ScopedLock&) = delete;
        ScopedLock& operator=(const ScopedLock&) = delete;

    private:
        Mutex& m_Mutex;
    };

    constexpr Mutex() = default;
    ~Mutex() { pthread_mutex_destroy(&m_Handle); }
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock() { pthread_mutex_lock(&m_Handle); }
    void Unlock() { pthread_mutex_unlock(&m_Handle); }
    // True when acquired (also when this thread already holds it).
    bool TryLock() { return pthread_mutex_trylock(&m_Handle) == 0; }

private:
    pthread_mutex_t m_Handle = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

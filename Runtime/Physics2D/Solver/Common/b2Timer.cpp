/*
 * Measures elapsed time by storing one gettimeofday reading and subtracting it from a later one.
 */
#include "Runtime/Physics2D/Solver/Common/b2Timer.h"

#include <sys/time.h>

b2Timer::b2Timer()
{
    Reset();
}

void b2Timer::Reset()
{
    timeval now;
    gettimeofday(&now, nullptr);
    m_startSeconds = static_cast<unsigned long long>(now.tv_sec);
    m_startMicroseconds = static_cast<unsigned long long>(now.tv_usec);
}

float b2Timer::GetMilliseconds() const
{
    timeval now;
    gettimeofday(&now, nullptr);
    // The microsecond difference may be negative and still adds up: 1.9 s to 2.1 s gives 1000 -
    // 800 = 200 ms.
    const double seconds = static_cast<double>(now.tv_sec) - static_cast<double>(m_startSeconds);
    const double microseconds = static_cast<double>(now.tv_usec) - static_cast<double>(m_startMicroseconds);
    return static_cast<float>(1000.0 * seconds + 0.001 * microseconds);
}

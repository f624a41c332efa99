#pragma once

// Milliseconds since construction or the last Reset, from the system clock.
class b2Timer
{
public:
    b2Timer();
    void Reset();
    float GetMilliseconds() const;

private:
    unsigned long long m_startSeconds;
    unsigned long long m_startMicroseconds;
};

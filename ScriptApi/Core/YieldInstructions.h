#pragma once

#include "ScriptApi/Core/CoroutineWaitBase.h"

namespace RadirEngine
{
// What a coroutine yields to choose when it resumes. The engine's scheduler tests the class of
// the yielded object and reads the seconds of a timed wait straight after the object header.
struct WaitForEndOfFrame : CoroutineWaitBase
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(WaitForEndOfFrame);

struct WaitForFixedUpdate : CoroutineWaitBase
{
    void Construct() { }
};
RADIR_MANAGED_TYPE(WaitForFixedUpdate);

// The seconds are the one field and must stay first: the scheduler reads them at that offset.
struct WaitForSeconds : CoroutineWaitBase
{
    float m_Seconds;

    // Stored as given: zero, negative and NaN waits resume in the next frame.
    void Construct(float seconds) { m_Seconds = seconds; }
    static WaitForSeconds* New(float seconds);
};
RADIR_MANAGED_TYPE(WaitForSeconds);
} // namespace RadirEngine

#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

// The sample scene's script: logs from Start, resumes a coroutine after a timed wait, and reports
// its Update calls once per second of game time. Its fields are private, so nothing is stored.
struct SampleBehaviour : RadirEngine::MonoBehaviour
{
    int32_t m_Updates;
    float m_NextReport;

    void Start();
    void Update();
};
RADIR_MANAGED_TYPE(SampleBehaviour);

// The coroutine of SampleBehaviour: waits one second, then logs once.
struct SampleWaitRoutine : managed::Object
{
    int32_t m_Step;
    float m_StartTime;

    bool MoveNext();
    managed::Object* get_Current();
    void Reset();
};
RADIR_MANAGED_TYPE(SampleWaitRoutine);

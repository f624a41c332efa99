#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/List.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Core/MonoBehaviour.h"

#include <cstdint>

// The sample scene's script: logs from Start the fields the scene stored for it, resumes a
// coroutine after a timed wait, reports its Update calls once per second of game time and logs
// each touch that begins or ends. The
// public fields are stored; the private ones are not.
struct SampleBehaviour : RadirEngine::MonoBehaviour
{
    int32_t score;
    managed::String* greeting;
    RadirEngine::Vector3 spawnOffset;
    RadirEngine::Transform* weapon;
    managed::List<int32_t>* waypoints;

    int32_t m_Updates;
    float m_NextReport;

    void Start();
    void Update();
    void LogStoredFields();
    void LogTouches();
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

/*
 * Logs the sample scene's state through the script API. Start writes out the stored fields, sets
 * when the first report is due and starts the coroutine; from then on Update logs touches and
 * counts its own calls until a second has passed. The coroutine is a state machine written by
 * hand: MoveNext advances a step counter and get_Current reads it to decide what to wait for. The
 * blocks at the end describe the fields, methods and interface of both classes to the scripting
 * runtime.
 */
#include "Tools/SampleDataBuilder/SampleScripts/SampleBehaviour.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Binding/ScriptText.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Input/Input.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <string>

namespace
{
constexpr float kSampleWaitSeconds = 1.0f;
} // namespace

void SampleBehaviour::Start()
{
    RadirEngine::ScriptLog::Info(managed::String::NewFromUTF8("SampleBehaviour: Start"));
    LogStoredFields();
    m_NextReport = RadirEngine::Time::get_time() + 1.0f;
    auto* routine = managed::New<SampleWaitRoutine>();
    // The routine's C++ base is managed::Object, so no ordinary cast leads to IEnumerator; the
    // interface exists only through AddInterface in the class's registration below.
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(routine));
}

void SampleBehaviour::LogStoredFields()
{
    std::string waypointText;
    // A null list is treated like an empty one and prints "[]"; the items 3, 5 and 8 give "3 5 8".
    for (int32_t i = 0; waypoints != nullptr && i < waypoints->get_Count(); ++i)
        waypointText += (i == 0 ? "" : " ") + std::to_string(waypoints->get_Item(i));
    managed::String* weaponName = weapon != nullptr ? weapon->get_name() : managed::String::NewFromUTF8("none");
    RadirEngine::ScriptLog::Info(RadirEngine::ScriptText::Format(
        "SampleBehaviour: stored score {0}, greeting \"{1}\", spawn offset ({2:F1}, {3:F1}, {4:F1}), weapon {5}, "
        "waypoints [{6}]",
        RadirEngine::BoxArguments(score, greeting != nullptr ? greeting : managed::String::NewFromUTF8(""),
            spawnOffset.x, spawnOffset.y, spawnOffset.z, weaponName,
            managed::String::NewFromUTF8(waypointText.c_str()))));
}

void SampleBehaviour::Update()
{
    LogTouches();
    ++m_Updates;
    if (RadirEngine::Time::get_time() < m_NextReport)
        return;
    RadirEngine::ScriptLog::Info(RadirEngine::ScriptText::Format(
        "SampleBehaviour: {0} Update calls in the last second", RadirEngine::BoxArguments(m_Updates)));
    m_Updates = 0;
    // Moving the due time, not the current time, on by a second keeps late frames from adding up:
    // due at 5.0 and reached at 5.02, the next report is still due at 6.0.
    m_NextReport += 1.0f;
}

// Began and ended touches only: a held finger would log every frame.
void SampleBehaviour::LogTouches()
{
    const int32_t count = RadirEngine::Input::get_touchCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const RadirEngine::Touch touch = RadirEngine::Input::GetTouch(i);
        const char* what = touch.m_Phase == 0 ? "began"
            : touch.m_Phase == 3              ? "ended"
            : touch.m_Phase == 4              ? "was cancelled"
                                              : nullptr;
        if (what == nullptr)
            continue;
        RadirEngine::ScriptLog::Info(
            RadirEngine::ScriptText::Format("SampleBehaviour: touch {0} {1} at ({2:F0}, {3:F0})",
                RadirEngine::BoxArguments(
                    touch.m_FingerId, managed::String::NewFromUTF8(what), touch.m_Position.x, touch.m_Position.y)));
    }
}

bool SampleWaitRoutine::MoveNext()
{
    // The old step picks the case while m_Step already holds the next one. The first call leaves
    // it at 1, the second at 2, and later calls keep ending in the default.
    switch (m_Step++)
    {
    case 0:
        m_StartTime = RadirEngine::Time::get_time();
        return true;
    case 1:
        RadirEngine::ScriptLog::Info(RadirEngine::ScriptText::Format(
            "SampleBehaviour: coroutine resumed after WaitForSeconds({0}), {1:F2} s later",
            RadirEngine::BoxArguments(kSampleWaitSeconds, RadirEngine::Time::get_time() - m_StartTime)));
        return false;
    default:
        return false;
    }
}

managed::Object* SampleWaitRoutine::get_Current()
{
    // Step 1 holds only between the first and the second MoveNext, which is when the wait is
    // wanted.
    return m_Step == 1 ? RadirEngine::WaitForSeconds::New(kSampleWaitSeconds) : nullptr;
}

void SampleWaitRoutine::Reset()
{
    m_Step = 0;
}

RADIR_MANAGED_CLASS(SampleBehaviour, RadirEngine::MonoBehaviour, "", "SampleBehaviour")
{
    RADIR_FIELD(score);
    RADIR_FIELD(greeting);
    RADIR_FIELD(spawnOffset);
    RADIR_FIELD(weapon);
    RADIR_FIELD(waypoints);
    RADIR_FIELD(m_Updates).Private();
    RADIR_FIELD(m_NextReport).Private();
    RADIR_METHOD(Start);
    RADIR_METHOD(Update);
}

RADIR_MANAGED_CLASS(SampleWaitRoutine, managed::Object, "", "SampleWaitRoutine")
{
    RADIR_FIELD(m_Step).Private();
    RADIR_FIELD(m_StartTime).Private();
    builder.AddInterface<managed::IEnumerator>();
    RADIR_METHOD(MoveNext);
    RADIR_METHOD(get_Current);
    RADIR_METHOD(Reset);
}

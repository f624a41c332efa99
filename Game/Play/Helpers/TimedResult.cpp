/*
 * Keeps two references together with a reading of the unscaled clock, from which the age is worked
 * out on request. New allocates the object and then runs Construct, which takes the reading.
 */
#include "Game/Play/Helpers/TimedResult.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
TimedResult* TimedResult::New(managed::Object* firstValue, managed::Object* secondValue)
{
    auto* made = static_cast<TimedResult*>(managed::Heap::AllocateObject(managed::ClassOf<TimedResult>()));
    if (made == nullptr)
        managed::RaiseOutOfMemory();
    made->Construct(firstValue, secondValue);
    return made;
}

void TimedResult::Construct(managed::Object* firstValue, managed::Object* secondValue)
{
    // Only construction stamps the time: replacing a reference through set_First or set_Second
    // does not make the result young again.
    createdAt = RadirEngine::Time::get_unscaledTime();
    first = firstValue;
    second = secondValue;
}

float TimedResult::get_Age()
{
    // Made at 12.0 and asked at 14.5, it is 2.5 seconds old, even if the game was paused or slowed
    // by the time scale in between.
    return RadirEngine::Time::get_unscaledTime() - createdAt;
}

RADIR_MANAGED_CLASS(TimedResult, managed::Object, kGameNamespace, "TimedResult")
{
    RADIR_FIELD(createdAt).Private();
    RADIR_FIELD(first).Private();
    RADIR_FIELD(second).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(get_First);
    RADIR_METHOD(set_First);
    RADIR_METHOD(get_Second);
    RADIR_METHOD(set_Second);
    RADIR_METHOD(get_Age);
}
} // namespace Game

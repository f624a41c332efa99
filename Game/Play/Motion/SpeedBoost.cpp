/*
 * Turns pickup values into velocity kicks and a timed boost on the run speed controller. Start
 * subscribes OnPickup to the pickup counter. A value of 2 raises BoostStarted and starts a
 * coroutine over SpeedBoostTimer, which calls EndBoost after the wait, and that raises BoostEnded.
 */
#include "Game/Play/Motion/SpeedBoost.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace Game
{
using RadirEngine::Vector2;

void SpeedBoost::Construct()
{
    smallKick = 4.0f;
    boostKick = 3.0f;
    boostDuration = 3.0f;
}

// The last argument of CombinedHandler chooses between adding the handler and removing it; the
// result replaces the stored one.
void SpeedBoost::add_BoostStarted(Handler* handler)
{
    BoostStarted = CombinedHandler(BoostStarted, handler, true);
}
void SpeedBoost::remove_BoostStarted(Handler* handler)
{
    BoostStarted = CombinedHandler(BoostStarted, handler, false);
}
void SpeedBoost::add_BoostEnded(Handler* handler)
{
    BoostEnded = CombinedHandler(BoostEnded, handler, true);
}
void SpeedBoost::remove_BoostEnded(Handler* handler)
{
    BoostEnded = CombinedHandler(BoostEnded, handler, false);
}

void SpeedBoost::Start()
{
    SceneSetup::Require(runSpeed, this, "runSpeed");
    BoostPickupCounter* counter = BoostPickupCounter::get_Instance();
    // The handler is bound by method name, so the string must match the OnPickup registered in the
    // class description below.
    if (SceneSetup::Require(counter, this, "BoostPickupCounter"))
        counter->add_Collected(HandlerOf<BoostPickup::ValueHandler>(this, "OnPickup", 1));
}

void SpeedBoost::OnPickup(int32_t value)
{
    if ((value != 1 && value != 2) || !SceneSetup::IsLive(runSpeed))
        return;
    runSpeed->AddVelocity(Vector2 {value == 1 ? smallKick : boostKick, 0.0f});
    if (value == 1)
        return;
    // The flag and the controller are updated before the event is raised, so listeners already see
    // the boost as running. EndBoost keeps the same order.
    isBoosting = true;
    runSpeed->set_Boosting(true);
    if (BoostStarted != nullptr)
        BoostStarted->Invoke();
    auto* timer = managed::New<SpeedBoostTimer>();
    timer->owner = this;
    // In C++ the timer derives only from managed::Object, so the cast is what presents it as an
    // enumerator; its class description calls DescribeEnumerator.
    StartCoroutine(reinterpret_cast<managed::IEnumerator*>(timer));
}

void SpeedBoost::EndBoost()
{
    if (SceneSetup::IsLive(runSpeed))
        runSpeed->set_Boosting(false);
    isBoosting = false;
    if (BoostEnded != nullptr)
        BoostEnded->Invoke();
}

// The first call moves state from 0 to 1 and returns true, so the coroutine waits on get_Current.
// The second moves it to 2, ends the boost and returns false. Later calls stop at the first check,
// so one timer ends the boost only once.
bool SpeedBoostTimer::MoveNext()
{
    if (owner == nullptr || state > 1)
        return false;
    if (state++ == 0)
        return true;
    owner->EndBoost();
    return false;
}

managed::Object* SpeedBoostTimer::get_Current()
{
    // There is something to wait for only between the first and second MoveNext. The duration is
    // read from the owner here, not when the timer is created.
    if (state != 1)
        return nullptr;
    auto* wait = managed::New<RadirEngine::WaitForSeconds>();
    wait->Construct(owner->boostDuration);
    return wait;
}

void SpeedBoostTimer::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A boost timer cannot be restarted.");
}

RADIR_MANAGED_CLASS(SpeedBoost, RadirEngine::MonoBehaviour, kGameNamespace, "SpeedBoost")
{
    RADIR_FIELD(runSpeed);
    RADIR_FIELD(smallKick);
    RADIR_FIELD(boostKick);
    RADIR_FIELD(boostDuration);
    RADIR_FIELD(isBoosting).Private();
    RADIR_FIELD(BoostStarted).Private();
    RADIR_FIELD(BoostEnded).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(IsBoosting);
    RADIR_METHOD(BoostDuration);
    RADIR_METHOD(add_BoostStarted);
    RADIR_METHOD(remove_BoostStarted);
    RADIR_METHOD(add_BoostEnded);
    RADIR_METHOD(remove_BoostEnded);
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(OnPickup).Private();
    RADIR_METHOD(EndBoost).Private();
}

RADIR_MANAGED_CLASS(SpeedBoostTimer, managed::Object, kGameNamespace, "SpeedBoostTimer")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(state).Private();
}
} // namespace Game

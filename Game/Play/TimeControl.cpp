/*
 * Keeps the wanted time scale apart from the pause flag and writes their combination to the engine
 * through ApplyTimeScale. A ramp is a coroutine object that changes the wanted scale frame by
 * frame, and setting a scale directly stops it. Separately, the fixed-step, frame and late updates
 * keep an accumulator from which the drawing blend factor is computed, and the level timer is a
 * stored start time.
 */
#include "Game/Play/TimeControl.h"

#include "Game/Flow/DescribeEnumerator.h"
#include "Game/Flow/RoutineShortcuts.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/SystemExceptions.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/YieldInstructions.h"

#include <algorithm>

namespace Game
{
namespace
{
using RadirEngine::Time;

managed::String* RampName()
{
    return managed::String::NewFromUTF8(kTimeScaleRampName);
}

enum RampState : int32_t
{
    // Must stay 0: RampRoutine does not set the state and relies on a new managed object's fields
    // being zero.
    kRampRunning = 0,
    kRampDone = 1,
};
} // namespace

void TimeControl::ApplyTimeScale()
{
    Time::set_timeScale(paused ? 0.0f : timeScale);
}

void TimeControl::SetPaused(bool value)
{
    // The wanted scale is left alone, so unpausing returns to it, slow motion included.
    paused = value;
    ApplyTimeScale();
}

void TimeControl::SetTimeScale(float value)
{
    // The ramp is stopped first; left running, it would move the scale away from the new value on
    // the next frame.
    RoutineShortcuts::StopRoutineNamed(this, RampName());
    timeScale = value;
    ApplyTimeScale();
}

void TimeControl::RampTimeScale(float target)
{
    if (target == timeScale)
        return;
    // The routine is started by name, so its target travels as a boxed object.
    RoutineShortcuts::RestartRoutineNamed(this, RampName(), managed::Box(target));
}

managed::IEnumerator* TimeControl::RampRoutine(float target)
{
    auto* ramp = managed::New<TimeScaleRamp>();
    ramp->owner = this;
    ramp->target = target;
    return reinterpret_cast<managed::IEnumerator*>(ramp);
}

void TimeControl::StartLevelTimer()
{
    levelStartTime = Time::get_time();
}

void TimeControl::BackdateLevelTimer()
{
    // LevelTime reads 100 straight after this call.
    levelStartTime = Time::get_time() - kBackdateSeconds;
}

float TimeControl::LevelTime() const
{
    // Built on scaled game time, so it stands still during a pause and runs slower in slow motion.
    return Time::get_time() - levelStartTime;
}

void TimeControl::Awake()
{
    // No constructor gives timeScale a value, so this sets it to 1 and writes that to the engine.
    ResetTimeScale();
}

// The accumulator starts one step behind, and the factor is never clamped: consumers blend with
// it as it is.
void TimeControl::Start()
{
    stepAccumulator = -Time::get_fixedDeltaTime();
}

void TimeControl::FixedUpdate()
{
    stepAccumulator -= Time::get_fixedDeltaTime();
}

void TimeControl::Update()
{
    stepAccumulator += Time::get_deltaTime();
}

void TimeControl::LateUpdate()
{
    // Runs after the frame's fixed steps and Update, so both are counted. With a step of 0.02, one
    // step and a frame of 0.03 leave -0.02 - 0.02 + 0.03 = -0.01, a factor of -0.5.
    interpolationFactor = stepAccumulator / Time::get_fixedDeltaTime();
}

// The ramp moves in real time, so it also runs while the game is slowed or paused; it ends by
// setting the target exactly, as SetTimeScale would (its stop of the ramp is this ending).
bool TimeScaleRamp::MoveNext()
{
    if (state == kRampDone || owner == nullptr)
        return false;
    const float current = owner->timeScale;
    if (current != target)
    {
        const float step = Time::get_unscaledDeltaTime() * TimeControl::kRampRate;
        // From 1 to 0.5 with frames of 0.1 s the step is 0.15: 0.85, 0.7, 0.55, then 0.5, because
        // the clamp stops the overshoot to 0.4. During a pause these values are stored while the
        // engine's scale stays 0.
        owner->timeScale = target > current ? std::min(current + step, target) : std::max(current - step, target);
        owner->ApplyTimeScale();
        if (owner->timeScale != target)
            return true;
    }
    owner->timeScale = target;
    owner->ApplyTimeScale();
    state = kRampDone;
    return false;
}

managed::Object* TimeScaleRamp::get_Current()
{
    // The end of a frame comes even at time scale 0, where a wait in scaled seconds would never
    // finish.
    return state == kRampRunning ? managed::New<RadirEngine::WaitForEndOfFrame>() : nullptr;
}

void TimeScaleRamp::Reset()
{
    managed::Raise(managed::ClassOf<managed::NotSupportedException>(), "A time-scale ramp cannot be restarted.");
}

RADIR_MANAGED_CLASS(TimeControl, LazySingletonBehaviour<TimeControl>, kGameNamespace, "TimeControl")
{
    RADIR_FIELD(timeScale).Private();
    RADIR_FIELD(paused).Private();
    RADIR_FIELD(levelStartTime).Private();
    RADIR_FIELD(stepAccumulator).Private();
    RADIR_FIELD(interpolationFactor).Private();
    RADIR_METHOD(SetPaused);
    RADIR_METHOD(IsPaused);
    RADIR_METHOD(TimeScale);
    RADIR_METHOD(SetTimeScale);
    RADIR_METHOD(ResetTimeScale);
    RADIR_METHOD(RampTimeScale);
    RADIR_METHOD(ApplyTimeScale);
    RADIR_METHOD(StartLevelTimer);
    RADIR_METHOD(BackdateLevelTimer);
    RADIR_METHOD(LevelTime);
    RADIR_METHOD(InterpolationFactor);
    RADIR_METHOD(RampRoutine).Private();
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Start).Private();
    RADIR_METHOD(FixedUpdate).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(LateUpdate).Private();
}

RADIR_MANAGED_CLASS(TimeScaleRamp, managed::Object, kGameNamespace, "TimeScaleRamp")
{
    DescribeEnumerator(builder);
    RADIR_FIELD(owner).Private();
    RADIR_FIELD(target).Private();
    RADIR_FIELD(state).Private();
}
} // namespace Game

#include "Runtime/Mono/EngineClassBindingCalls.h"

#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Curves/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Curves/Gradient.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
std::atomic<CullingGroupRelease> s_CullingGroupRelease {nullptr};

void GradientInit(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        RaiseNullReference("GetRef");
    ScriptingHandleInit<Gradient>(wrapper);
}

void GradientCleanup(ScriptingObjectPtr wrapper)
{
    ScriptingHandleCleanup<Gradient>(wrapper);
}

void GradientEvaluate(ScriptingObjectPtr wrapper, float time, ColorRGBAf* result)
{
    *result = ScriptingHandleToNative<Gradient>(wrapper)->Evaluate(time);
}

// Keys arrive as the script's Keyframe array; non-finite keys are dropped and the rest sorted by
// time, so a curve built from unordered keys still evaluates.
void AnimationCurveInit(ScriptingObjectPtr wrapper, ScriptingArrayPtr keys)
{
    if (wrapper == nullptr)
        RaiseNullReference("GetRef");
    ScriptingHandleInit<AnimationCurve>(wrapper);
    if (keys == nullptr)
        return;
    AnimationCurve& curve = *ScriptingHandleToNative<AnimationCurve>(wrapper);
    const uint32_t count = ScriptingArrayGetLength(keys);
    std::vector<AnimationCurve::KeyframeType> copied(count);
    if (count > 0)
        std::memcpy(copied.data(), ScriptingArrayElementPtr(keys, 0, sizeof(AnimationCurve::KeyframeType)),
            count * sizeof(AnimationCurve::KeyframeType));
    std::erase_if(copied, [](const AnimationCurve::KeyframeType& key)
        { return !std::isfinite(key.time) || !std::isfinite(key.value); });
    std::sort(copied.begin(), copied.end(),
        [](const AnimationCurve::KeyframeType& a, const AnimationCurve::KeyframeType& b) { return a.time < b.time; });
    curve.Assign(copied.data(), copied.data() + copied.size());
}

void AnimationCurveCleanup(ScriptingObjectPtr wrapper)
{
    ScriptingHandleCleanup<AnimationCurve>(wrapper);
}

float AnimationCurveEvaluate(ScriptingObjectPtr wrapper, float time)
{
    return ScriptingHandleToNative<AnimationCurve>(wrapper)->Evaluate(time);
}

void ReleaseCullingGroup(void* group)
{
    if (CullingGroupRelease release = s_CullingGroupRelease.load(std::memory_order_acquire))
        release(group);
}

// Only Dispose clears the handle, so a second Dispose has nothing left to free.
void CullingGroupDispose(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return;
    void** slot = ScriptingHandleSlot(wrapper);
    void* group = *slot;
    *slot = nullptr;
    if (group != nullptr)
        ReleaseCullingGroup(group);
}

// Reached from the finalizer thread: the group belongs to the main thread, so its release is
// queued there instead of running here.
void CullingGroupFinalizerFailure(ScriptingObjectPtr wrapper)
{
    WriteLogEntry("Culling group was not disposed. You have to call Dispose explicitly from the main thread. This "
                  "will likely result in a crash.",
        0, "", 0, kLogModeError, 0);
    if (wrapper == nullptr)
        return;
    void** slot = ScriptingHandleSlot(wrapper);
    void* group = *slot;
    *slot = nullptr;
    if (group == nullptr)
        return;
    if (Thread::CurrentThreadIsMainThread())
        ReleaseCullingGroup(group);
    else
        GetBackgroundJobQueue().ScheduleMainThreadJob(&ReleaseCullingGroup, group);
}

// Gizmos are drawn only in an editor.
void GizmosIgnore()
{
}

// Only the main thread's unhandled exception ends the process; others leave it running.
void UnhandledExceptionHandlerNative()
{
    if (Thread::CurrentThreadIsMainThread())
        std::abort();
}
} // namespace

void SetCullingGroupRelease(CullingGroupRelease release)
{
    s_CullingGroupRelease.store(release, std::memory_order_release);
}

void RegisterEngineClassBindingCalls()
{
    // Grouped by class, classes in case-insensitive order.
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("AnimationCurve::Cleanup", AnimationCurveCleanup),
        RADIR_ENGINE_CALL("AnimationCurve::Evaluate", AnimationCurveEvaluate),
        RADIR_ENGINE_CALL("AnimationCurve::Init", AnimationCurveInit),
        RADIR_ENGINE_CALL("CullingGroup::Dispose", CullingGroupDispose),
        RADIR_ENGINE_CALL("CullingGroup::FinalizerFailure", CullingGroupFinalizerFailure),
        RADIR_ENGINE_CALL("Gizmos::INTERNAL_CALL_DrawLine", GizmosIgnore),
        RADIR_ENGINE_CALL("Gizmos::INTERNAL_CALL_DrawSphere", GizmosIgnore),
        RADIR_ENGINE_CALL("Gizmos::INTERNAL_CALL_DrawWireSphere", GizmosIgnore),
        RADIR_ENGINE_CALL("Gizmos::INTERNAL_set_color", GizmosIgnore),
        RADIR_ENGINE_CALL("Gradient::Cleanup", GradientCleanup),
        RADIR_ENGINE_CALL("Gradient::Init", GradientInit),
        RADIR_ENGINE_CALL("Gradient::INTERNAL_CALL_Evaluate", GradientEvaluate),
        RADIR_ENGINE_CALL("UnhandledExceptionHandler::NativeUnhandledExceptionHandler", UnhandledExceptionHandlerNative),
    };
    ScriptingAddInternalCalls(calls);
}

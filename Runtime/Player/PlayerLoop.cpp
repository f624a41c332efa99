/*
 * Runs one engine frame as a fixed sequence of stages. PlayerLoop turns away nested calls and
 * hands over to RunFrame, which steps through loading, fixed steps, Update, LateUpdate and the
 * rendering preparation, then calls RenderFrame and EndFrame. The answer of presentTimingQuery,
 * taken once near the start, decides whether the image is presented at the end of this frame or
 * held for a later one, and two flags carry that state between frames. Stage costs gather in
 * gFrameTimingStats until a present clears it. Hooks, services and managers are tested for null
 * before use, so a partly equipped player still runs its frames.
 */
#include "Runtime/Player/PlayerLoop.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Jobs/BackgroundJobQueue.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Messaging/SendMessageQueue.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IParticleSystem.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>
#include <thread>

namespace
{
// True for the whole span of one PlayerLoop call. It is a plain bool without a lock, so it catches
// nested calls on the loop's own thread and does not arbitrate between threads.
bool gInPlayerLoop;
// True from the end of RenderDisplays until the image is presented. An applied resolution change
// also clears it, so the held image is dropped.
bool gFrameRenderedNotPresented;
// Set after the first present decision, whether or not that decision presented. An applied
// resolution change clears it, which makes the next frame count as the first again.
bool gPresentedOnce;
int gTargetFrameRate = -1;
// The tick fields add up over all frames up to the next present, while fixedStepCount is
// overwritten by each frame.
FrameTimingStats gFrameTimingStats;

const char* const kRecursionMessage
    = "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. Please "
      "contact Customer Support with a sample project so that we can reproduce the problem and troubleshoot it.";

const PlayerLoopServices& Services()
{
    return GetPlayerLoopServices();
}

// Args is deduced from both the function pointer and the values, so the two must agree exactly: a
// bool slot needs a bool argument, not an int. Only functions returning void fit; queries with a
// result test for null at the call and choose their own fallback.
template<class... Args> void CallHook(void (*hook)(Args...), Args... args)
{
    if (hook != nullptr)
        hook(args...);
}

template<class... Args> void CallService(void (*service)(Args...), Args... args)
{
    if (service != nullptr)
        service(args...);
}

// A missing query counts as a valid device, so a host without device-loss handling still renders.
bool IsDeviceValid()
{
    return Services().isDeviceValid == nullptr || Services().isDeviceValid();
}

// Adds the ticks of a scope to one FrameTimingStats field.
class ScopedFrameTiming
{
public:
    // The start is read when the scope opens and the difference is added when it closes, so the
    // braces around a stage decide what is measured. Two scopes on one field sum up: an Update
    // pass of 300 ticks and a LateUpdate pass of 200 leave behaviourTicks 500 higher.
    explicit ScopedFrameTiming(uint64_t& field)
        : m_Field(field)
        , m_Start(GetMonotonicTicks())
    {
    }
    ~ScopedFrameTiming() { m_Field += GetMonotonicTicks() - m_Start; }
    ScopedFrameTiming(const ScopedFrameTiming&) = delete;
    ScopedFrameTiming& operator=(const ScopedFrameTiming&) = delete;

private:
    // A reference, so the destructor adds to whatever the field holds at that moment, including
    // changes made while the scope was open.
    uint64_t& m_Field;
    uint64_t m_Start;
};

// Cleared on every way out of the frame, exceptions included.
class RecursionGuard
{
public:
    RecursionGuard() { gInPlayerLoop = true; }
    ~RecursionGuard() { gInPlayerLoop = false; }
    RecursionGuard(const RecursionGuard&) = delete;
    RecursionGuard& operator=(const RecursionGuard&) = delete;
};

// Runs the delayed calls selected by the mask and books their time as coroutine time, separate
// from the behaviour pass before them.
void RunDelayedCalls(int mask)
{
    ScopedFrameTiming timing(gFrameTimingStats.coroutineTicks);
    if (DelayedCallManager* delayed = GetDelayedCallManager())
        delayed->Update(mask);
}

void RunBehaviourPass(BaseBehaviourManager* manager)
{
    if (manager != nullptr)
        manager->Update();
}

void ResetDeviceFrameStats()
{
    CallService(Services().resetFrameStats);
}

// Pushed again every frame, so a changed quality level takes effect at the next frame start
// without a notification.
void ApplyAsyncUploadSettings()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    if (quality == nullptr || Services().applyAsyncUploadSettings == nullptr)
        return;
    const QualitySetting& current = quality->GetCurrent();
    Services().applyAsyncUploadSettings(current.asyncUploadTimeSlice, current.asyncUploadBufferSize);
}

void SendMouseEventsToScripts()
{
    const CoreScriptingClasses* classes = GetCoreScriptingClassesPtr();
    if (classes == nullptr || classes->doSendMouseEvents == nullptr)
        return;
    int32_t mouseUsed = 1;
    // The array holds the address of the integer, not its value, so mouseUsed has to stay alive
    // until the invoke returns.
    void* arguments[] = {&mouseUsed};
    ScriptingMethodInvokePlain(classes->doSendMouseEvents, nullptr, arguments);
}

// One simulation step, in an order that scripts can observe: fixed behaviours first, then
// animation, then physics, and last the fixed-rate delayed calls, which therefore run after the
// physics of the same step. With three steps in a frame, PhysicsFirstFixedStep runs once and
// PhysicsFixedUpdate three times.
void RunFixedStep(const PlayerLoopHooks& hooks, bool firstStep)
{
    CallHook(hooks.DirectorFixedStep);
    if (firstStep)
        CallHook(hooks.PhysicsFirstFixedStep);
    if (IAudio* audio = GetIAudio())
        audio->FixedUpdate();
    {
        ScopedFrameTiming timing(gFrameTimingStats.fixedBehaviourTicks);
        RunBehaviourPass(GetFixedBehaviourManager());
        CallHook(hooks.DirectorAfterFixedBehaviours);
    }
    {
        ScopedFrameTiming timing(gFrameTimingStats.animationTicks);
        CallHook(hooks.AnimationUpdate);
    }
    CallHook(hooks.FixedStepAfterAnimation);
    {
        ScopedFrameTiming timing(gFrameTimingStats.physicsTicks);
        CallHook(hooks.PhysicsFixedUpdate);
        CallHook(hooks.Physics2DFixedUpdate);
    }
    CallHook(hooks.DirectorAfterPhysics);
    RunDelayedCalls(kRunFixedFrameRate);
}

// Every fixed step the time manager grants; when not playing the steps are only counted.
int RunFixedStepLoop(const PlayerLoopHooks& hooks, bool playing)
{
    TimeManager* time = GetTimeManagerPtr();
    if (time == nullptr)
        return 0;
    int steps = 0;
    // NextFixedStep is asked until it refuses, also outside play mode, so the time manager's fixed
    // clock keeps up with the frame and no backlog waits for the moment play starts.
    while (time->NextFixedStep())
    {
        if (playing)
            RunFixedStep(hooks, steps == 0);
        ++steps;
    }
    return steps;
}

void RunNetworkUpdate()
{
    // The network manager is updated before the master server interface; a slot without a manager
    // is passed over.
    for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (GameManager* manager = GetGameManagerPtr(slot))
            manager->NetworkUpdate();
    }
}

// Draws the frame and, outside batch mode, closes and perhaps presents it. Batch mode draws
// through its own service and skips both endFrame and the present decision, but still runs the
// end-of-frame calls.
void RenderFrame(bool batchMode, int deviceAnswer)
{
    ScopedFrameTiming timing(gFrameTimingStats.renderTicks);
    // The cameras read particles that the update jobs may still be writing.
    if (IParticleSystem* particles = GetIParticleSystem())
        particles->SyncJobs();
    if (batchMode)
        CallService(Services().renderCamerasBatchMode);
    else
        RenderDisplays(false);
    // Has to stay before endFrame and the present: end-of-frame calls run once the cameras have
    // drawn but before the image is handed over.
    PlayerEndOfFrame();
    if (!batchMode)
    {
        CallService(Services().endFrame);
        PresentAfterFrame(deviceAnswer);
    }
}

void EndFrame()
{
    CallService(Services().clearIntermediateRenderers);
    if (Services().applyPendingResolutionChange != nullptr && Services().applyPendingResolutionChange())
    {
        // The held image belongs to the old resolution. Clearing both flags keeps the next frame
        // from presenting it and lets that frame present at its own end if the device answers 0.
        gFrameRenderedNotPresented = false;
        gPresentedOnce = false;
    }
    // Cleared only here, after every script stage and the rendering, so input state that lasts one
    // frame is visible to the whole frame.
    if (InputManager* input = GetInputManagerPtr())
        input->ClearFrameState();
    GetGUIEventManager().Clear();
    CallService(Services().applyPendingShaderChanges);
    GetMemoryManager().PerFrameUpkeep(false);
    CallService(Services().deliverOneQueuedServiceCallback);
    if (Services().advanceFrameCounter != nullptr)
    {
        // The counter moves at the very end, so all stages of a frame see the same number. The
        // vertex buffers receive the new number, ready for the next frame.
        const int frame = Services().advanceFrameCounter();
        CallService(Services().setDynamicVertexBufferFrame, frame);
    }
}

void RunFrame(bool batchMode, bool rendering, PlayerLoopWorker* worker)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    const PlayerLoopServices& services = Services();

    // Comes first, because the fixed-step loop and the time scale test below read the time
    // manager.
    UpdateFrameTiming();
    ApplyAsyncUploadSettings();
    CallHook(hooks.FrameStartA);
    CallHook(hooks.FrameStartB);
    CallHook(hooks.AfterRecursionGuard);

    // Asked once and kept, so the decisions at the start and the end of the frame rest on the same
    // answer. Without a query the answer is 1, which presents at the frame's end.
    const int deviceAnswer = services.presentTimingQuery != nullptr ? services.presentTimingQuery() : 1;
    CallHook(hooks.AfterDeviceQueryA);
    CallHook(hooks.AfterDeviceQueryB);
    GetBackgroundJobQueue().ExecuteMainThreadJobs();
    if (!batchMode)
        UpdateMouseInsideScreen();
    const bool playing = IsPlayModeActive();
    if (deviceAnswer == 0)
    {
        // With answer 0 the image drawn by an earlier frame goes out now, before this frame draws
        // over it. Batch mode never presents.
        if (!batchMode && gFrameRenderedNotPresented)
            PresentFrame();
        ResetDeviceFrameStats();
    }

    CallService(services.updateStreamingBundles);
    CallService(services.integrateLoadingOperations);
    if (rendering)
        CallService(services.notifyVisibilityChanges);
    CallService(services.releaseUnusedRenderTextures, 15);
    CallHook(hooks.TextCacheAging);
    CallHook(hooks.CanvasFitToScreen);
    InputManager* input = GetInputManagerPtr();
    if (playing && input != nullptr)
        input->UpdateJoystickAxes();
    RunDelayedCalls(kRunStartupFrame);
    const TimeManager* time = GetTimeManagerPtr();
    // The absolute value makes the test work for either sign: a scale of 0 calls the hook, while
    // 0.01 or -0.01 does not.
    if (time != nullptr && std::fabs(time->GetTimeScale()) <= 0.000001f)
        CallHook(hooks.PhysicsTimeStopped);
    CallService(services.deliverHostEvents);
    CallService(services.runMainThreadCallQueue);

    CallHook(hooks.DirectorBeforeFixedLoop);
    // Assigned rather than added, so the record shows the steps of the latest frame. Outside play
    // mode it still counts the granted steps, though none of them was simulated.
    gFrameTimingStats.fixedStepCount = RunFixedStepLoop(hooks, playing);
    if (playing)
    {
        CallHook(hooks.PhysicsInterpolation);
        CallHook(hooks.Physics2DInterpolation);
    }
    CallHook(hooks.GUIInputEvents);
    const BuildSettings* build = GetBuildSettingsPtr();
    if (playing && build != nullptr && build->usesOnMouseEvents)
        SendMouseEventsToScripts();

    CallHook(hooks.BeforeUpdate);
    CallHook(hooks.WindUpdate);
    {
        ScopedFrameTiming timing(gFrameTimingStats.behaviourTicks);
        RunBehaviourPass(GetBehaviourManager());
        CallHook(hooks.DirectorAfterUpdate);
    }
    RunDelayedCalls(kRunDynamicFrameRate);
    CallHook(hooks.AfterUpdateCoroutines);
    if (playing)
    {
        {
            // The animation hook runs here once per frame in addition to its run in each fixed
            // step, and both add to animationTicks.
            ScopedFrameTiming timing(gFrameTimingStats.animationTicks);
            CallHook(hooks.DirectorAfterUpdateCoroutines);
            CallHook(hooks.AnimationUpdate);
            CallHook(hooks.DirectorAfterAnimation);
        }
        RunNetworkUpdate();
        CallHook(hooks.AfterNetworking);
    }
    CallHook(hooks.ParticlesUpdate);
    {
        ScopedFrameTiming timing(gFrameTimingStats.behaviourTicks);
        RunBehaviourPass(GetLateBehaviourManager());
        CallHook(hooks.AfterLateBehaviours);
        CallHook(hooks.AfterLateBehaviours2);
        CallHook(hooks.DirectorAfterLateUpdate);
    }
    // The second run with this mask in a frame: the first follows Update, this one follows
    // LateUpdate.
    RunDelayedCalls(kRunDynamicFrameRate);
    CallHook(hooks.CanvasFitToScreen);
    CallHook(hooks.CanvasTransformChanges);
    CallHook(hooks.CanvasWillRender);

    IAudio* audio = GetIAudio();
    if (audio != nullptr)
        audio->Update();
    CallHook(hooks.AfterAudio);
    // Sampled once, so the physics, skinning and director steps that prepare rendering agree with
    // each other even if the device state changes between them.
    const bool renderingToValidDevice = rendering && IsDeviceValid();
    if (renderingToValidDevice)
        CallHook(hooks.PhysicsBeforeRendering);
    CallHook(hooks.ParticlesComplete);
    CallService(services.updateProceduralMaterials);
    if (IAnimation* animation = GetIAnimation())
        animation->Update();
    CallService(services.updatePendingRenderers);
    CallHook(hooks.GlobalIlluminationUpdate);
    if (worker != nullptr)
        worker->Step();
    {
        ScopedFrameTiming timing(gFrameTimingStats.skinningTicks);
        if (renderingToValidDevice)
            CallService(services.updateSkinnedMeshes);
    }
    DeliverQueuedSendMessages(GetSendMessageQueue());
    RunBehaviourPass(GetUpdateManager());
    if (worker != nullptr)
        worker->Step();
    if (renderingToValidDevice)
    {
        if (audio != nullptr)
            audio->NotifyHook5();
        CallHook(hooks.DirectorBeforeRendering);
    }
    CallHook(hooks.CanvasBeforeJobs);
    ExecuteOneMainThreadJob();
    CallHook(hooks.CanvasAfterJobs);

    if (rendering)
        RenderFrame(batchMode, deviceAnswer);
    else
        CallService(services.updateWithoutRendering);
    EndFrame();
    // Answer 0 has already reset the statistics at the frame start, after presenting the held
    // image. Answer 1 resets them here, after its present; any other answer resets neither time.
    if (deviceAnswer == 1)
        ResetDeviceFrameStats();
}
} // namespace

void PlayerLoop(bool batchMode, bool rendering, PlayerLoopWorker* worker)
{
    // The guard comes before frame timing: a nested call must leave the clocks alone too.
    if (gInPlayerLoop)
    {
        RADIR_LOG_ERROR(kRecursionMessage);
        return;
    }
    // Constructed only after the test above. A guard built before it would clear the flag when the
    // nested call returns, and a second nested call would then get through.
    RecursionGuard guard;
    RunFrame(batchMode, rendering, worker);
}

void UpdateFrameTiming()
{
    if (TimeManager* time = GetTimeManagerPtr())
        time->Update();
}

void RenderDisplays(bool presentImmediately)
{
    const PlayerLoopServices& services = Services();
    // One recovery per frame: a device that answers success yet stays invalid would otherwise hold
    // the frame for good. It is skipped like a failed recovery, and the next frame asks again.
    if (!IsDeviceValid())
    {
        const bool recovered = services.recoverDevice != nullptr && services.recoverDevice();
        if (!recovered || !IsDeviceValid())
        {
            RADIR_LOG("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    CallService(services.renderOffscreenCameras);
    CallService(services.setBackBufferActive);
    // A device frame that is already open is continued instead of begun twice. Without the query,
    // beginFrame is called each time.
    if (services.isInsideFrame == nullptr || !services.isInsideFrame())
        CallService(services.beginFrame);

    // Only the main display renders on this platform.
    const int displayCount = services.displayCount != nullptr ? services.displayCount() : 1;
    // A count of 3 still draws display 0 alone, and a count of 0 draws none, yet the steps after
    // the loop run in both cases.
    for (int display = 0; display < displayCount && display < 1; ++display)
    {
        CallService(services.selectScreenDisplay, display);
        CallService(services.selectDeviceDisplay, display);
        CallService(services.renderDisplayCameras, display);
        CallHook(GetPlayerLoopHooks().CanvasRenderDisplay, display);
        RenderGUIForDisplay(display);
    }
    CallService(services.afterRendering);
    CallService(services.setBackBufferActive);
    gFrameRenderedNotPresented = true;
    // This path closes the device frame itself, so a caller passing true must not end or present
    // it again. It calls the present service directly, so the notification hook is not told and
    // the timing record is not restarted.
    if (presentImmediately)
    {
        CallService(services.endFrame);
        CallService(services.setInvertProjection, false);
        CallService(services.present);
        gFrameRenderedNotPresented = false;
    }
    CallService(services.selectScreenDisplay, 0);
}

void PlayerEndOfFrame()
{
    // Called directly rather than through RunDelayedCalls, so inside a frame this time counts as
    // render time and not as coroutine time.
    if (DelayedCallManager* delayed = GetDelayedCallManager())
        delayed->Update(kEndOfFrame);
    CallHook(GetPlayerLoopHooks().EndOfFrame);
}

void PresentFrame()
{
    // Fetched once, so the call with 1 and the call with 0 reach the same function even if the
    // hook is replaced during the present.
    const PresentNotificationHook notify = GetPresentNotificationHook();
    if (notify != nullptr)
        notify(1);
    CallService(Services().setInvertProjection, false);
    CallService(Services().present);
    gFrameRenderedNotPresented = false;
    if (notify != nullptr)
        notify(0);
    gFrameTimingStats = {};
}

void PresentAfterFrame(int deviceAnswer)
{
    // With a steady answer of 0, frame 1 presents at its end, frame 2 draws and holds its image,
    // and frame 3 presents that image at its start before drawing its own.
    if (deviceAnswer == 1 || (deviceAnswer == 0 && !gPresentedOnce))
        PresentFrame();
    gPresentedOnce = true;
}

// Tells the screen layer whether the mouse lies in the window. Without an input manager nothing is
// reported and the last state stands.
void UpdateMouseInsideScreen()
{
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr || Services().setCursorInsideWindow == nullptr)
        return;
    const float width = Services().screenWidth != nullptr ? Services().screenWidth() : 0.0f;
    const float height = Services().screenHeight != nullptr ? Services().screenHeight() : 0.0f;
    const Vector2f& mouse = input->GetMousePosition();
    // Both edges are inclusive: with a width of 800, x = 800 is inside and 800.5 is outside. A
    // missing size query gives 0, which leaves only coordinate 0 inside on that axis.
    Services().setCursorInsideWindow(mouse.x >= 0.0f && mouse.y >= 0.0f && mouse.x <= width && mouse.y <= height);
}

void RenderGUIForDisplay(int displayIndex)
{
    const PlayerLoopServices& services = Services();
    // The GUI is drawn with sRGB writing off. The earlier state is saved here and put back
    // afterwards, so later drawing is unaffected; without a getter it is restored to off.
    const bool sRGBWrite = services.getSRGBWrite != nullptr && services.getSRGBWrite();
    CallService(services.setSRGBWrite, false);
    CallHook(GetPlayerLoopHooks().GUIRenderDisplay, displayIndex);
    CallService(services.setSRGBWrite, sRGBWrite);
}

int GetTargetFrameRate()
{
    return gTargetFrameRate;
}

void SetTargetFrameRate(int rate)
{
    // Stored before the notification, so a host that calls GetTargetFrameRate from its callback
    // reads the new rate.
    gTargetFrameRate = rate;
    CallService(Services().targetFrameRateChanged);
}

const FrameTimingStats& GetFrameTimingStats()
{
    return gFrameTimingStats;
}

void WaitStepWhileLoading()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

#pragma once

#include <cstddef>

using PlayerLoopHook = void (*)();
using PlayerLoopDisplayHook = void (*)(int displayIndex);

// The per-frame work of the optional modules. A module stores its functions here at start-up;
// the player loop calls each filled slot at its fixed point and skips the empty ones, so the
// loop never names a module. Slots are numbered by declaration order; the comment says where
// the loop calls each.
//
// Threads: written on the main thread before the first frame, read by the player loop. No lock.
struct PlayerLoopHooks
{
    PlayerLoopHook BeforeUpdate; // 0: before the Update pass
    PlayerLoopHook AfterUpdateCoroutines; // 1: after Update's delayed calls
    PlayerLoopHook PhysicsFixedUpdate; // 2: each fixed step
    PlayerLoopHook PhysicsInterpolation; // 3: after the fixed loop, when playing
    PlayerLoopHook PhysicsTimeStopped; // 4: frame start, time scale at most 1e-6
    PlayerLoopHook PhysicsBeforeRendering; // 5: before rendering, device valid
    PlayerLoopHook PhysicsFirstFixedStep; // 6: first fixed step of a frame
    PlayerLoopHook Physics2DInterpolation; // 7: after the fixed loop, when playing
    PlayerLoopHook Physics2DFixedUpdate; // 8: each fixed step
    PlayerLoopHook AnimationSpare; // 9: never called
    PlayerLoopHook AnimationUpdate; // 10: each fixed step, and after Update when playing
    PlayerLoopHook CanvasBeforeJobs; // 11: before the job-queue step
    PlayerLoopHook CanvasAfterJobs; // 12: after the job-queue step
    PlayerLoopDisplayHook CanvasRenderDisplay; // 13: per display, after its cameras
    PlayerLoopHook CanvasFitToScreen; // 14: frame start, and after LateUpdate
    PlayerLoopHook CanvasTransformChanges; // 15: after LateUpdate
    PlayerLoopHook CanvasWillRender; // 16: after LateUpdate
    PlayerLoopHook FrameStartB; // 17: frame start
    PlayerLoopHook FrameStartA; // 18: frame start
    PlayerLoopHook TextCacheAging; // 19: frame start
    PlayerLoopHook ParticlesUpdate; // 20: before LateUpdate
    PlayerLoopHook ParticlesComplete; // 21: after audio
    PlayerLoopHook AfterAudio; // 22: after the audio update
    PlayerLoopHook DirectorAfterUpdate; // 23: after the Update pass
    PlayerLoopHook DirectorAfterLateUpdate; // 24: after LateUpdate
    PlayerLoopHook DirectorAfterFixedBehaviours; // 25: each fixed step
    PlayerLoopHook DirectorAfterUpdateCoroutines; // 26: after Update, when playing
    PlayerLoopHook DirectorAfterAnimation; // 27: after Update, when playing
    PlayerLoopHook DirectorAfterPhysics; // 28: each fixed step
    PlayerLoopHook DirectorBeforeRendering; // 29: before rendering, device valid
    PlayerLoopHook DirectorBeforeFixedLoop; // 30: before the fixed loop
    PlayerLoopHook DirectorFixedStep; // 31: each fixed step, first
    PlayerLoopHook WindUpdate; // 32: before Update
    PlayerLoopHook GlobalIlluminationUpdate; // 33: after animation and renderers
    PlayerLoopHook AfterDeviceQueryA; // 34: frame start
    PlayerLoopHook AfterDeviceQueryB; // 35: frame start
    PlayerLoopHook AfterNetworking; // 36: after legacy networking, when playing
    PlayerLoopHook FixedStepAfterAnimation; // 37: each fixed step
    PlayerLoopHook AfterLateBehaviours; // 38: after the LateUpdate pass
    PlayerLoopHook AfterRecursionGuard; // 39: frame start
    PlayerLoopHook AfterLateBehaviours2; // 40: after the LateUpdate pass
    PlayerLoopHook EndOfFrame; // 41: end of frame, after end-of-frame coroutines
    PlayerLoopDisplayHook GUIRenderDisplay; // 42: per display, GUI pass
    PlayerLoopHook GUIInputEvents; // 43: after the fixed loop

    static constexpr int kHookCount = 44;
};
static_assert(sizeof(PlayerLoopHooks) == PlayerLoopHooks::kHookCount * sizeof(void*));
static_assert(offsetof(PlayerLoopHooks, GUIRenderDisplay) == 42 * sizeof(void*));

// The one record, zero at process start.
PlayerLoopHooks& GetPlayerLoopHooks();

// Told 1 before and 0 after each present; a slot of its own, which nothing fills in this engine.
using PresentNotificationHook = void (*)(int beforePresent);
PresentNotificationHook GetPresentNotificationHook();
void SetPresentNotificationHook(PresentNotificationHook hook);

/*
 * Runs real player-loop frames on a fake clock and checks which stages ran, in what order and how
 * often. Hooks, services, modules, behaviours and the delayed-call manager are replaced by
 * recorders that append a label to one global trace, which the tests then compare or count. The
 * fixture resets hooks, services and clock and passes two warm-up frames before each test. A test
 * then installs the recorders it needs, moves the clock and calls PlayerLoop. Other tests cover
 * recursion, exceptions, late presenting, a lost device and the frame statistics.
 */
#include "Runtime/Player/PlayerLoop.h"

#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IParticleSystem.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Trace and switches are globals because the hooks and services are filled with lambdas that
// capture nothing, so they have no other way to reach a test's state.
std::vector<std::string> gTrace;
double gNow;
// What the recorded presentTimingQuery answers. With 0 a frame's present may be put off to the
// start of the next frame; SetUp puts back 1.
int gDeviceAnswer = 1;
bool gDeviceValid = true;
// Not reset by SetUp, so a test that sets it must clear it again.
bool gApplyResolution;
// Runs on from test to test, so expectations use its current value and not a fixed number.
int gFrameCounter;

void Note(std::string entry)
{
    gTrace.push_back(std::move(entry));
}

double FakeClock()
{
    return gNow;
}

struct HookSlot
{
    // A pointer to member lets one row serve both to fill the slot and to measure its offset.
    PlayerLoopHook PlayerLoopHooks::*member;
    const char* name;
    int number;
};

// The argument-free slots with the numbers the modules are built against.
constexpr HookSlot kHookSlots[] = {
    {&PlayerLoopHooks::BeforeUpdate, "BeforeUpdate", 0},
    {&PlayerLoopHooks::AfterUpdateCoroutines, "AfterUpdateCoroutines", 1},
    {&PlayerLoopHooks::PhysicsFixedUpdate, "PhysicsFixedUpdate", 2},
    {&PlayerLoopHooks::PhysicsInterpolation, "PhysicsInterpolation", 3},
    {&PlayerLoopHooks::PhysicsTimeStopped, "PhysicsTimeStopped", 4},
    {&PlayerLoopHooks::PhysicsBeforeRendering, "PhysicsBeforeRendering", 5},
    {&PlayerLoopHooks::PhysicsFirstFixedStep, "PhysicsFirstFixedStep", 6},
    {&PlayerLoopHooks::Physics2DInterpolation, "Physics2DInterpolation", 7},
    {&PlayerLoopHooks::Physics2DFixedUpdate, "Physics2DFixedUpdate", 8},
    {&PlayerLoopHooks::AnimationSpare, "AnimationSpare", 9},
    {&PlayerLoopHooks::AnimationUpdate, "AnimationUpdate", 10},
    {&PlayerLoopHooks::CanvasBeforeJobs, "CanvasBeforeJobs", 11},
    {&PlayerLoopHooks::CanvasAfterJobs, "CanvasAfterJobs", 12},
    {&PlayerLoopHooks::CanvasFitToScreen, "CanvasFitToScreen", 14},
    {&PlayerLoopHooks::CanvasTransformChanges, "CanvasTransformChanges", 15},
    {&PlayerLoopHooks::CanvasWillRender, "CanvasWillRender", 16},
    {&PlayerLoopHooks::FrameStartB, "FrameStartB", 17},
    {&PlayerLoopHooks::FrameStartA, "FrameStartA", 18},
    {&PlayerLoopHooks::TextCacheAging, "TextCacheAging", 19},
    {&PlayerLoopHooks::ParticlesUpdate, "ParticlesUpdate", 20},
    {&PlayerLoopHooks::ParticlesComplete, "ParticlesComplete", 21},
    {&PlayerLoopHooks::AfterAudio, "AfterAudio", 22},
    {&PlayerLoopHooks::DirectorAfterUpdate, "DirectorAfterUpdate", 23},
    {&PlayerLoopHooks::DirectorAfterLateUpdate, "DirectorAfterLateUpdate", 24},
    {&PlayerLoopHooks::DirectorAfterFixedBehaviours, "DirectorAfterFixedBehaviours", 25},
    {&PlayerLoopHooks::DirectorAfterUpdateCoroutines, "DirectorAfterUpdateCoroutines", 26},
    {&PlayerLoopHooks::DirectorAfterAnimation, "DirectorAfterAnimation", 27},
    {&PlayerLoopHooks::DirectorAfterPhysics, "DirectorAfterPhysics", 28},
    {&PlayerLoopHooks::DirectorBeforeRendering, "DirectorBeforeRendering", 29},
    {&PlayerLoopHooks::DirectorBeforeFixedLoop, "DirectorBeforeFixedLoop", 30},
    {&PlayerLoopHooks::DirectorFixedStep, "DirectorFixedStep", 31},
    {&PlayerLoopHooks::WindUpdate, "WindUpdate", 32},
    {&PlayerLoopHooks::GlobalIlluminationUpdate, "GlobalIlluminationUpdate", 33},
    {&PlayerLoopHooks::AfterDeviceQueryA, "AfterDeviceQueryA", 34},
    {&PlayerLoopHooks::AfterDeviceQueryB, "AfterDeviceQueryB", 35},
    {&PlayerLoopHooks::AfterNetworking, "AfterNetworking", 36},
    {&PlayerLoopHooks::FixedStepAfterAnimation, "FixedStepAfterAnimation", 37},
    {&PlayerLoopHooks::AfterLateBehaviours, "AfterLateBehaviours", 38},
    {&PlayerLoopHooks::AfterRecursionGuard, "AfterRecursionGuard", 39},
    {&PlayerLoopHooks::AfterLateBehaviours2, "AfterLateBehaviours2", 40},
    {&PlayerLoopHooks::EndOfFrame, "EndOfFrame", 41},
    {&PlayerLoopHooks::GUIInputEvents, "GUIInputEvents", 43},
};

// A slot without arguments can't say which one was called, so each row of the table gets its own
// instance with the row index built in.
template<size_t I> void RecordHook()
{
    Note(kHookSlots[I].name);
}

template<size_t... I> void FillHooks(PlayerLoopHooks& hooks, std::index_sequence<I...>)
{
    ((hooks.*(kHookSlots[I].member) = &RecordHook<I>), ...);
    // These two slots take a display number and so don't fit the table's member type; their
    // numbers, 13 and 42, are the gaps in it.
    hooks.CanvasRenderDisplay = [](int display) { Note("CanvasRenderDisplay:" + std::to_string(display)); };
    hooks.GUIRenderDisplay = [](int display) { Note("GUIRenderDisplay:" + std::to_string(display)); };
}

PlayerLoopServices RecordingServices()
{
    PlayerLoopServices s;
    s.displayCount = [] { return 3; }; // only the main display renders
    s.applyAsyncUploadSettings = [](int slice, int size)
    { Note("applyAsyncUploadSettings:" + std::to_string(slice) + ":" + std::to_string(size)); };
    s.presentTimingQuery = []
    {
        Note("presentTimingQuery");
        // Read at call time, so a test can change the answer between frames without installing the
        // services again.
        return gDeviceAnswer;
    };
    s.resetFrameStats = [] { Note("resetFrameStats"); };
    s.isDeviceValid = [] { return gDeviceValid; };
    s.recoverDevice = []
    {
        Note("recoverDevice");
        // A failed recovery: with gDeviceValid false the frame is skipped. The test of successful
        // recoveries replaces this entry.
        return false;
    };
    s.isInsideFrame = [] { return false; };
    s.beginFrame = [] { Note("beginFrame"); };
    s.endFrame = [] { Note("endFrame"); };
    s.afterRendering = [] { Note("afterRendering"); };
    s.present = [] { Note("present"); };
    s.setInvertProjection = [](bool on) { Note("setInvertProjection:" + std::to_string(on)); };
    // Answers true so that the trace shows the state being restored: writing is switched off
    // before GUIRenderDisplay and on again after it.
    s.getSRGBWrite = [] { return true; };
    s.setSRGBWrite = [](bool on) { Note("setSRGBWrite:" + std::to_string(on)); };
    s.selectDeviceDisplay = [](int display) { Note("selectDeviceDisplay:" + std::to_string(display)); };
    s.setDynamicVertexBufferFrame = [](int frame) { Note("setDynamicVertexBufferFrame:" + std::to_string(frame)); };
    // The 100 by 50 screen is what the mouse positions in the edge test are measured against.
    s.screenWidth = [] { return 100.0f; };
    s.screenHeight = [] { return 50.0f; };
    s.setCursorInsideWindow = [](bool inside) { Note("setCursorInsideWindow:" + std::to_string(inside)); };
    s.applyPendingResolutionChange = []
    {
        Note("applyPendingResolutionChange");
        // True reports a changed resolution, which the late-present test uses to clear the present
        // flags left by earlier frames.
        return gApplyResolution;
    };
    s.selectScreenDisplay = [](int display) { Note("selectScreenDisplay:" + std::to_string(display)); };
    s.setBackBufferActive = [] { Note("setBackBufferActive"); };
    s.releaseUnusedRenderTextures = [](int frames) { Note("releaseUnusedRenderTextures:" + std::to_string(frames)); };
    s.notifyVisibilityChanges = [] { Note("notifyVisibilityChanges"); };
    s.renderOffscreenCameras = [] { Note("renderOffscreenCameras"); };
    s.renderDisplayCameras = [](int display) { Note("renderDisplayCameras:" + std::to_string(display)); };
    s.renderCamerasBatchMode = [] { Note("renderCamerasBatchMode"); };
    s.updateWithoutRendering = [] { Note("updateWithoutRendering"); };
    s.clearIntermediateRenderers = [] { Note("clearIntermediateRenderers"); };
    s.updatePendingRenderers = [] { Note("updatePendingRenderers"); };
    s.updateSkinnedMeshes = [] { Note("updateSkinnedMeshes"); };
    s.advanceFrameCounter = []
    {
        Note("advanceFrameCounter");
        // Returns the number after counting up, and the frame hands that same number to
        // setDynamicVertexBufferFrame.
        return ++gFrameCounter;
    };
    s.updateStreamingBundles = [] { Note("updateStreamingBundles"); };
    s.integrateLoadingOperations = [] { Note("integrateLoadingOperations"); };
    s.applyPendingShaderChanges = [] { Note("applyPendingShaderChanges"); };
    s.updateProceduralMaterials = [] { Note("updateProceduralMaterials"); };
    s.runMainThreadCallQueue = [] { Note("runMainThreadCallQueue"); };
    s.deliverHostEvents = [] { Note("deliverHostEvents"); };
    s.deliverOneQueuedServiceCallback = [] { Note("deliverOneQueuedServiceCallback"); };
    return s;
}

class RecordingAudio : public IAudio
{
public:
    // The full-frame trace lists no such entry, so an unexpected pause call in that frame would
    // fail the comparison.
    void SetPausedByPlayer(bool paused) override { Note("audio.SetPausedByPlayer:" + std::to_string(paused)); }
    void FixedUpdate() override { Note("audio.FixedUpdate"); }
    void Update() override { Note("audio.Update"); }
    void NotifyHook5() override { Note("audio.NotifyHook5"); }
    void NotifyHook4() override { Note("audio.NotifyHook4"); }
};

class RecordingAnimation : public IAnimation
{
public:
    void Update() override { Note("animation.Update"); }
};

class RecordingParticles : public IParticleSystem
{
public:
    void SyncJobs() override { Note("particles.SyncJobs"); }
};

class RecordingWorker : public PlayerLoopWorker
{
public:
    void Step() override { Note("worker"); }
};

// Stands in for a script: each pass it is called in leaves its label.
class RecordingBehaviour : public Behaviour
{
public:
    // The label tells several behaviours apart in the one trace, since they all write the same
    // three method names after it.
    explicit RecordingBehaviour(const char* label)
        : Behaviour(kMemBaseObject, kCreateObjectDefault)
        , m_Label(label)
    {
    }
    void FixedUpdate() override { Note(m_Label + ".FixedUpdate"); }
    void Update() override { Note(m_Label + ".Update"); }
    void LateUpdate() override { Note(m_Label + ".LateUpdate"); }
    // Left empty so that a behaviour doesn't enter a manager by itself; the tests add its node to
    // the manager they want to watch.
    void AddToManager() override { }
    void RemoveFromManager() override { }

    BehaviourListNode node {this};

private:
    std::string m_Label;
};

class RecordingDelayedCalls : public DelayedCallManager
{
public:
    RecordingDelayedCalls()
        : DelayedCallManager(kMemBaseObject, kCreateObjectDefault)
    {
    }
    // Records the mask and runs no calls. The mask tells the passes apart: 4 before the fixed
    // loop, 1 in a fixed step, 2 after Update and again after LateUpdate, and 32 at the end of the
    // frame.
    void Update(int mask) override { Note("delayed:" + std::to_string(mask)); }
};

// A player with time, input and quality managers in their slots, a recording delayed-call
// manager and recorders in the hook slots and services as each test asks.
class PlayerLoopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        gTrace.clear();
        gDeviceAnswer = 1;
        gDeviceValid = true;
        gNow = 100.0;
        // The fake clock goes in before the reset and before the first frame, so the frames step
        // by what the tests add to gNow and not by real time.
        time->SetMonotonicClock(&FakeClock);
        time->ResetTime(true);
        SetGameManager(kTimeManagerSlot, time);
        SetGameManager(kInputManagerSlot, input);
        SetGameManager(kQualitySettingsSlot, quality.object);
        SetGameManager(kDelayedCallManagerSlot, &delayed);
        // Another owner may already have created the managers. The flag makes TearDown destroy
        // them only if they were made here.
        if (GetBehaviourManager() == nullptr)
        {
            CreateBehaviourManagers();
            m_CreatedBehaviourManagers = true;
        }
        // Emptied before the warm-up frames, which would otherwise call whatever hooks and
        // services were installed earlier.
        GetPlayerLoopHooks() = {};
        SetPlayerLoopServices({});
        // The two frames after a reset hold the clock and then take one step; pass them.
        PlayerLoop(false, false, nullptr);
        Advance(0.02);
        PlayerLoop(false, false, nullptr);
        // The delayed-call recorder is already in its slot and wrote during the warm-up frames, so
        // the trace is cleared once more.
        gTrace.clear();
    }

    void TearDown() override
    {
        GetPlayerLoopHooks() = {};
        SetPlayerLoopServices({});
        SetPresentNotificationHook(nullptr);
        // The recorders are locals of the test body and are gone by the time this runs, so the
        // module pointers must be dropped before another frame can call through them.
        SetIAudio(nullptr);
        SetIAnimation(nullptr);
        SetIParticleSystem(nullptr);
        SetGameManager(kDelayedCallManagerSlot, nullptr);
        SetGameManager(kTimeManagerSlot, nullptr);
        SetGameManager(kInputManagerSlot, nullptr);
        if (m_CreatedBehaviourManagers)
            DestroyBehaviourManagers();
    }

    // Moves the clock so that exactly `steps` fixed steps of 0.02 s fall due.
    static void Advance(double seconds) { gNow += seconds; }
    // The extra 0.005 s keeps the sum off a step boundary, where rounding could lose a step. For 3
    // steps the clock moves 0.065 s, past the third step at 0.06 and short of a fourth at 0.08.
    static void AdvanceFixedSteps(int steps) { Advance(0.02 * steps + 0.005); }

    // Compares whole entries, so counting "present" doesn't pick up "presentTimingQuery" or
    // "presentNotification:1".
    static int Count(const std::string& entry) { return int(std::count(gTrace.begin(), gTrace.end(), entry)); }

    TimeManager timeManager {kMemBaseObject, kCreateObjectDefault};
    TimeManager* time = &timeManager;
    InputManager inputManager {kMemBaseObject, kCreateObjectDefault};
    InputManager* input = &inputManager;
    ScopedManager<QualitySettings> quality;
    RecordingDelayedCalls delayed;

private:
    bool m_CreatedBehaviourManagers = false;
};

TEST_F(PlayerLoopTest, AFrameRunsEveryStageAndHookInItsPlace)
{
    FillHooks(GetPlayerLoopHooks(), std::make_index_sequence<std::size(kHookSlots)>());
    SetPlayerLoopServices(RecordingServices());
    SetPresentNotificationHook([](int before) { Note("presentNotification:" + std::to_string(before)); });
    RecordingAudio audio;
    RecordingAnimation animation;
    RecordingParticles particles;
    SetIAudio(&audio);
    SetIAnimation(&animation);
    SetIParticleSystem(&particles);
    // Each behaviour goes into a different manager, so its one entry in the trace shows which
    // manager ran and when. "manager" is called through the same Update method as "update", but
    // from the update manager, late in the frame.
    RecordingBehaviour fixed("fixed"), update("update"), late("late"), manager("manager");
    GetFixedBehaviourManager()->AddBehaviour(fixed.node, 0);
    GetBehaviourManager()->AddBehaviour(update.node, 0);
    GetLateBehaviourManager()->AddBehaviour(late.node, 0);
    GetUpdateManager()->AddBehaviour(manager.node, 0);
    RecordingWorker worker;

    // Moves the clock 0.025 s, so the block of fixed-step entries must appear exactly once.
    AdvanceFixedSteps(1);
    // The first argument selects batch mode, the second asks for rendering, and the worker is
    // stepped at two places in the frame.
    PlayerLoop(false, true, &worker);

    // Some labels belong here twice. AnimationUpdate runs in the fixed step and again after the
    // coroutines, "delayed:2" follows both Update and LateUpdate, and CanvasFitToScreen comes
    // early and again before the canvases render. The list is built after the frame, so the
    // counter in the vertex buffer entry already has the value the frame passed on.
    const std::vector<std::string> expected = {
        "applyAsyncUploadSettings:2:4",
        "FrameStartA",
        "FrameStartB",
        "AfterRecursionGuard",
        "presentTimingQuery",
        "AfterDeviceQueryA",
        "AfterDeviceQueryB",
        "setCursorInsideWindow:1",
        "updateStreamingBundles",
        "integrateLoadingOperations",
        "notifyVisibilityChanges",
        "releaseUnusedRenderTextures:15",
        "TextCacheAging",
        "CanvasFitToScreen",
        "delayed:4",
        "deliverHostEvents",
        "runMainThreadCallQueue",
        "DirectorBeforeFixedLoop",
        // the one fixed step
        "DirectorFixedStep",
        "PhysicsFirstFixedStep",
        "audio.FixedUpdate",
        "fixed.FixedUpdate",
        "DirectorAfterFixedBehaviours",
        "AnimationUpdate",
        "FixedStepAfterAnimation",
        "PhysicsFixedUpdate",
        "Physics2DFixedUpdate",
        "DirectorAfterPhysics",
        "delayed:1",
        // after the fixed loop
        "PhysicsInterpolation",
        "Physics2DInterpolation",
        "GUIInputEvents",
        "BeforeUpdate",
        "WindUpdate",
        "update.Update",
        "DirectorAfterUpdate",
        "delayed:2",
        "AfterUpdateCoroutines",
        "DirectorAfterUpdateCoroutines",
        "AnimationUpdate",
        "DirectorAfterAnimation",
        "AfterNetworking",
        "ParticlesUpdate",
        "late.LateUpdate",
        "AfterLateBehaviours",
        "AfterLateBehaviours2",
        "DirectorAfterLateUpdate",
        "delayed:2",
        "CanvasFitToScreen",
        "CanvasTransformChanges",
        "CanvasWillRender",
        "audio.Update",
        "AfterAudio",
        "PhysicsBeforeRendering",
        "ParticlesComplete",
        "updateProceduralMaterials",
        "animation.Update",
        "updatePendingRenderers",
        "GlobalIlluminationUpdate",
        "worker",
        "updateSkinnedMeshes",
        "manager.Update",
        "worker",
        "audio.NotifyHook5",
        "DirectorBeforeRendering",
        "CanvasBeforeJobs",
        "CanvasAfterJobs",
        // rendering, once the particle jobs are finished
        "particles.SyncJobs",
        "renderOffscreenCameras",
        "setBackBufferActive",
        "beginFrame",
        "selectScreenDisplay:0",
        "selectDeviceDisplay:0",
        "renderDisplayCameras:0",
        "CanvasRenderDisplay:0",
        "setSRGBWrite:0",
        "GUIRenderDisplay:0",
        "setSRGBWrite:1",
        "afterRendering",
        "setBackBufferActive",
        "selectScreenDisplay:0",
        // end of frame and present
        "delayed:32",
        "EndOfFrame",
        "endFrame",
        "presentNotification:1",
        "setInvertProjection:0",
        "present",
        "presentNotification:0",
        // clean-up
        "clearIntermediateRenderers",
        "applyPendingResolutionChange",
        "applyPendingShaderChanges",
        "deliverOneQueuedServiceCallback",
        "advanceFrameCounter",
        "setDynamicVertexBufferFrame:" + std::to_string(gFrameCounter),
        "resetFrameStats",
    };
    // The sizes are compared first with ASSERT, since the loop below indexes both vectors by the
    // same position.
    ASSERT_EQ(gTrace.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(gTrace[i], expected[i]) << "at stage " << i;
    EXPECT_EQ(Count("AnimationSpare"), 0) << "the spare animation slot is never called";
}

TEST_F(PlayerLoopTest, AFrameThatDrawsNothingUpdatesTheRenderersInPlaceOfTheRenderStep)
{
    SetPlayerLoopServices(RecordingServices());
    // With the second argument false the frame still runs to its end, but one renderer update
    // takes the place of the render step.
    PlayerLoop(false, false, nullptr);
    EXPECT_EQ(Count("renderOffscreenCameras"), 0);
    const auto update = std::find(gTrace.begin(), gTrace.end(), "updateWithoutRendering");
    // Must hold before the positions are compared, as the end iterator would give a position that
    // stands for no entry.
    ASSERT_NE(update, gTrace.end());
    EXPECT_EQ(Count("updateWithoutRendering"), 1);
    EXPECT_LT(
        update - gTrace.begin(), std::find(gTrace.begin(), gTrace.end(), "clearIntermediateRenderers") - gTrace.begin())
        << "before the end of the frame";

    gTrace.clear();
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(Count("updateWithoutRendering"), 0) << "a drawn frame renders instead";
}

TEST_F(PlayerLoopTest, HookNumbersAreTheirDeclarationOrder)
{
    PlayerLoopHooks hooks {};
    const char* base = reinterpret_cast<const char*>(&hooks);
    for (const HookSlot& slot : kHookSlots)
    {
        SCOPED_TRACE(slot.name);
        // The distance from the start of the struct, in pointer sizes, has to equal the slot
        // number. With 8-byte pointers slot 17 lies at byte 136. Inserting or reordering a member
        // shifts the slots behind it and breaks modules that address them by number.
        EXPECT_EQ(reinterpret_cast<const char*>(&(hooks.*slot.member)) - base, slot.number * ptrdiff_t(sizeof(void*)));
    }
    // The two slots that take a display number aren't in the table, so they are checked by hand.
    EXPECT_EQ(reinterpret_cast<const char*>(&hooks.CanvasRenderDisplay) - base, 13 * ptrdiff_t(sizeof(void*)));
    EXPECT_EQ(reinterpret_cast<const char*>(&hooks.GUIRenderDisplay) - base, 42 * ptrdiff_t(sizeof(void*)));
}

TEST_F(PlayerLoopTest, WithEveryHookEmptyTheFrameStillRunsItsOwnStages)
{
    SetPlayerLoopServices(RecordingServices());
    RecordingBehaviour update("update");
    GetBehaviourManager()->AddBehaviour(update.node, 0);
    AdvanceFixedSteps(1);
    PlayerLoop(false, true, nullptr);
    const std::vector<std::string> calls = {"delayed:4", "delayed:1", "update.Update", "delayed:2", "delayed:32",
        "present", "advanceFrameCounter", "resetFrameStats"};
    // Looks for the calls as a subsequence of the trace. The position moves on only when the next
    // awaited call turns up, so other entries may lie between them, but a missing or early one
    // leaves the count short.
    size_t at = 0;
    for (const std::string& entry : gTrace)
    {
        if (at < calls.size() && entry == calls[at])
            ++at;
    }
    // The message indexes the list only while a call is still awaited, because the position equals
    // the size once all were found.
    EXPECT_EQ(at, calls.size()) << "stage " << (at < calls.size() ? calls[at] : "") << " missing or out of order";
}

TEST_F(PlayerLoopTest, FixedStepsRunTheirHooksEachStepAndTheFirstStepHookOnce)
{
    FillHooks(GetPlayerLoopHooks(), std::make_index_sequence<std::size(kHookSlots)>());
    RecordingBehaviour fixed("fixed");
    GetFixedBehaviourManager()->AddBehaviour(fixed.node, 0);
    // Moves the clock 0.065 s, which makes three steps of 0.02 s due in a single frame. The
    // first-step hook must run once for the frame and the others once for each step.
    AdvanceFixedSteps(3);
    // Without rendering nothing presents, so the frame's statistics are still there afterwards.
    PlayerLoop(false, false, nullptr);
    EXPECT_EQ(Count("PhysicsFirstFixedStep"), 1);
    EXPECT_EQ(Count("DirectorFixedStep"), 3);
    EXPECT_EQ(Count("PhysicsFixedUpdate"), 3);
    EXPECT_EQ(Count("fixed.FixedUpdate"), 3);
    EXPECT_EQ(Count("delayed:1"), 3);
    EXPECT_EQ(GetFrameTimingStats().fixedStepCount, 3);

    gTrace.clear();
    // About 0.005 s was left over from the frame before. Another 0.001 s stays below 0.02 s, so no
    // step falls due.
    Advance(0.001);
    PlayerLoop(false, false, nullptr);
    EXPECT_EQ(Count("PhysicsFirstFixedStep"), 0) << "a frame without fixed steps";
    // Nothing was presented between the two frames, so the 0 shows that the count belongs to the
    // latest frame and doesn't add up.
    EXPECT_EQ(GetFrameTimingStats().fixedStepCount, 0);
}

TEST_F(PlayerLoopTest, TimeStoppedHookRunsEveryFrameOnlyWhileTimeScaleIsZero)
{
    GetPlayerLoopHooks().PhysicsTimeStopped = [] { Note("PhysicsTimeStopped"); };
    // The last case shows that the check for zero has a tolerance: a scale of 1e-7 counts as
    // stopped, 0.5 does not.
    for (auto [scale, perFrame] : {std::pair {0.0f, 1}, std::pair {0.5f, 0}, std::pair {1e-7f, 1}})
    {
        SCOPED_TRACE(scale);
        time->SetTimeScale(scale);
        gTrace.clear();
        for (int frame = 0; frame < 3; ++frame)
        {
            Advance(0.03);
            PlayerLoop(false, false, nullptr);
        }
        // Three frames give three calls while time is stopped and none otherwise.
        EXPECT_EQ(Count("PhysicsTimeStopped"), 3 * perFrame);
    }
}

TEST_F(PlayerLoopTest, ANestedCallLogsTheRecursionErrorAndChangesNothing)
{
    FillHooks(GetPlayerLoopHooks(), std::make_index_sequence<std::size(kHookSlots)>());
    // Replaces the recorder in this slot. BeforeUpdate runs well inside the frame, when the clock
    // has stepped and the guard is held.
    GetPlayerLoopHooks().BeforeUpdate = []
    {
        Note("nested call");
        PlayerLoop(false, true, nullptr);
    };
    SettingsLogCapture log;
    const int framesBefore = time->GetFrameCount();
    const double timeBefore = time->GetCurTime();
    Advance(0.03);
    PlayerLoop(false, false, nullptr);

    ASSERT_EQ(SettingsLogCapture::Messages().size(), 1u);
    EXPECT_EQ(SettingsLogCapture::Messages()[0],
        "An abnormal situation has occurred: the PlayerLoop internal function has been called recursively. Please "
        "contact Customer Support with a sample project so that we can reproduce the problem and troubleshoot it.");
    // A nested call that got as far as the time update would make this two frames more, and could
    // move the current time away from the 0.03 s checked next.
    EXPECT_EQ(time->GetFrameCount(), framesBefore + 1) << "the nested call must not step the clock";
    EXPECT_NEAR(time->GetCurTime() - timeBefore, 0.03, 1e-9);
    // FrameStartA comes before AfterRecursionGuard in a frame, so a single entry of each shows
    // that the nested call returned ahead of both.
    EXPECT_EQ(Count("FrameStartA"), 1);
    EXPECT_EQ(Count("AfterRecursionGuard"), 1);

    // The guard is released once the frame is over.
    GetPlayerLoopHooks().BeforeUpdate = nullptr;
    // The recursion message is still stored and would fail the check for an empty log below.
    SettingsLogCapture::Messages().clear();
    gTrace.clear();
    PlayerLoop(false, false, nullptr);
    EXPECT_TRUE(SettingsLogCapture::Messages().empty());
    EXPECT_EQ(Count("FrameStartA"), 1);
}

TEST_F(PlayerLoopTest, TheGuardIsReleasedWhenAStageThrows)
{
    // WindUpdate lies in the middle of the frame, so the exception leaves PlayerLoop while the
    // guard is held.
    GetPlayerLoopHooks().WindUpdate = [] { throw 7; };
    EXPECT_THROW(PlayerLoop(false, false, nullptr), int);
    GetPlayerLoopHooks().WindUpdate = [] { Note("WindUpdate"); };
    SettingsLogCapture log;
    // If the guard were still held, this call would log the recursion error and return without
    // reaching WindUpdate. The two checks below cover both signs.
    PlayerLoop(false, false, nullptr);
    EXPECT_TRUE(SettingsLogCapture::Messages().empty());
    EXPECT_EQ(Count("WindUpdate"), 1);
}

TEST_F(PlayerLoopTest, DeviceThatPresentsLatePresentsTheFirstFrameAtItsEndAndLaterOnesAtTheNextStart)
{
    SetPlayerLoopServices(RecordingServices());
    // Present flags from earlier frames are cleared by a resolution change, as on a new surface.
    gApplyResolution = true;
    // This frame still runs with the query answering 1. It serves only to clear the flags, and its
    // trace is thrown away.
    PlayerLoop(false, true, nullptr);
    gApplyResolution = false;
    // From here on the device counts as one that presents late.
    gDeviceAnswer = 0;
    gTrace.clear();
    const auto presents = []
    {
        std::vector<std::string> where;
        // The first render entry divides the frame: a present before it shows the previous frame,
        // one after it shows the frame just drawn.
        const auto render = std::find(gTrace.begin(), gTrace.end(), "renderOffscreenCameras");
        for (auto entry = gTrace.begin(); entry != gTrace.end(); ++entry)
        {
            if (*entry == "present")
                where.push_back(entry < render ? "start" : "end");
        }
        return where;
    };
    // The first late frame has no predecessor waiting, so it is presented at its own end. The
    // second is held back, and the third presents the second at its start and is held back in
    // turn.
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(presents(), std::vector<std::string> {"end"});
    gTrace.clear();
    PlayerLoop(false, true, nullptr);
    EXPECT_TRUE(presents().empty()) << "the second frame waits for the next one";
    gTrace.clear();
    PlayerLoop(false, true, nullptr);
    EXPECT_EQ(presents(), std::vector<std::string> {"start"}) << "the previous frame is presented first";
    gTrace.clear();
    // A frame is still waiting from the call before, yet batch mode doesn't present that one
    // either.
    PlayerLoop(true, true, nullptr);
    EXPECT_TRUE(presents().empty()) << "batch mode renders its cameras and presents nothing";
    EXPECT_EQ(Count("renderCamerasBatchMode"), 1);
}

TEST_F(PlayerLoopTest, LostDeviceSkipsRenderingButTheFrameEndStillRuns)
{
    SetPlayerLoopServices(RecordingServices());
    FillHooks(GetPlayerLoopHooks(), std::make_index_sequence<std::size(kHookSlots)>());
    // The recovery in the recorded services answers false, so the device stays invalid for the
    // whole frame.
    gDeviceValid = false;
    SettingsLogCapture log;
    PlayerLoop(false, true, nullptr);
    ASSERT_EQ(SettingsLogCapture::Messages().size(), 1u);
    EXPECT_EQ(SettingsLogCapture::Messages()[0],
        "Skipped rendering frame because GfxDevice is in invalid state (device lost)");
    EXPECT_EQ(Count("recoverDevice"), 1);
    EXPECT_EQ(Count("renderOffscreenCameras"), 0);
    EXPECT_EQ(Count("PhysicsBeforeRendering"), 0) << "device-bound stages wait for a valid device";
    EXPECT_EQ(Count("updateSkinnedMeshes"), 0);
    // The end-of-frame work doesn't depend on the device: the delayed calls, the EndOfFrame hook
    // and the present still run once each.
    EXPECT_EQ(Count("delayed:32"), 1);
    EXPECT_EQ(Count("EndOfFrame"), 1);
    EXPECT_EQ(Count("present"), 1);
}

// A recovery that brings the device back renders the frame; one that answers success but leaves
// the device invalid skips the frame instead of asking again and again.
TEST_F(PlayerLoopTest, ADeviceRecoveryIsAskedOncePerFrame)
{
    // Static so that the lambda below, which captures nothing, can use them.
    static int s_Recoveries;
    static bool s_RecoveryRestores;
    PlayerLoopServices services = RecordingServices();
    services.recoverDevice = []
    {
        ++s_Recoveries;
        // Ends the asking of a loop without bound, so that the count below tells it.
        if (s_RecoveryRestores || s_Recoveries == 100)
            gDeviceValid = true;
        // Reports success in both cases. Only the device flag differs, so a frame that trusted the
        // answer without looking at the device again would go wrong in the second case.
        return true;
    };
    SetPlayerLoopServices(services);
    for (const bool restores : {true, false})
    {
        SCOPED_TRACE(restores ? "the recovery restores the device" : "the device stays invalid");
        s_Recoveries = 0;
        s_RecoveryRestores = restores;
        gDeviceValid = false;
        gTrace.clear();
        SettingsLogCapture log;
        PlayerLoop(false, true, nullptr);
        EXPECT_EQ(s_Recoveries, 1);
        // A restored device renders in the same frame without a message; one still invalid after
        // the single request skips rendering and logs once.
        EXPECT_EQ(Count("renderOffscreenCameras"), restores ? 1 : 0);
        EXPECT_EQ(SettingsLogCapture::Messages().size(), restores ? 0u : 1u);
    }
    gDeviceValid = true;
}

TEST_F(PlayerLoopTest, MouseIsInsideTheScreenOnItsEdgesAndOutsideBeyondThem)
{
    SetPlayerLoopServices(RecordingServices());
    // Both edges belong to the screen: 0 and 100 across, 0 and 50 down are inside, and half a unit
    // beyond either is outside.
    const std::pair<Vector2f, bool> cases[] = {{{0, 0}, true}, {{100, 50}, true}, {{-0.5f, 10}, false},
        {{10, -1}, false}, {{100.5f, 10}, false}, {{10, 50.5f}, false}};
    for (const auto& [position, inside] : cases)
    {
        gTrace.clear();
        input->SetMousePosition(position);
        UpdateMouseInsideScreen();
        // Compares the whole trace, so the update must notify the host exactly once and do nothing
        // else that is recorded.
        EXPECT_EQ(gTrace, std::vector<std::string> {"setCursorInsideWindow:" + std::to_string(inside)})
            << position.x << ", " << position.y;
    }
}

TEST_F(PlayerLoopTest, TargetFrameRateStartsUnsetAndEverySetNotifiesTheHost)
{
    // Only this one service is filled in, which keeps the other recorders out of the trace.
    PlayerLoopServices services;
    services.targetFrameRateChanged = [] { Note("targetFrameRateChanged"); };
    SetPlayerLoopServices(services);
    // The rate isn't part of what the fixture resets, so the test saves it and sets it back
    // itself.
    const int before = GetTargetFrameRate();
    SetTargetFrameRate(30);
    SetTargetFrameRate(30);
    EXPECT_EQ(GetTargetFrameRate(), 30);
    EXPECT_EQ(Count("targetFrameRateChanged"), 2) << "an unchanged value notifies too";
    SetTargetFrameRate(before);
}

TEST_F(PlayerLoopTest, PresentStartsANewStatisticsRecord)
{
    AdvanceFixedSteps(2);
    // Drawn without rendering, so the frame doesn't present and its two steps can still be read
    // from the record.
    PlayerLoop(false, false, nullptr);
    EXPECT_EQ(GetFrameTimingStats().fixedStepCount, 2);
    EXPECT_GT(GetFrameTimingStats().coroutineTicks, 0u);
    // Called directly, without a frame, so the cleared values below can come only from the present
    // itself.
    PresentFrame();
    const FrameTimingStats& stats = GetFrameTimingStats();
    EXPECT_EQ(stats.fixedStepCount, 0);
    // The tick counts are added up so that one check covers all four: any that kept a value would
    // show in the sum.
    EXPECT_EQ(stats.coroutineTicks + stats.behaviourTicks + stats.renderTicks + stats.skinningTicks, 0u);
}
} // namespace

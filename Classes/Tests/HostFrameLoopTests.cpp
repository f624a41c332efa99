/*
 * Checks the host layer that starts, ticks, pauses and ends the engine. The table tests at the top
 * call plain functions in the test process, while the later tests work in a child process, because
 * the host state, hooks and counters they touch are process-wide and a run may end by terminating
 * its process. The fixture builds sample data into a temporary bundle; a child then either plays
 * it through RunRadirPlayer or starts it with StartHost and drives frames by hand. Results return
 * to the parent as an exit status and printed text, so many expectations are searches in the
 * child's output. Hooks, sinks and listeners have to be installed before the run whose events they
 * watch.
 */
#include "Classes/DisplayManager.h"
#include "Classes/HostEnvironment.h"
#include "Classes/HostState.h"
#include "Classes/PlayerOptions.h"
#include "Classes/PluginBase/LifeCycleListener.h"
#include "Classes/RadirAppController.h"
#include "Classes/RadirMain.h"
#include "Classes/Tests/ChildProcess.h"
#include "Classes/UI/RadirRenderingView.h"
#include "Game/Flow/Progress/LevelCatalog.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Platform/AppKit/GraphicsApis.h"
#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/RunLoop.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/Recording/RecordingClient.h"
#include "Platform/System/ProcessorCount.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"
#include "Runtime/Device/GfxBuffer.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostEvents.h"
#include "Runtime/Platform/iOS/HostNotifications.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/GUIEventManager.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/TimeManager.h"
#include "ScriptApi/Assets/Resources.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/GUIStyleState.h"
#include "ScriptApi/ImmediateGUI/GUIUtility.h"
#include "ScriptApi/Math/RectOffset.h"
#include "ScriptApi/Rendering/Texture.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleLevelCatalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// The capacity limits how many build entries are read, not how many codes come out. In the last
// row 21, 11 and 16 are read and 8 is not; 21 gives no code but still uses up a place, so the
// result is OpenGL ES 3 and Metal without OpenGL ES 2. When nothing usable is read, as with {21},
// an empty list or a capacity of 0, the list falls back to OpenGL ES 2 alone.
TEST(RenderingApiChoice, BuildListBecomesHostCodes)
{
    struct Case
    {
        std::vector<int32_t> deviceTypes;
        int capacity;
        std::vector<int> apis;
    } cases[] = {
        {{16, 8}, 3, {apiMetal, apiOpenGLES2}},
        {{8, 16}, 3, {apiOpenGLES2, apiMetal}},
        {{21}, 3, {apiOpenGLES2}},
        {{}, 3, {apiOpenGLES2}},
        {{16, 11, 8}, 0, {apiOpenGLES2}},
        {{21, 11, 16, 8}, 3, {apiOpenGLES3, apiMetal}},
    };
    for (const Case& entry : cases)
    {
        // Sized for the largest capacity in the table plus one. A capacity of 0 still yields the
        // one fallback entry, so an output array may not be sized from the capacity alone.
        int apis[4] = {};
        const int count = RenderingApisFromDeviceTypes(
            entry.deviceTypes.data(), int(entry.deviceTypes.size()), entry.capacity, apis);
        EXPECT_EQ(std::vector<int>(apis, apis + count), entry.apis) << entry.deviceTypes.size();
    }
}

// The first entry of the list that can be created wins, not the most capable one: with OpenGL ES 2
// listed before 3 on 9.3, version 2 is taken. Entries the system cannot offer are passed over, so
// 6.1 skips both Metal and OpenGL ES 3. A list with nothing creatable gives kRenderingApiNone and
// no context.
TEST(RenderingApiChoice, FirstCreatableApiForTheSystemVersion)
{
    struct Case
    {
        const char* systemVersion;
        std::vector<int> apis;
        int chosen;
    } cases[] = {
        {"9.3", {apiMetal, apiOpenGLES3, apiOpenGLES2}, apiOpenGLES3}, // no Metal on this machine
        {"7.1", {apiMetal, apiOpenGLES3, apiOpenGLES2}, apiOpenGLES3},
        {"6.1", {apiMetal, apiOpenGLES3, apiOpenGLES2}, apiOpenGLES2},
        {"9.3", {apiMetal}, kRenderingApiNone},
        {"9.3", {apiOpenGLES2, apiOpenGLES3}, apiOpenGLES2},
    };
    for (const Case& entry : cases)
    {
        // The choice takes no version argument; it depends on the process-wide flags set here, so
        // this has to come before ChooseRenderingApi in each pass.
        SetSystemVersionFlags(entry.systemVersion);
        RenderingApiObjects objects;
        EXPECT_EQ(ChooseRenderingApi(entry.apis.data(), int(entry.apis.size()), objects), entry.chosen)
            << entry.systemVersion;
        EXPECT_EQ(objects.metalDevice, nullptr);
        EXPECT_FALSE(objects.metalBundleLoaded);
        PlatformGLContext* context = objects.glContext;
        EXPECT_EQ(context != nullptr, entry.chosen == apiOpenGLES2 || entry.chosen == apiOpenGLES3);
        if (context != nullptr)
        {
            EXPECT_EQ(context->api, entry.chosen);
        }
        // The context made by the choice belongs to this test and is released before the next case
        // creates another. In the kRenderingApiNone case the call is made with null.
        DestroyPlatformGLContext(context);
    }
    // The version flags outlive the test, so they go back to their defaults; otherwise later tests
    // in this process would see the last row's version.
    GetHostState() = HostState {};
}

// The interval is the number of refreshes per tick, and the values fit 60 divided by the rate with
// the fraction dropped and a floor of 1: 25 gives 2, 45 gives 1, and 120 would give 0 but becomes
// 1. The two functions part ways for rates of 0 and below, where a newly created link gets 2 but a
// later change gives 1.
TEST(DisplayLinkInterval, FromTheTargetFrameRate)
{
    struct Case
    {
        int rate;
        int atCreation;
        int onChange;
    } cases[] = {
        {45, 1, 1},
        {20, 3, 3},
        {0, 2, 1},
        {-1, 2, 1},
        {120, 1, 1},
        {60, 1, 1},
        {25, 2, 2},
        {30, 2, 2},
        {1, 60, 60},
    };
    for (const Case& entry : cases)
    {
        EXPECT_EQ(DisplayLinkIntervalForRate(entry.rate), entry.atCreation) << entry.rate;
        EXPECT_EQ(DisplayLinkIntervalOnChange(entry.rate), entry.onChange) << entry.rate;
    }
}

TEST(SystemVersionFlags, CompareNumerically)
{
    struct Case
    {
        const char* version;
        bool flags[6]; // 7.0, 8.0, 8.1, 8.2, 9.0, 9.1
    } cases[] = {
        {"8.0", {true, true, false, false, false, false}},
        {"10.0", {true, true, true, true, true, true}},
        {"7.1.2", {true, false, false, false, false, false}},
        {"9.1", {true, true, true, true, true, true}},
        {"8.10", {true, true, true, true, false, false}},
        {"6.1.3", {false, false, false, false, false, false}},
    };
    for (const Case& entry : cases)
    {
        SetSystemVersionFlags(entry.version);
        const HostState& state = GetHostState();
        const bool flags[6] = {state.iOS7OrNewer, state.iOS8OrNewer, state.iOS81OrNewer, state.iOS82OrNewer,
            state.iOS9OrNewer, state.iOS91OrNewer};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(flags[i], entry.flags[i]) << entry.version << " flag " << i;
    }
    GetHostState() = HostState {};
    // A leading zero does not count, so "01" equals "1", and a version that runs out of parts
    // first is the smaller one when the parts before are equal.
    EXPECT_EQ(CompareVersionsNumeric("9.01", "9.1"), 0);
    EXPECT_LT(CompareVersionsNumeric("9.1", "9.1.1"), 0);
}

// In the refused rows the fields after `accepted` are fillers that are not compared. The accepted
// rows also pin the defaults: 300 frames, the folder "Data" and every flag off.
TEST(PlayerOptions, ParsesFramesDataFolderClockAndFlags)
{
    struct Case
    {
        std::vector<const char*> arguments;
        bool accepted;
        int frames;
        const char* dataFolder;
        bool realTime;
        bool verbose;
        bool help;
    } cases[] = {
        {{}, true, 300, "Data", false, false, false},
        {{"--frames", "30"}, true, 30, "Data", false, false, false},
        {{"--frames", "1", "--data", "/tmp/x", "--real-time"}, true, 1, "/tmp/x", true, false, false},
        {{"--verbose", "-h"}, true, 300, "Data", false, true, true},
        {{"--help"}, true, 300, "Data", false, false, true},
        // A run of no frames would end before the summary: refused rather than silently empty.
        {{"--frames", "0"}, false, 0, nullptr, false, false, false},
        {{"--frames", "-1"}, false, 0, nullptr, false, false, false},
        {{"--frames", "12x"}, false, 0, nullptr, false, false, false},
        {{"--frames"}, false, 0, nullptr, false, false, false},
        {{"--data"}, false, 0, nullptr, false, false, false},
        {{"--frames", "--data", "Data"}, false, 0, nullptr, false, false, false},
        {{"--fast"}, false, 0, nullptr, false, false, false},
    };
    for (const Case& entry : cases)
    {
        std::vector<const char*> argv = {"RadirPlayer"};
        argv.insert(argv.end(), entry.arguments.begin(), entry.arguments.end());
        PlayerOptions options;
        std::string error;
        const bool accepted = ParsePlayerOptions(int(argv.size()), argv.data(), options, error);
        // A fatal check, because after a wrongly accepted row the comparisons below would read a
        // null dataFolder. It also ends the test at the first row that disagrees.
        ASSERT_EQ(accepted, entry.accepted) << (argv.size() > 1 ? argv[1] : "");
        if (!accepted)
        {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.frames, entry.frames);
        EXPECT_EQ(options.dataFolder, entry.dataFolder);
        EXPECT_EQ(options.realTime, entry.realTime);
        EXPECT_EQ(options.verbose, entry.verbose);
        EXPECT_EQ(options.help, entry.help);
    }
    // scripts/play appends "--data <sample data>": a count left out is named, not "--data".
    const char* missing[] = {"RadirPlayer", "--frames", "--data", "Data"};
    PlayerOptions options;
    std::string error;
    ASSERT_FALSE(ParsePlayerOptions(4, missing, options, error));
    EXPECT_EQ(error, "--frames wants a value");
}

// Either screenshot option without the other is refused, and their order does not matter. The
// interval has to be a whole number above 0, so the -1 of a refused row doubles as the marker that
// `entry.every > 0` tests.
TEST(PlayerOptions, ScreenshotOptionsGoTogether)
{
    const struct
    {
        std::vector<const char*> arguments;
        int every; // -1: refused
    } cases[] = {
        {{"--screenshot-every", "5", "--screenshot-dir", "shots"}, 5},
        {{"--screenshot-dir", "shots", "--screenshot-every", "1"}, 1},
        {{"--screenshot-every", "5"}, -1},
        {{"--screenshot-dir", "shots"}, -1},
        {{"--screenshot-every", "0", "--screenshot-dir", "shots"}, -1},
        {{"--screenshot-every", "two", "--screenshot-dir", "shots"}, -1},
    };
    for (const auto& entry : cases)
    {
        std::vector<const char*> argv = {"RadirPlayer"};
        argv.insert(argv.end(), entry.arguments.begin(), entry.arguments.end());
        PlayerOptions options;
        std::string error;
        const bool accepted = ParsePlayerOptions(int(argv.size()), argv.data(), options, error);
        EXPECT_EQ(accepted, entry.every > 0) << error;
        if (accepted)
        {
            EXPECT_EQ(options.screenshotEvery, entry.every);
            EXPECT_EQ(options.screenshotDir, "shots");
        }
    }
}

namespace
{
// Each value of an option of one number: taken into its field, or refused (a case below 0) with
// an error naming the option; without the option the field stays empty.
template<typename Number>
void ExpectNumberOption(const char* option, std::optional<Number> PlayerOptions::*field,
    std::initializer_list<std::pair<const char*, int64_t>> cases, const char* whenAbsent)
{
    // The expected numbers are 64-bit so that one table can hold both the largest unsigned 32-bit
    // seed and the -1 that marks a refusal. The cast to Number is made just for accepted rows,
    // where the value is known not to be negative.
    for (const auto& [value, number] : cases)
    {
        const char* argv[] = {"RadirPlayer", option, value};
        PlayerOptions options;
        std::string error;
        const bool accepted = ParsePlayerOptions(3, argv, options, error);
        ASSERT_EQ(accepted, number >= 0) << option << " " << value;
        if (accepted)
            EXPECT_EQ(options.*field, std::optional<Number>(Number(number))) << value;
        else
            EXPECT_NE(error.find(option), std::string::npos) << error;
    }
    // The option field is an optional, so "not given" stays distinct from a given 0, which is a
    // valid seed.
    PlayerOptions absent;
    std::string error;
    const char* bare[] = {"RadirPlayer"};
    ASSERT_TRUE(ParsePlayerOptions(1, bare, absent, error));
    EXPECT_FALSE((absent.*field).has_value()) << whenAbsent;
}
} // namespace

// The bounds are tested on both sides: 4294967295 is the largest 32-bit value and is kept, while
// 4294967296 is refused instead of wrapping to 0. In the same way -1 is refused instead of
// becoming 4294967295, and "7x" is refused instead of being read as 7.
TEST(PlayerOptions, ASeedIsAnUnsignedThirtyTwoBitNumber)
{
    ExpectNumberOption("--seed", &PlayerOptions::seed,
        {{"0", 0}, {"4294967295", 4294967295}, {"12", 12}, {"-1", -1}, {"4294967296", -1}, {"7x", -1}, {"", -1},
            {"seven", -1}},
        "without the option the clock seeds the run");
}

// 1 and 3 are the inclusive ends, with 0 and 4 just outside them. A fraction such as 1.5 is
// refused, not rounded.
TEST(PlayerOptions, AScreenScaleIsOneToThreePixelsPerPoint)
{
    ExpectNumberOption("--screen-scale", &PlayerOptions::screenScale,
        {{"1", 1}, {"2", 2}, {"3", 3}, {"0", -1}, {"4", -1}, {"1.5", -1}, {"", -1}, {"-1", -1}},
        "the device's own screen, or one a test stood in");
}

// The host driving a running engine, in a child per test.
class HostFrameLoopTests : public testing::Test
{
protected:
    // mkdtemp overwrites the X characters in place, which is why it gets a writable string and why
    // that string is the folder's real path afterwards. The sample data goes into "Data" below it,
    // where RunPlayer and StartHost look for it. A fatal failure here makes the test framework
    // skip the test body, so no test runs against half-built data.
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-host-loop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Bundle = pattern;
        const std::string folder = m_Bundle + "/Data";
        const ChildResult built = BuildSampleDataInChild(folder, SampleDataOptions {});
        ASSERT_EQ(built.exitCode, 0) << built.output;
    }
    void TearDown() override { std::filesystem::remove_all(m_Bundle); }

    // Takes the options by value because it points the copy at this test's bundle, replacing any
    // dataFolder the caller set. The argument vector holds the program name alone; the settings
    // travel in the options, already parsed.
    int RunPlayer(PlayerOptions options)
    {
        options.dataFolder = m_Bundle + "/Data";
        char name[] = "RadirPlayer";
        char* argv[] = {name};
        return RunRadirPlayer(options, 1, argv);
    }

    // In the child: the engine started through the delegate, as far as the first frames.
    RadirAppController& StartHost()
    {
        // The steps follow the player's own start: environment, runtime, program modules and
        // bundle path all come before the delegate's launch, which needs them to find and load the
        // data.
        InitHostEnvironment();
        const char* const arguments[] = {"RadirPlayer"};
        HostApiStartRuntime(1, arguments);
        RegisterProgramModules();
        SetMainBundlePath(m_Bundle);
        // Static, so the returned reference stays valid after the function ends. Being one object
        // per process, it also means StartHost is meant to be called once in a child.
        static RadirAppController controller;
        controller.DidFinishLaunching(LaunchOptions {});
        controller.DidBecomeActive();
        // Becoming active merely schedules the engine's start; this pass of the run loop carries
        // it out. Without it a caller would get a controller whose engine is not ready for
        // RunHostFrame.
        RunLoop::Main().RunPass();
        return controller;
    }

    // In the child: the player's run of `frames` with `present` as the device's present hook; the
    // terminated process ends through `check`, whose status is the child's.
    ChildResult RunPlayerWithPresentCheck(void (*present)(), int frames, void (*check)())
    {
        return RunInChild(
            [&]
            {
                SetGraphicsPresentHook(present);
                PlayerOptions options;
                options.frames = frames;
                // Exit handlers run in reverse order of registration, so `check`, registered
                // before the run, comes after the handlers the run itself registers and sees the
                // final counts. The checks used here end with _exit, which replaces the status the
                // process was ending with by their own.
                std::atexit(check);
                RunPlayer(options);
                return 3; // not reached: termination ends the process
            });
    }

    // The temporary folder of one test, made in SetUp and removed with everything in it by
    // TearDown. Children may write below it too, as the preferences test does.
    std::string m_Bundle;
};

// The events as scripts would see them, with the frame each arrived in.
void PrintPauseMessage(bool paused)
{
    std::printf("OnApplicationPause(%s) in frame %d\n", paused ? "true" : "false", GetTimeManager().GetFrameCount());
}

void PrintStaticScriptEvent(HostEvent event)
{
    std::printf("host event %d in frame %d\n", int(event), GetTimeManager().GetFrameCount());
}

TEST_F(HostFrameLoopTests, ResignRunsOneFrameWithThePauseMessageAndBecomeActiveResumes)
{
    const ChildResult run = RunInChild(
        [&]
        {
            // Installed before RunPlayer because the first static event is already expected in
            // frame 1, during the first showing.
            HostEventSinks sinks;
            sinks.sendApplicationPause = &PrintPauseMessage;
            sinks.invokeStaticScriptMethod = &PrintStaticScriptEvent;
            SetHostEventSinks(sinks);
            PlayerOptions options;
            options.frames = 8;
            // Each pair is a tick number and an event, and events of the same tick are delivered
            // in the order listed: resigning comes before entering the background, and returning
            // to the foreground before becoming active.
            options.events = {{3, ApplicationEventKind::kResignActive}, {3, ApplicationEventKind::kEnterBackground},
                {5, ApplicationEventKind::kEnterForeground}, {5, ApplicationEventKind::kBecomeActive}};
            return RunPlayer(options);
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Frames 1-2 from the first showing, 3-5 from ticks 1-3, 6 from the resign; ticks 4-5 run
    // nothing (inactive, then paused); frame 7 is tick 6, after becoming active.
    EXPECT_TRUE(OccurInOrder(run.output,
        {"host event 0 in frame 1\n", "-> applicationWillResignActive()\n", "OnApplicationPause(true) in frame 6\n",
            "-> applicationDidEnterBackground()\n", "-> applicationWillEnterForeground()\n",
            "-> applicationDidBecomeActive()\n", "OnApplicationPause(false) in frame 7\n",
            "-> applicationWillTerminate()\n"}))
        << run.output;
    // One message for the pause and one for the resume. Entering the background and returning to
    // the foreground add none of their own.
    EXPECT_EQ(CountOccurrences(run.output, "OnApplicationPause"), 2u) << run.output;
    // The 8 ticks asked for give 7 counted frames: three from ticks 1-3, one from the resign, none
    // from ticks 4-5 and three from ticks 6-8. The two frames of the first showing are reported
    // apart as start-up.
    EXPECT_NE(run.output.find(" 7 frames (+2 start-up) in "), std::string::npos) << run.output;
}

// Listeners hear each life-cycle event after the delegate; the paused game's snapshot covers
// the view from the pass after resigning until the application is active again.
TEST_F(HostFrameLoopTests, LifeCycleListenersFollowTheDelegateAndTheSnapshotCoversTheInactiveView)
{
    const ChildResult run = RunInChild(
        [&]
        {
            // Registration keeps a pointer to the listener, so it is static and lives for as long
            // as the process can still send events.
            static LifeCycleListener listener;
            // Builds one handler per event. The captured line is a pointer to a string literal, so
            // it stays valid after `say` returns, and the snapshot is looked up when the event
            // arrives, not when the handler is made.
            const auto say = [](const char* line)
            {
                return [line](const Notification&)
                {
                    const RadirAppController* controller = GetAppController();
                    PrintToConsole("listener %s, snapshot %d\n", line, controller->SnapshotView() != nullptr ? 1 : 0);
                };
            };
            listener.didFinishLaunching = say("didFinishLaunching");
            listener.willResignActive = say("willResignActive");
            listener.willEnterForeground = say("willEnterForeground");
            listener.didBecomeActive = say("didBecomeActive");
            RegisterLifeCycleListener(&listener);
            PlayerOptions options;
            options.frames = 8;
            // No background event is sent here, so the snapshot that shows up at tick 5 comes from
            // the resign alone.
            options.events = {{3, ApplicationEventKind::kResignActive}, {5, ApplicationEventKind::kEnterForeground},
                {5, ApplicationEventKind::kBecomeActive}};
            return RunPlayer(options);
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The snapshot flag also fixes the order of steps around the listeners. It is still 0 when the
    // resign is heard, as the view is covered in a later pass; it is 1 on entering the foreground;
    // and it is 0 again on becoming active, because the cover is taken off before the listeners
    // are told.
    EXPECT_TRUE(OccurInOrder(run.output,
        {"-> applicationDidFinishLaunching()\n", "listener didFinishLaunching, snapshot 0\n",
            "-> applicationDidBecomeActive()\n", "listener didBecomeActive, snapshot 0\n",
            "-> applicationWillResignActive()\n", "listener willResignActive, snapshot 0\n",
            "-> applicationWillEnterForeground()\n", "listener willEnterForeground, snapshot 1\n",
            "-> applicationDidBecomeActive()\n", "listener didBecomeActive, snapshot 0\n"}))
        << run.output;
}

// A game component the builder stored (through the engine's writer, with the runtime running)
// reads its fields back in the player: its int, its array of records and the game object one of
// them references.
TEST_F(HostFrameLoopTests, TheGamesObjectPoolReadsBackTheFieldsItsSceneStored)
{
    const ChildResult run = RunInChild(
        [&]
        {
            StartHost();
            RunHostFrame();
            auto* manager = RadirEngine::Object::FindObjectOfType<Game::ObjectPoolManager>();
            if (manager == nullptr)
                return 1;
            std::printf("pool manager on %s: mode %d", manager->get_gameObject()->get_name()->ToUTF8().c_str(),
                manager->startupPoolMode);
            // A component stored without pools may have a null array, which the loop condition
            // treats like an empty one. The output would then lack its pool entry, and the
            // parent's search would fail.
            for (uint32_t i = 0; manager->startupPools != nullptr && i < manager->startupPools->GetLength(); ++i)
            {
                const Game::StartupPool* pool = manager->startupPools->Data()[i];
                std::printf(", pool %d x %s", pool->size,
                    pool->prefab != nullptr ? pool->prefab->get_name()->ToUTF8().c_str() : "none");
            }
            // The expected count is 0 even though a pool of 3 is stored: by this frame the stored
            // settings have been read back, but no instance has been pooled.
            std::printf(", pooled %d\n", Game::ObjectPoolManager::CountAllPooled());
            // Output that does not go to a terminal is held in a buffer, so it is pushed out here
            // and does not depend on how the child ends.
            std::fflush(stdout);
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("pool manager on World: mode 2, pool 3 x Weapon, pooled 0\n"), std::string::npos)
        << run.output;
}

// The builder's level catalog, found by its path in the resources, holds the worlds and levels it
// was written with, each level an asset of its own.
TEST_F(HostFrameLoopTests, TheLevelCatalogLoadsByPathWithWhatTheBuilderWrote)
{
    const ChildResult run = RunInChild(
        [&]
        {
            StartHost();
            RunHostFrame();
            auto* catalog = RadirEngine::Resources::Load<Game::LevelCatalog>(
                managed::String::NewFromUTF8(Game::ProgressStore::kCatalogPath));
            if (catalog == nullptr)
                return 1;
            std::printf("catalog %s:", catalog->get_CatalogName()->ToUTF8().c_str());
            for (int32_t w = 0; w < catalog->WorldCount(); ++w)
            {
                std::printf(" [");
                const Game::WorldDefinition* world = catalog->GetWorld(w);
                for (int32_t l = 0; l < world->LevelCount(); ++l)
                {
                    const Game::LevelDefinition* level = world->levels->Data()[l];
                    // This format and the one that builds the expected text in the parent have to
                    // stay identical, down to the spaces and the star after a special level's
                    // name.
                    std::printf(" %s%s %g/%g %d %s", level->sceneName->ToUTF8().c_str(), level->isSpecial ? "*" : "",
                        level->goldTime, level->silverTime, level->goalsRequired,
                        level->leaderboardId->ToUTF8().c_str());
                }
                std::printf(" ]");
            }
            std::printf("\n");
            std::fflush(stdout);
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The expected line is built from the same sample tables the builder writes, so changing a
    // sample level needs no edit here. What is tested is the path through the stored asset and
    // back, not the particular values.
    std::string expected = std::string("catalog ") + Game::LevelCatalog::kDefaultName + ":";
    for (std::span<const SampleLevel> world : GetSampleCatalogWorlds())
    {
        expected += " [";
        for (const SampleLevel& level : world)
        {
            char line[256];
            std::snprintf(line, sizeof(line), " %s%s %g/%g %d %s", level.sceneName, level.isSpecial ? "*" : "",
                level.goldTime, level.silverTime, level.goalsRequired, level.leaderboardId);
            expected += line;
        }
        expected += " ]";
    }
    // The line break belongs to the search, so a catalog with further worlds after the expected
    // ones does not match.
    EXPECT_NE(run.output.find(expected + "\n"), std::string::npos) << expected << "\n" << run.output;
}

// The built-in skin comes from the default resources with its twenty styles, each named by its key
// and keeping what the builder gave it; asked again, the same object answers.
TEST_F(HostFrameLoopTests, TheBuiltInSkinLoadsWithItsTwentyStyles)
{
    const ChildResult run = RunInChild(
        [&]
        {
            StartHost();
            RunHostFrame();
            RadirEngine::GUISkin* skin = RadirEngine::GUIUtility::GetDefaultSkin();
            // The second request has to return the same pointer. A skin loaded anew on each call
            // would fail here even if its contents were right.
            if (skin == nullptr || RadirEngine::GUIUtility::GetDefaultSkin() != skin)
                return 1;
            std::printf("skin %s:", skin->get_name()->ToUTF8().c_str());
            for (int32_t i = 0; i < RadirEngine::GUISkin::kBuiltInStyleCount; ++i)
            {
                RadirEngine::GUIStyle* style = skin->GetSlot(i);
                if (style == nullptr)
                    return 1;
                RadirEngine::Texture2D* background = style->get_normal()->get_background();
                // A dash stands for a style whose normal state has no background, which is a valid
                // outcome for several of the built-in styles; a missing style, by contrast, ends
                // the child with status 1.
                std::printf(" %s(%s)", style->get_name()->ToUTF8().c_str(),
                    background != nullptr ? background->get_name()->ToUTF8().c_str() : "-");
            }
            // The style's own name is "button", so finding it as "Button" shows that the lookup
            // ignores case. Comparing the result with m_button then shows that the lookup returns
            // the skin's own style and not a copy.
            RadirEngine::GUIStyle* button = skin->TryFindStyle(managed::String::NewFromUTF8("Button"));
            if (button == nullptr)
                return 1;
            RadirEngine::Texture2D* hover = button->get_hover()->get_background();
            std::printf("; button %s, hover %s, border %d\n", button == skin->m_button ? "found" : "lost",
                hover != nullptr ? hover->get_name()->ToUTF8().c_str() : "-", button->get_border()->get_left());
            std::fflush(stdout);
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("skin GameSkin: box(box) button(button) toggle(toggle) label(-) window(window) "
                              "textfield(textfield) textarea(textfield) horizontalslider(horizontalslider) "
                              "horizontalsliderthumb(slider thumb) verticalslider(verticalslider) "
                              "verticalsliderthumb(slider thumb) horizontalscrollbar(horizontal scrollbar) "
                              "horizontalscrollbarthumb(horizontal scrollbar thumb) horizontalscrollbarleftbutton(-) "
                              "horizontalscrollbarrightbutton(-) verticalscrollbar(vertical scrollbar) "
                              "verticalscrollbarthumb(vertical scrollbar thumb) verticalscrollbarupbutton(-) "
                              "verticalscrollbardownbutton(-) scrollview(-); button found, hover button hover, "
                              "border 6\n"),
        std::string::npos)
        << run.output;
}

// The scene is loaded on the loading thread; the script component's stored fields reach its
// instance before Start runs.
TEST_F(HostFrameLoopTests, TheSampleBehaviourStartsWithTheFieldsItsSceneStored)
{
    const ChildResult run = RunInChild(
        [&]
        {
            PlayerOptions options;
            options.frames = 4;
            return RunPlayer(options);
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // One line covers stored fields of several kinds: a number, a string, a vector, a reference to
    // another object and an array. They are the values as the component sees them when it starts,
    // so data that arrived late would print differently.
    EXPECT_NE(run.output.find("SampleBehaviour: stored score 42, greeting \"hello from the sample scene\", spawn "
                              "offset (1.0, 2.0, 3.0), weapon Weapon, waypoints [3 5 8]\n"),
        std::string::npos)
        << run.output;
}

TEST_F(HostFrameLoopTests, SecondActivationBeforeStartSchedulesNothingAndOpenGLES3IsChosen)
{
    const std::string bundle = m_Bundle;
    const ChildResult run = RunInChild(
        [&]
        {
            InitHostEnvironment();
            const char* const arguments[] = {"RadirPlayer"};
            HostApiStartRuntime(1, arguments);
            RegisterProgramModules();
            SetMainBundlePath(bundle);
            // The steps of StartHost are written out here because the second activation has to
            // fall between the first one and the run loop pass that starts the engine, and
            // StartHost makes that pass itself.
            RadirAppController controller;
            controller.DidFinishLaunching(LaunchOptions {});
            controller.DidBecomeActive();
            controller.DidBecomeActive();
            // A second scheduled start would fail its assertion here.
            RunLoop::Main().RunPass();
            // The first pass performs the scheduled start; the second gives a start that was
            // wrongly scheduled again a chance to run. The count of the engine's version line in
            // the parent confirms that there was one start.
            RunLoop::Main().RunPass();
            if (!GetHostState().engineReady || controller.GetDisplayLink() == nullptr)
                return 1;
            // The sample data lists Metal, OpenGL ES 3, OpenGL ES 2; Metal cannot load here.
            if (HostApiGetRenderingApi() != apiOpenGLES3 || GetEAGLContext() == nullptr || GetEAGLContext()->api != 3)
                return 2;
            HostApiShutdown();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Initialize engine version"), 1u) << run.output;
}

// Stands in for the host's report of each present of the graphics device.
int gDevicePresents = 0;
void PresentThroughTheHost()
{
    // Several hooks share this counter. They run in children, each of which has its own copy, so a
    // test can rely on counting from 0. The report is passed on to the host so that its own
    // statistics keep advancing.
    ++gDevicePresents;
    HostApiReportFrameStats();
}

// Checked as the terminated process exits: every frame shown reached the main view's layer.
void ExitWithPresentCheck()
{
    const HostRunStats& stats = GetHostRunStats();
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    // A missing display or a view of another type leaves -1 as the layer's count, which cannot
    // equal the expected 5, so the check fails with a readable line instead of reading through
    // null.
    auto* view = main != nullptr ? dynamic_cast<RadirRenderingView*>(main->GetView()) : nullptr;
    const int onLayer = view != nullptr ? view->Layer()->PresentCount() : -1;
    std::printf("frames %d, device presents %d, shown %d, on the layer %d\n", stats.frames, gDevicePresents,
        stats.presentedFrames, onLayer);
    // _exit does not flush the standard streams, so without this the line explaining a failure
    // would be lost.
    std::fflush(stdout);
    // The run asks for 4 ticks, and the two start-up frames make 6. The device presents all 6, but
    // the first is held back from the screen, which leaves 5 both in the host's count and on the
    // view's layer.
    _exit(stats.frames == 6 && gDevicePresents == 6 && stats.presentedFrames == 5 && onLayer == 5 ? 0 : 2);
}

// The graphics device's vertex and index buffers, at two presents of the running sample scene.
int CountDeviceBuffers()
{
    // Walks the device's linked list of buffers for each of the two kinds and changes nothing. It
    // needs an existing device, which holds when it is called from a present hook.
    const GfxDevice& device = *GetGfxDevice();
    int count = 0;
    for (int kind : {kGfxBufferVertex, kGfxBufferIndex})
        for (GfxBuffer* buffer = device.FirstLinkedBuffer(kind); buffer != nullptr;
             buffer = device.NextLinkedBuffer(buffer))
            ++count;
    return count;
}

// The first element is the count at present 20, the second at present 120. A sample that was not
// reached stays 0.
int gDeviceBuffersAtPresent[2] = {};
void RecordDeviceBuffersAtPresents()
{
    ++gDevicePresents;
    HostApiReportFrameStats();
    // Tested for equality so that each sample is taken once. By present 20 the start-up frames are
    // well past, and 100 presents lie between the samples: a single buffer taken and kept per
    // frame would make the second count larger by about 100.
    if (gDevicePresents == 20)
        gDeviceBuffersAtPresent[0] = CountDeviceBuffers();
    if (gDevicePresents == 120)
        gDeviceBuffersAtPresent[1] = CountDeviceBuffers();
}

void ExitWithDeviceBufferCheck()
{
    std::printf("device buffers at present 20: %d, at present 120: %d\n", gDeviceBuffersAtPresent[0],
        gDeviceBuffersAtPresent[1]);
    std::fflush(stdout);
    // The first count has to be nonzero as well, because two samples that were not reached would
    // be equal at 0 and pass.
    _exit(gDeviceBuffersAtPresent[0] != 0 && gDeviceBuffersAtPresent[1] == gDeviceBuffersAtPresent[0] ? 0 : 2);
}

// Frames of a steady scene take no new buffers: each frame's sprite geometry goes into the
// dynamic vertex buffer's buffers of the frames before (and so into the same GL storage).
TEST_F(HostFrameLoopTests, SteadyFramesDrawIntoTheBuffersOfTheFramesBefore)
{
    // 122 ticks and the two start-up frames make 124 presents, enough to pass the sample at
    // present 120. A lower number of ticks could leave the second sample at 0.
    const ChildResult run = RunPlayerWithPresentCheck(&RecordDeviceBuffersAtPresents, 122, &ExitWithDeviceBufferCheck);
    // A failure shows the output from the check's own line onwards, since the log of so many
    // frames would bury it. The full output is used when that line is missing, which means the
    // check did not run.
    const size_t line = run.output.rfind("device buffers");
    EXPECT_EQ(run.exitCode, 0) << (line != std::string::npos ? run.output.substr(line) : run.output);
}

TEST_F(HostFrameLoopTests, FirstFrameIsDrawnButNotPresented)
{
    const ChildResult run = RunPlayerWithPresentCheck(&PresentThroughTheHost, 4, &ExitWithPresentCheck);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Foreign drawing between frames: the device forgets its state and keeps the three matrices.
bool gMatricesKept = false;
void InvalidateTheDeviceAtTheSecondPresent()
{
    ++gDevicePresents;
    HostApiReportFrameStats();
    // Acts once, on the second present. If the run does not get that far, gMatricesKept stays
    // false and the exit check reports a failure.
    if (gDevicePresents != 2)
        return;
    GfxDevice& device = *GetGfxDevice();
    Matrix4x4f view = Matrix4x4f::identity;
    // Each matrix gets its own value in its own element, so the test would also notice one matrix
    // coming back in the place of another. All of them differ from the identity, so a reset to
    // identity would not pass either.
    view.m_Data[12] = 2.0f;
    Matrix4x4f world = Matrix4x4f::identity;
    world.m_Data[13] = 3.0f;
    Matrix4x4f projection = Matrix4x4f::identity;
    projection.m_Data[0] = 0.5f;
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
    HostApiInvalidateDeviceState();
    // The matrices are read back inside the same hook, before the next frame sets its own; a later
    // check would see that frame's values and prove nothing about the invalidation.
    gMatricesKept = device.GetViewMatrix().m_Data[12] == 2.0f && device.GetWorldMatrix().m_Data[13] == 3.0f
        && device.GetProjectionMatrix().m_Data[0] == 0.5f;
}

void ExitWithMatricesKeptCheck()
{
    std::printf("matrices kept: %d\n", int(gMatricesKept));
    std::fflush(stdout);
    _exit(gMatricesKept ? 0 : 2);
}

TEST_F(HostFrameLoopTests, InvalidatingTheDeviceStateKeepsItsMatrices)
{
    const ChildResult run
        = RunPlayerWithPresentCheck(&InvalidateTheDeviceAtTheSecondPresent, 4, &ExitWithMatricesKeptCheck);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// The context is lost between frames once, at the fourth validity check of the player loop.
int gContextChecks = 0;
// Returning true reports the context as lost. The equality makes this happen for one check only,
// so the recovery is not followed by another loss, while the counter goes on rising and tells the
// present hook that the loss is past.
bool LoseTheContextOnce()
{
    return ++gContextChecks == 4;
}

void ReportPresentsAfterTheLoss()
{
    if (gContextChecks >= 4)
        std::printf("present after the context loss\n");
    HostApiReportFrameStats();
}

TEST_F(HostFrameLoopTests, LostContextIsRecoveredAndTheNextFramesPresent)
{
    const ChildResult run = RunInChild(
        [&]
        {
            SetGraphicsContextLostHook(&LoseTheContextOnce);
            // This hook prints just for presents that follow the loss, so finding its line after
            // the recovery's messages shows that frames reach the screen again.
            SetGraphicsPresentHook(&ReportPresentsAfterTheLoss);
            PlayerOptions options;
            options.frames = 6;
            return RunPlayer(options);
        });
    // The recovery logs the shaders it cannot reload as an error, so the run ends with status 1.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_TRUE(OccurInOrder(run.output,
        {"OPENGL LOG: Creating OpenGL ES ", "Cannot reload shaders on this platform",
            "present after the context loss\n", "-> applicationWillTerminate()\n"}))
        << run.output;
    // One message means one recovery. The search below for a skipped frame adds that rendering
    // went on without leaving a frame out.
    EXPECT_EQ(CountOccurrences(run.output, "Cannot reload shaders on this platform"), 1u) << run.output;
    EXPECT_EQ(run.output.find("Skipped rendering frame"), std::string::npos) << run.output;
}

// A script's quit after the third present.
void QuitOnThirdPresent()
{
    // The quit is requested from within a present, in the middle of a running frame, much as a
    // script would do it.
    if (++gDevicePresents == 3)
        GetInputManagerPtr()->SetQuitRequested();
}

TEST_F(HostFrameLoopTests, ScriptQuitWithoutHandlerShutsDownAndExitsZero)
{
    const ChildResult run = RunInChild(
        [&]
        {
            SetGraphicsPresentHook(&QuitOnThirdPresent);
            PlayerOptions options;
            // With -1 the run has no set number of frames, so the quit is what ends it. The
            // command line refuses this value; it is set directly on the options here.
            options.frames = -1;
            RunPlayer(options);
            return 3; // not reached: the quit ends the process
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // A quit from a script takes a different way out from a run that has used up its frames: the
    // delegate is not told that the application will terminate.
    EXPECT_EQ(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
}

void PrintPauseMessageOnly(bool paused)
{
    std::printf("OnApplicationPause(%s)\n", paused ? "true" : "false");
}

TEST_F(HostFrameLoopTests, ResignKeepsAScriptPauseAndAnOutOfRangeBackgroundBehaviourRunning)
{
    const ChildResult run = RunInChild(
        [&]
        {
            // Starts from the default sinks and replaces the pause message alone, so the other
            // events are handled as in a normal run.
            HostEventSinks sinks = DefaultHostEventSinks();
            sinks.sendApplicationPause = &PrintPauseMessageOnly;
            SetHostEventSinks(sinks);
            RadirAppController& controller = StartHost();

            // Paused by a script before the resign: stays paused, no pause message either way.
            controller.SetPaused(true);
            controller.WillResignActive();
            controller.DidBecomeActive();
            RunLoop::Main().RunPass();
            if (!controller.IsPaused())
                return 1;
            // Lifts the script's pause so that the second half starts from a running player;
            // otherwise the paused state checked after the next resign would say nothing about
            // that resign.
            controller.SetPaused(false);

            // A negative background behaviour, read unsigned, is outside 0-1: focus only.
            GetPlayerSettingsPtr()->iosAppInBackgroundBehavior = -1;
            // The count is taken just before the resign because an ordinary resign runs one more
            // frame to deliver the pause message. Read as unsigned, -1 is 4294967295, so neither
            // that frame nor the pause may happen here.
            const int frames = GetHostRunStats().frames;
            controller.WillResignActive();
            if (controller.IsPaused() || GetHostRunStats().frames != frames)
                return 2;
            controller.DidBecomeActive();
            RunLoop::Main().RunPass();
            HostApiShutdown();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "OnApplicationPause"), 0u) << run.output;
}

TEST(HostNotifications, PostedFirstThenHandedToTheEngine)
{
    const ChildResult run = RunInChild(
        []
        {
            RadirAppController controller;
            std::vector<std::string> seen;
            for (const char* name : {"kRadirOnOpenURL", "kRadirDidReceiveRemoteNotification",
                     "kRadirDidReceiveLocalNotification", "kRadirDidRegisterForRemoteNotificationsWithDeviceToken"})
            {
                // The observer records the engine's notification count at the moment of posting.
                // For the remote notification it reads 0, which shows that observers hear of it
                // before the engine is handed it. The vector is captured by reference and has to
                // outlive the calls below.
                AddNotificationObserver(name,
                    [&seen](const Notification& notification)
                    {
                        std::string keys;
                        for (const auto& [key, value] : notification.userInfo)
                            keys += key + " ";
                        seen.push_back(notification.name + ": " + keys + std::to_string(GetRemoteNotificationCount()));
                        if (notification.object != GetAppController())
                            seen.push_back("wrong object");
                    });
            }
            // The second argument is null, and the expected line lists just the keys "annotation"
            // and "url": a null value is left out of the notification's user info instead of being
            // stored.
            if (!controller.OpenURL("radir://level/3", nullptr, "note"))
                return 1;
            int completions = 0;
            int fetchResult = -1;
            controller.DidReceiveRemoteNotification(
                PlatformValue::Dictionary({{PlatformValue::String("aps"), PlatformValue::Dictionary({})}}),
                [&](BackgroundFetchResult result)
                {
                    // By the time the completion handler runs, the engine has to hold the
                    // notification, so a count other than 1 turns the result into -2 and the
                    // child's status into 2. The handler is also counted, since it must be called
                    // exactly once and before the test returns.
                    ++completions;
                    fetchResult = int(result);
                    if (GetRemoteNotificationCount() != 1)
                        fetchResult = -2;
                });
            PlatformLocalNotification local;
            local.alertBody = "hi";
            controller.DidReceiveLocalNotification(local);
            controller.DidRegisterForRemoteNotifications("token");
            for (const std::string& line : seen)
                std::printf("%s\n", line.c_str());
            return completions == 1 && fetchResult == 1 && GetRemoteNotificationDeviceToken() == "token" ? 0 : 2;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The whole output is compared, not searched, so an extra line such as "wrong object" fails
    // too. The count stays at 1 after the local notification, which shows that it is not counted
    // among the remote ones.
    EXPECT_EQ(run.output,
        "kRadirOnOpenURL: annotation url 0\n"
        "kRadirDidReceiveRemoteNotification: aps 0\n"
        "kRadirDidReceiveLocalNotification: alertBody 1\n"
        "kRadirDidRegisterForRemoteNotificationsWithDeviceToken: deviceToken 1\n");
}

TEST_F(HostFrameLoopTests, OneFingerHoldsTheFirstMouseButtonAndQueuesAMouseDown)
{
    const ChildResult run = RunInChild(
        [&]
        {
            RadirAppController& controller = StartHost();
            // Drops the events left over from the start, so the counts printed below belong to the
            // finger alone.
            GetGUIEventManager().Clear();
            PlatformTouchRef finger = std::make_shared<PlatformTouch>();
            finger->view = controller.MainView();
            finger->phase = kTouchPhaseBegan;
            // The previous position equals the current one, as for a finger that has just landed
            // and not moved yet.
            finger->x = finger->previousX = 100.0f;
            finger->y = finger->previousY = 300.0f;
            controller.TouchesEvent({finger}, {finger});
            HostApiProcessInput();
            const InputManager& input = *GetInputManagerPtr();
            GUIEventManager& events = GetGUIEventManager();
            std::printf(
                "keys %d %d, events %d", int(input.GetKey(323)), int(input.GetKey(324)), events.GetEventCount());
            for (int i = 0; i < events.GetEventCount(); ++i)
                std::printf(", type %d button %d", events.GetEvent(i).type, events.GetEvent(i).button);
            std::printf("\n");

            events.Clear();
            GetInputManagerPtr()->ClearFrameState(); // as the end of a frame does
            // The same touch object is changed and sent again, so that the release belongs to the
            // finger that pressed. A new object would look like another finger.
            finger->phase = kTouchPhaseEnded;
            controller.TouchesEvent({finger}, {finger});
            HostApiProcessInput();
            std::printf("keys %d, events %d", int(input.GetKey(323)), events.GetEventCount());
            for (int i = 0; i < events.GetEventCount(); ++i)
                std::printf(", type %d far %d", events.GetEvent(i).type, int(events.GetEvent(i).position.x > 1e30f));
            std::printf("\n");
            HostApiShutdown();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The mouse first moves from where it was to the finger, then presses; the release is
    // followed by a release far away.
    EXPECT_NE(run.output.find("keys 1 0, events 2, type 2 button 0, type 0 button 0\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("keys 0, events 2, type 1 far 0, type 1 far 1\n"), std::string::npos) << run.output;
}

TEST_F(HostFrameLoopTests, PreferencesAFrameChangedReachTheDiskAtItsEnd)
{
    const std::string folder = m_Bundle + "/player";
    const ChildResult run = RunInChild(
        [&]
        {
            // Set before the engine starts, so that preferences are read from and written to this
            // test's folder and not the user's own. The folder is not created here; it comes into
            // being with the first write.
            SetPlayerDataFolder(folder);
            StartHost();
            const std::string file = folder + "/Preferences.txt";
            RunHostFrame();
            if (std::filesystem::exists(file))
                return 1; // nothing changed, nothing written
            PlayerPrefs::SetInt(CoreString("best@level1"), 42);
            RunHostFrame();
            // Both conditions matter: the file shows that a write took place, and the cleared flag
            // shows that the next frame has nothing left to write.
            if (!std::filesystem::exists(file) || PlayerPrefs::HasUnsyncedChanges())
                return 2;
            // A pause writes too, also when nothing else would.
            PlayerPrefs::SetString(CoreString("name"), CoreString("x"));
            // No frame runs between the change and this check, so the pause itself has to do the
            // writing.
            HostApiSetPaused(true);
            if (PlayerPrefs::HasUnsyncedChanges())
                return 3;
            HostApiShutdown();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
} // namespace

// With a display link firing every refresh on a machine of several processors, each frame lets
// in the input that arrived while it ran; at a lower rate the next tick does.
TEST_F(HostFrameLoopTests, AFrameAtTheFullRateLetsInputInBeforeTheNextTick)
{
    // The extra input pass needs more than one processor, so the expectation follows the machine
    // the test runs on: 1 pass on several processors, 0 on one.
    const int expected = GetProcessorCount() > 1 ? 1 : 0;
    const ChildResult run = RunInChild(
        [&]
        {
            RadirAppController& controller = StartHost();
            int passes = 0;
            SetTargetFrameRate(60);
            // The link is created after the rate is set because its interval comes from the rate
            // at that moment: 60 gives 1, a tick on every refresh. RunHostFrame is then called
            // directly, so a pass counted by the observer comes from within the frame and not from
            // a tick.
            controller.CreateDisplayLink();
            RunLoop::Main().SetRefreshObserver([&](double) { ++passes; });
            RunHostFrame();
            if (controller.HasFrameInputPass() != (expected == 1) || passes != expected)
                return 1;
            SetTargetFrameRate(30);
            // At 30 the interval is 2, so the new link no longer fires on every refresh and the
            // frame makes no pass of its own. The counter is not reset, which is why it has to
            // stay at its earlier value.
            controller.CreateDisplayLink();
            RunHostFrame();
            return controller.HasFrameInputPass() || passes != expected ? 2 : 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// The recorder's answers wait for the next frame, as the device's would. Its readiness is told
// once, and a script that subscribes late learns it on the next frame.
TEST_F(HostFrameLoopTests, EachFrameDeliversTheRecordersAnswersAndItsReadiness)
{
    const ChildResult run = RunInChild(
        [&]
        {
            StartHost();
            // Puts the recorder into a known state after the start, so that answers or readiness
            // from the start-up frames are not counted.
            RecordingClient::Reset(RecordingClient::Device {});
            int ready = 0;
            int lateReady = 0;
            int answers = 0;
            // A true flag adds 1 and a false one 100, so a single sum tells a repeated call from a
            // wrong answer: 2 means told twice, 100 means refused once.
            RecordingClient::AddReadyForRecording([&](bool flag) { ready += flag ? 1 : 100; });
            RecordingClient::AddFaceCamPermission([&](bool granted) { answers += granted ? 1 : 100; });
            RecordingClient::RequestFaceCamPermission();
            // Nothing may have arrived yet: a request that answered within its own call would
            // behave unlike the device, whose answers come with a later frame.
            if (answers != 0 || ready != 0)
                return 1;
            RunHostFrame();
            if (answers != 1 || ready != 1)
                return 2;
            RecordingClient::AddReadyForRecording([&](bool flag) { lateReady += flag ? 1 : 100; });
            RunHostFrame();
            // The first of these frames tells the late subscriber; the second shows that neither
            // it nor the earlier one is told again.
            RunHostFrame();
            if (answers != 1 || ready != 1 || lateReady != 1)
                return 3;
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

#include "Classes/HostEnvironment.h"
#include "Classes/RadirMain.h"
#include "Classes/Tests/ChildProcess.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DContext.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/HostKeyboard.h"
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleScene.h"
#include "Tools/SampleDataBuilder/SampleTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Codes a child returns for the check that failed; 0 is success.
enum ChildFailure : int
{
    kNoSceneLoaded = 10,
    kFramesNotRun,
    kManagersOutOfOrder,
    kObjectsLeft,
    kRuntimeGuardBroken,
    kFirstSceneLoadStarted,
    kCrateNotOnItsBody,
    kCrateDidNotFall,
};

// The engine's clock run ahead by one 60 Hz frame per reading, so frames that take far less
// than that still advance game time as the player's fast-forwarded run loop does.
double CrateFrameClock()
{
    static double ahead = 0.0;
    ahead += 1.0 / 60.0;
    return GetMonotonicSeconds() + ahead;
}

// Records the slots of the managers in the order they go during shut-down.
std::vector<int>& DestroyedManagerSlots()
{
    static std::vector<int> slots;
    return slots;
}

void RecordManagerDestroyed(void* slot, Object*, int eventType)
{
    if (eventType == kObjectEventWillDestroy)
        DestroyedManagerSlots().push_back(int(reinterpret_cast<intptr_t>(slot)));
}

// Slots from the highest down, PlayerSettings' slot 0 last.
bool ManagersWentInReverseSlotOrder()
{
    const std::vector<int>& slots = DestroyedManagerSlots();
    if (slots.size() < 2 || slots.back() != kPlayerSettingsSlot)
        return false;
    for (size_t i = 1; i < slots.size(); ++i)
    {
        if (slots[i] >= slots[i - 1])
            return false;
    }
    return true;
}

int CountLiveObjects(int classID)
{
    dynamic_array<InstanceID> instanceIDs(kMemTempAlloc);
    Object::FindInstanceIDsOfType(classID, instanceIDs, false);
    return int(instanceIDs.size());
}

// The phone's own portrait screen and a small landscape one, with the back buffer each gives.
struct ScreenCase
{
    const char* name;
    PlatformScreen screen;
    bool landscape;
    int width;
    int height;
};
std::vector<ScreenCase> SampleScreens()
{
    return {
        {"portrait", PlatformMainScreen(), false, 750, 1334},
        {"640x360", PlatformScreen {640.0f, 360.0f, 1.0f}, true, 640, 360},
    };
}

class HostStartupTests : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-host-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Bundle = pattern;
        m_DataFolder = m_Bundle + "/Data";
    }

    void TearDown() override { std::filesystem::remove_all(m_Bundle); }

    void BuildData(const SampleDataOptions& options)
    {
        const std::string folder = m_DataFolder;
        const ChildResult built = RunInChild([&] { return BuildSampleData(folder.c_str(), options) ? 0 : 1; });
        ASSERT_EQ(built.exitCode, 0) << built.output;
    }

    // The whole program on the data folder, with the extra arguments; `screen` stands in another
    // device's main screen.
    ChildResult RunPlayer(std::vector<std::string> arguments, const PlatformScreen* screen = nullptr)
    {
        arguments.insert(arguments.begin(), {"RadirPlayer", "--data", m_DataFolder});
        return RunInChild(
            [&]
            {
                if (screen != nullptr)
                    SetPlatformMainScreen(*screen);
                std::vector<char*> argv;
                for (std::string& argument : arguments)
                    argv.push_back(argument.data());
                return RadirMain(int(argv.size()), argv.data());
            });
    }

    std::string m_Bundle;
    std::string m_DataFolder;
};

TEST_F(HostStartupTests, LaunchRunsTheLifeCycleInOrderAndEndsWithStatusZero)
{
    BuildData(SampleDataOptions {});
    const ChildResult run = RunPlayer({"--frames", "6"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(OccurInOrder(run.output,
        {"-> applicationDidFinishLaunching()\n", "-> applicationDidBecomeActive()\n",
            "Initialize engine version: 5.3.4p5 (83b1f50dd5b8)\n", "-> applicationWillTerminate()\n",
            "RadirPlayer: start-up "}))
        << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Initialize engine version:"), 1u) << run.output;
    // Two frames from the first showing, then one per tick.
    EXPECT_NE(run.output.find(" 6 frames (+2 start-up) in "), std::string::npos) << run.output;
    // Quiet by default: plain log lines without their file block, no extension list.
    EXPECT_EQ(CountOccurrences(run.output, "(Filename:"), 0u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "GL_EXT_"), 0u) << run.output;
}

TEST_F(HostStartupTests, HelpListsTheOptionsAndVerboseAddsTheDeveloperLines)
{
    const ChildResult help = RunPlayer({"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_TRUE(
        OccurInOrder(help.output, {"usage: RadirPlayer", "--frames N", "--touches FILE", "--verbose", "--help"}))
        << help.output;
    EXPECT_EQ(CountOccurrences(help.output, "Initialize engine version:"), 0u) << help.output;

    BuildData(SampleDataOptions {});
    const ChildResult verbose = RunPlayer({"--frames", "2", "--verbose"});
    EXPECT_EQ(verbose.exitCode, 0) << verbose.output;
    EXPECT_NE(verbose.output.find("(Filename: "), std::string::npos) << verbose.output;
    EXPECT_NE(verbose.output.find("GL_EXT_"), std::string::npos) << verbose.output;
    // The extension list, between the version lines and the device line, comes in whole names:
    // a name cut in two would leave a word that does not start with "GL_".
    const size_t listStart = verbose.output.find('\n', verbose.output.find("GLES:")) + 1;
    const size_t listEnd = verbose.output.find("OPENGL LOG:", listStart);
    ASSERT_NE(listEnd, std::string::npos) << verbose.output;
    std::istringstream words(verbose.output.substr(listStart, listEnd - listStart));
    for (std::string word; words >> word;)
        EXPECT_EQ(word.rfind("GL_", 0), 0u) << word;
}

TEST_F(HostStartupTests, StartupFailuresEndWithTheirLineAndStatusOne)
{
    struct Case
    {
        const char* name;
        SampleDataOptions options;
        bool removeMetadata;
        std::vector<const char*> lines;
        bool noGLDriver = false; // EGL finds no driver, so no context can be made
    };
    SampleDataOptions noManagers;
    noManagers.omitGlobalGameManagers = true;
    SampleDataOptions noQuality;
    noQuality.omitManager = "QualitySettings";
    SampleDataOptions noScenes;
    noScenes.emptySceneList = true;
    const Case cases[] = {
        {"missing globalgamemanagers", noManagers, false,
            {"No GlobalGameManagers file was found, quitting player!\n", "   engine intialization failed\n"}},
        {"missing manager object", noQuality, false,
            {"PlayerInitEngineNoGraphics settings: Failed to load QualitySettings (internal index #11).\r\nMost "
             "likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.\n",
                "   engine intialization failed\n"}},
        {"no scripting metadata", SampleDataOptions {}, true, {"   RI2ZIZ intialization failed\n"}},
        {"empty scene list", noScenes, false,
            {"The build settings list no scenes, so there is no first scene to load.", "   first scene load failed\n"}},
        {"no GL context", SampleDataOptions {}, false,
            {"OpenGL ES context could not be created: ", "   gfx device intialization failed\n"}, true},
    };
    for (const Case& entry : cases)
    {
        BuildData(entry.options);
        if (entry.removeMetadata)
            std::filesystem::remove_all(m_DataFolder + "/Managed");
        if (entry.noGLDriver)
            setenv("LIBGL_DRIVERS_PATH", "/nonexistent", 1);
        const ChildResult run = RunPlayer({"--frames", "3"});
        unsetenv("LIBGL_DRIVERS_PATH");
        EXPECT_EQ(run.exitCode, 1) << entry.name << "\n" << run.output;
        for (const char* line : entry.lines)
            EXPECT_NE(run.output.find(line), std::string::npos) << entry.name << ": " << line << "\n" << run.output;
        EXPECT_EQ(run.output.find("-> applicationWillTerminate()"), std::string::npos) << entry.name;
        std::filesystem::remove_all(m_DataFolder);
    }
}

// A first scene that cannot be read is a failed start-up, not a run of empty frames.
TEST_F(HostStartupTests, MissingOrDamagedFirstSceneEndsWithStatusOne)
{
    for (const char* file : {"level0", "sharedassets0.assets"})
    {
        for (const bool damaged : {false, true})
        {
            BuildData(SampleDataOptions {});
            const std::string path = m_DataFolder + "/" + file;
            if (damaged)
                std::filesystem::resize_file(path, 40);
            else
                std::filesystem::remove(path);
            const ChildResult run = RunPlayer({"--frames", "3"});
            EXPECT_EQ(run.exitCode, 1) << file << " damaged " << damaged << "\n" << run.output;
            EXPECT_NE(run.output.find("   first scene load failed\n"), std::string::npos) << file << "\n" << run.output;
            EXPECT_EQ(run.output.find("-> applicationWillTerminate()"), std::string::npos) << file;
            std::filesystem::remove_all(m_DataFolder);
        }
    }
}

// A game object stored without its Transform (a damaged "level0") is refused by name, file and
// path id instead of taking its components down with it.
TEST_F(HostStartupTests, SceneWithAGameObjectWithoutTransformEndsWithStatusOne)
{
    BuildData(SampleDataOptions {});
    std::filesystem::copy_file(RADIR_SERIALIZED_FILE_CORPUS "/player-level0-missing-transform",
        m_DataFolder + "/level0", std::filesystem::copy_options::overwrite_existing);
    const ChildResult run = RunPlayer({"--frames", "3"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("' (path id "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" of 'level0') has no Transform: it is not loaded, nor are its components."),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("   first scene load failed\n"), std::string::npos) << run.output;
}

// Whatever goes wrong during a run shows in its status and in the error log, not in the console
// alone: the run goes on to its end and then ends with status 1.
TEST_F(HostStartupTests, ErrorsDuringTheRunEndWithStatusOneAndReachTheErrorLog)
{
    struct Case
    {
        const char* name;
        std::function<void(const std::string& data)> damage;
        std::vector<std::string> arguments;
        const char* logged; // a part of the error log's text
    };
    const std::string touches = m_Bundle + "/touches.txt";
    const Case cases[] = {
        {"undamaged", [](const std::string&) {}, {}, nullptr},
        {"zeroed sound banks",
            [](const std::string& data)
            {
                const std::string path = data + "/sharedassets0.resource";
                const auto size = std::filesystem::file_size(path);
                std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size_t(size), '\0');
            },
            {}, "for resource sharedassets0.resource"},
        {"sprite shader text replaced",
            [](const std::string& data)
            {
                const std::string path = data + "/radir default resources";
                std::ifstream in(path, std::ios::binary);
                std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                in.close();
                const size_t at = bytes.find("Shader \"Sprites/Default\"");
                ASSERT_NE(at, std::string::npos);
                bytes.replace(at, 8, "%%%%%%%%");
                std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            },
            {}, "Parse error"},
        {"stale touch",
            [touches](const std::string&)
            {
                // The same finger pressed again without lifting: the first touch goes stale.
                std::ofstream(touches) << "0.0 0 began 100 100\n0.1 0 began 120 120\n0.2 0 ended 120 120\n";
            },
            {"--touches", touches}, "Stale touch detected!"},
    };
    for (const Case& entry : cases)
    {
        BuildData(SampleDataOptions {});
        entry.damage(m_DataFolder);
        const std::string errorLog = m_Bundle + "/errors.log";
        std::vector<std::string> arguments = {"--frames", "20"};
        arguments.insert(arguments.end(), entry.arguments.begin(), entry.arguments.end());
        setenv("RADIR_ERROR_LOG", errorLog.c_str(), 1);
        const ChildResult run = RunPlayer(arguments);
        unsetenv("RADIR_ERROR_LOG");
        std::ifstream file(errorLog);
        const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        file.close();
        EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << entry.name << "\n" << run.output;
        if (entry.logged == nullptr)
        {
            EXPECT_EQ(run.exitCode, 0) << entry.name << "\n" << run.output;
            // As the smoke run of scripts/test allows: the start-up lookups of script classes the
            // script API does not have yet, and the allocator's note under the sanitizer.
            std::istringstream lines(logged);
            for (std::string line; std::getline(lines, line);)
                EXPECT_TRUE(line.rfind("Unable to find ", 0) == 0 || line.rfind("  ", 0) == 0
                    || line == "Using memoryadresses from more that 16GB of memory")
                    << entry.name << ": " << line;
        }
        else
        {
            EXPECT_EQ(run.exitCode, 1) << entry.name << "\n" << run.output;
            EXPECT_NE(logged.find(entry.logged), std::string::npos) << entry.name << "\n" << logged;
        }
        std::filesystem::remove_all(m_DataFolder);
        std::filesystem::remove(errorLog);
    }
}

// Every library the player registers hands its script calls in once: a name claimed twice would
// leave scripts with whichever library registered first.
TEST_F(HostStartupTests, ThePlayerRegistersNoInternalCallTwice)
{
    BuildData(SampleDataOptions {});
    const ChildResult run = RunPlayer({"--frames", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("registered twice"), std::string::npos) << run.output;
}

// Scripts and the render targets read one screen: while a camera renders, Screen.width and
// Screen.height are the back buffer's size, on the default portrait screen and on a 640 x 360
// landscape one.
TEST_F(HostStartupTests, ScriptScreenSizeIsTheBackBuffersOnEachScreen)
{
    for (const ScreenCase& screen : SampleScreens())
    {
        SCOPED_TRACE(screen.name);
        SampleDataOptions options;
        options.landscape = screen.landscape;
        BuildData(options);
        std::vector<std::string> argumentList = {"RadirPlayer", "--data", m_DataFolder, "--frames", "1"};
        const ChildResult run = RunInChild(
            [&]
            {
                static int sizes[4] = {-1, -1, -1, -1}; // script width, height; back buffer width, height
                GetGlobalCallbacks().beforeCameraRender.Register(
                    [](Camera&)
                    {
                        using SizeCall = int32_t (*)();
                        auto width
                            = reinterpret_cast<SizeCall>(managed::InternalCalls::Resolve("RadirEngine.Screen::get_width"));
                        auto height
                            = reinterpret_cast<SizeCall>(managed::InternalCalls::Resolve("RadirEngine.Screen::get_height"));
                        const RenderSurfaceBase* backBuffer = GetRealGfxDevice()->GetBackBufferColorSurface();
                        if (width == nullptr || height == nullptr || backBuffer == nullptr)
                            return;
                        sizes[0] = width();
                        sizes[1] = height();
                        sizes[2] = int(backBuffer->width);
                        sizes[3] = int(backBuffer->height);
                    });
                SetPlatformMainScreen(screen.screen);
                std::vector<char*> argv;
                for (std::string& argument : argumentList)
                    argv.push_back(argument.data());
                const int status = RadirMain(int(argv.size()), argv.data());
                std::printf("script %dx%d, back buffer %dx%d\n", sizes[0], sizes[1], sizes[2], sizes[3]);
                std::fflush(stdout);
                const bool same = sizes[0] == screen.width && sizes[1] == screen.height && sizes[2] == screen.width
                    && sizes[3] == screen.height;
                return status != 0 ? status : same ? 0 : 100;
            });
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::filesystem::remove_all(m_DataFolder);
    }
}

// The keyboard a script left up goes before the old level does.
TEST_F(HostStartupTests, ALevelLoadHidesTheKeyboardBeforeItUnloads)
{
    BuildData(SampleDataOptions {});
    const std::string bundle = m_Bundle;
    const ChildResult run = RunInChild(
        [&]
        {
            static std::vector<std::string> steps;
            HostKeyboardHooks keyboard;
            keyboard.isActive = [] { return true; };
            keyboard.hide = [] { steps.push_back("hide keyboard"); };
            SetHostKeyboardHooks(keyboard);
            StartEngineThroughTheHost(bundle);
            GetGlobalCallbacks().earlierScenesUnloadedForSingleLoad.Register([] { steps.push_back("unloaded"); });
            LoadLevelZero(false);
            for (const std::string& step : steps)
                std::printf("step: %s\n", step.c_str());
            std::fflush(stdout);
            return steps == std::vector<std::string> {"hide keyboard", "unloaded"} ? 0 : 1;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(HostStartupTests, BadOptionsAndDataFoldersEndWithOneLineAndStatusTwo)
{
    BuildData(SampleDataOptions {});
    std::filesystem::create_directories(m_Bundle + "/Other");
    // A folder cannot be made below a plain file.
    { std::ofstream(m_Bundle + "/plain") << "x"; }
    const std::vector<std::vector<std::string>> cases = {
        {"RadirPlayer", "--data", m_DataFolder, "--screenshot-every", "2", "--screenshot-dir", m_Bundle + "/plain/shots"},
        {"RadirPlayer", "--data", m_DataFolder, "--audio-wav", m_Bundle + "/Missing/mix.wav"},
        {"RadirPlayer", "--data", m_DataFolder, "--audio-wav", m_Bundle + "/Other"},
        {"RadirPlayer", "--frames", "x"},
        {"RadirPlayer", "--bogus"},
        {"RadirPlayer", "--data", m_Bundle + "/Missing/Data"},
        {"RadirPlayer", "--data", m_Bundle + "/Other"},
    };
    for (std::vector<std::string> arguments : cases)
    {
        const ChildResult run = RunInChild(
            [&]
            {
                std::vector<char*> argv;
                for (std::string& argument : arguments)
                    argv.push_back(argument.data());
                return RadirMain(int(argv.size()), argv.data());
            });
        EXPECT_EQ(run.exitCode, 2) << arguments.back();
        EXPECT_EQ(run.output, "") << "nothing starts: " << arguments.back();
    }
}

TEST_F(HostStartupTests, DataArchiveServesTheManagerFiles)
{
    SampleDataOptions options;
    options.packArchive = true;
    BuildData(options);
    ASSERT_FALSE(std::filesystem::exists(m_DataFolder + "/globalgamemanagers"));
    const ChildResult run = RunPlayer({"--frames", "3"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
}

TEST_F(HostStartupTests, AudioMixKeepsPaceWithTheFrames)
{
    BuildData(SampleDataOptions {});
    const std::string wav = m_Bundle + "/mix.wav";
    const ChildResult run = RunPlayer({"--frames", "30", "--audio-wav", wav});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // 30 frames at the default 30 a second on a 60 Hz display, the first at refresh 1: the run
    // ends at refresh 59, so 59/60 s of stereo 16-bit samples at the sample data's 44.1 kHz.
    EXPECT_EQ(std::filesystem::file_size(wav), 44u + 43365u * 2u * 2u);
}

// The sample scene's camera plays its looping stereo clip (a 440 Hz sine at half scale) at volume
// 0.5 from the first audio update on; past the clip's one second the loop goes on seamlessly.
TEST_F(HostStartupTests, SampleSceneMixIsTheLoopingSineAtTheSourceVolume)
{
    BuildData(SampleDataOptions {});
    const std::string wav = m_Bundle + "/mix.wav";
    const ChildResult run = RunPlayer({"--frames", "45", "--audio-wav", wav});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream file(wav, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44u);
    const auto read16 = [&](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
    ASSERT_EQ(read16(22), 2u); // channels
    const uint32_t rate = uint32_t(read16(24)) | uint32_t(read16(26)) << 16;
    ASSERT_EQ(rate, 44100u);
    const size_t frames = (bytes.size() - 44) / 4;
    ASSERT_GT(frames, size_t(rate) + size_t(rate) / 4);
    for (size_t i = 0; i < frames; ++i)
    {
        const double expected = 0.25 * std::sin(2.0 * 3.14159265358979323846 * 440.0 * double(i) / rate) * 32768.0;
        for (size_t c = 0; c < 2; ++c)
        {
            const int16_t sample = int16_t(read16(44 + i * 4 + c * 2));
            ASSERT_NEAR(expected, double(sample), 1.0) << "frame " << i << ", channel " << c;
        }
    }
}

TEST_F(HostStartupTests, EngineRunsFramesAndShutsDownWithPlayerSettingsLast)
{
    BuildData(SampleDataOptions {});
    const std::string bundle = m_Bundle;
    const ChildResult run = RunInChild(
        [&]
        {
            StartEngineThroughTheHost(bundle);
            HostApiLoadFirstScene();
            const RuntimeScene* scene = GetRuntimeSceneManager().GetActiveScene();
            if (scene == nullptr || scene->GetRootCount() == 0 || CountLiveObjects(Radir::GameObject::kClassID) == 0)
                return int(kNoSceneLoaded);
            for (int frame = 0; frame < 12; ++frame)
                RunPlayerLoopOrQuit(0);
            if (GetTimeManager().GetFrameCount() < 12)
                return int(kFramesNotRun);
            // A second graphics start is a no-op and prints nothing.
            InitializeEngineGraphics();

            for (int slot = 0; slot < kManagerSlotCount; ++slot)
            {
                if (GameManager* manager = GetGameManagerPtr(slot))
                    manager->AddEvent(&RecordManagerDestroyed, reinterpret_cast<void*>(intptr_t(slot)));
            }
            ShutdownPlayer(true);
            if (!ManagersWentInReverseSlotOrder())
                return int(kManagersOutOfOrder);
            if (CountLiveObjects(Object::kClassID) != 0)
                return int(kObjectsLeft);
            StopRuntime();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "Initialize engine version: 5.3.4p5 (83b1f50dd5b8)\n"), 1u) << run.output;
}

TEST_F(HostStartupTests, SampleCratesLoadOntoTheirBodiesFallAndTellTheirScriptsTheyLanded)
{
    BuildData(SampleDataOptions {});
    const std::string bundle = m_Bundle;
    const ChildResult run = RunInChild(
        [&]
        {
            StartEngineThroughTheHost(bundle);
            HostApiLoadFirstScene();
            Transform* crate = FindGameObjectByPath("/World/Crate A");
            Transform* ground = FindGameObjectByPath("/World/Ground");
            if (crate == nullptr || ground == nullptr)
                return int(kNoSceneLoaded);
            auto* body = static_cast<Rigidbody2D*>(crate->GetGameObject().GetComponentByClass(Rigidbody2D::kClassID));
            auto* box = static_cast<BoxCollider2D*>(crate->GetGameObject().GetComponentByClass(BoxCollider2D::kClassID));
            auto* floor = static_cast<BoxCollider2D*>(ground->GetGameObject().GetComponentByClass(BoxCollider2D::kClassID));
            if (body == nullptr || box == nullptr || floor == nullptr || body->GetBody() == nullptr
                || box->GetBody() != body->GetBody() || floor->GetBody() != GetPhysics2DGroundBody())
                return int(kCrateNotOnItsBody);
            const float start = crate->GetPosition().y;
            // Crate A lands on the ground after about 0.64 s.
            GetTimeManager().SetMonotonicClock(&CrateFrameClock);
            for (int frame = 0; frame < 5000 && GetTimeManager().GetFixedTime() < 1.0; ++frame)
                RunPlayerLoopOrQuit(0);
            if (!(crate->GetPosition().y < start))
                return int(kCrateDidNotFall);
            ShutdownPlayer(true);
            StopRuntime();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("CrateBehaviour: Crate A touches Ground"), std::string::npos)
        << "the crates' scripts hear their collisions\n"
        << run.output;
}

TEST_F(HostStartupTests, EmptySceneListStartsNoLoadWhenAskedDirectly)
{
    SampleDataOptions options;
    options.emptySceneList = true;
    BuildData(options);
    const std::string bundle = m_Bundle;
    const ChildResult run = RunInChild(
        [&]
        {
            StartEngineThroughTheHost(bundle);
            if (LoadStartupScene())
                return int(kFirstSceneLoadStarted);
            if (LoadLevelZero(true) != nullptr || GetRuntimeSceneManager().GetSceneCount() != 1)
                return int(kFirstSceneLoadStarted);
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(EngineRuntime, StartsOnceAndStopsOnlyWhenStarted)
{
    const ChildResult run = RunInChild(
        []
        {
            // Before any start, a stop changes nothing.
            StopRuntime();
            if (GetFileSystem() != nullptr)
                return int(kRuntimeGuardBroken);
            const char* const arguments[] = {""};
            StartRuntime(1, arguments);
            FileSystem* fileSystem = GetFileSystem();
            FileSystem::SetCurrentDirectory("/tmp");
            StartRuntime(1, arguments);
            if (fileSystem == nullptr || GetFileSystem() != fileSystem || FileSystem::GetCurrentDirectory() != "/tmp")
                return int(kRuntimeGuardBroken);
            if (GetRuntimePlatform() != 8)
                return int(kRuntimeGuardBroken);
            StopRuntime();
            if (GetFileSystem() != nullptr || !FileSystem::GetCurrentDirectory().empty())
                return int(kRuntimeGuardBroken);
            StopRuntime();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(BuiltinResourcePaths, ResolveAgainstTheBundleAndTheDataFolder)
{
    const ChildResult run = RunInChild(
        []
        {
            const char* const arguments[] = {""};
            StartRuntime(1, arguments);
            FileSystem::SetCurrentDirectory("/bundle/Data");
            CreatePersistentManager();
            RegisterBuiltinResources("/bundle");
            PersistentManager& manager = *GetPersistentManager();
            const bool resolved
                = manager.GetRealPath("Library/radir default resources") == "/bundle/Data/radir default resources"
                && manager.GetRealPath("Resources/radir_builtin_extra") == "/bundle/Data/Resources/radir_builtin_extra";
            DestroyPersistentManager();
            StopRuntime();
            return resolved ? 0 : 1;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
} // namespace

namespace
{
struct ScenePixels
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // top row first, as the PNG stores it

    const uint8_t* At(int column, int rowFromTop) const
    {
        return &rgba[(size_t(rowFromTop) * size_t(width) + size_t(column)) * 4];
    }
};

bool DecodeScreenshot(const std::string& path, ScenePixels& out)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (png.empty())
        return false;
    PngDecoder decoder;
    decoder.SetMemorySource(png.data(), png.size());
    if (decoder.HasFailed())
        return false;
    out.width = decoder.GetWidth();
    out.height = decoder.GetHeight();
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    decoder.Decode(out.rgba.data(), out.width * 4, false, kTexFormatRGBA32);
    return !decoder.HasFailed() && out.width > 0 && out.height > 0;
}

// Where the sample camera (orthographic, size 5, at (0, 1)) puts a world point on an image of
// this size: the pixel's column and row from the top.
void WorldToPixel(const ScenePixels& image, float x, float y, int& column, int& rowFromTop)
{
    const float pixelsPerUnit = float(image.height) / (2.0f * kSampleCameraOrthographicSize);
    const float left = -kSampleCameraOrthographicSize * float(image.width) / float(image.height);
    const float bottom = 1.0f - kSampleCameraOrthographicSize;
    column = int(std::floor((x - left) * pixelsPerUnit));
    rowFromTop = image.height - 1 - int(std::floor((y - bottom) * pixelsPerUnit));
}

// The centre of texel (tx, ty) of a one-unit sprite whose pivot (its middle) is at (x, y).
void TexelCentre(float x, float y, int tx, int ty, float& worldX, float& worldY)
{
    worldX = x - 0.5f + (float(tx) + 0.5f) / float(kSampleTextureSize);
    worldY = y - 0.5f + (float(ty) + 0.5f) / float(kSampleTextureSize);
}

const SampleSceneNode& FindSampleNode(const char* name)
{
    for (const SampleSceneNode& node : GetSampleSceneNodes())
    {
        if (std::string(node.name) == name)
            return node;
    }
    ADD_FAILURE() << "no node " << name;
    return GetSampleSceneNodes()[0];
}

void ExpectSampleScenePixels(const ScenePixels& image);

::testing::AssertionResult PixelNear(const ScenePixels& image, float x, float y, const float (&expected)[3])
{
    int column = 0;
    int row = 0;
    WorldToPixel(image, x, y, column, row);
    if (column < 0 || row < 0 || column >= image.width || row >= image.height)
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is off the image";
    const uint8_t* pixel = image.At(column, row);
    for (int c = 0; c < 3; ++c)
    {
        if (std::fabs(float(pixel[c]) - expected[c]) > 3.0f)
            return ::testing::AssertionFailure()
                << "pixel (" << column << ", " << row << ") is " << int(pixel[0]) << " " << int(pixel[1]) << " "
                << int(pixel[2]) << ", expected " << expected[0] << " " << expected[1] << " " << expected[2];
    }
    return ::testing::AssertionSuccess();
}
} // namespace

// The first frame of the sample scene, presented on Mesa and written as a PNG, shows what the
// scene says: the background, each sprite's texels tinted where the orthographic camera puts
// them, the higher sorting order on top though it lies farther away, the half-transparent sprite
// blended, and edges within a pixel. On the default portrait screen and on a 640 x 360 landscape
// one (36 pixels per unit).
TEST_F(HostStartupTests, SampleSceneFrameShowsItsSpritesSortedTintedAndBlended)
{
    for (const ScreenCase& screen : SampleScreens())
    {
        SCOPED_TRACE(screen.name);
        SampleDataOptions options;
        options.landscape = screen.landscape;
        BuildData(options);
        const std::string shots = m_Bundle + "/shots-" + screen.name;
        const ChildResult run
            = RunPlayer({"--frames", "1", "--screenshot-every", "1", "--screenshot-dir", shots}, &screen.screen);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::string path = shots + "/frame-000001.png";
        ScenePixels image;
        ASSERT_TRUE(DecodeScreenshot(path, image)) << run.output;
        EXPECT_EQ(image.width, screen.width);
        EXPECT_EQ(image.height, screen.height);
        EXPECT_EQ(std::system(("pngcheck -q '" + path + "' >/dev/null").c_str()), 0);
        ExpectSampleScenePixels(image);
    }
}

namespace
{
void ExpectSampleScenePixels(const ScenePixels& image)
{
    const float background[3] = {kSampleCameraBackground[0] * 255.0f, kSampleCameraBackground[1] * 255.0f,
        kSampleCameraBackground[2] * 255.0f};
    // Top left: nothing is drawn there.
    EXPECT_TRUE(PixelNear(image, -2.6f, 5.8f, background));

    const auto texel = [](int tx, int ty, const ColorRGBAf& tint, float (&out)[3])
    {
        uint8_t rgba[4];
        SampleTexturePixel(tx, ty, rgba);
        out[0] = float(rgba[0]) * tint.r;
        out[1] = float(rgba[1]) * tint.g;
        out[2] = float(rgba[2]) * tint.b;
    };
    const SampleSceneNode& player = FindSampleNode("Player");
    const SampleSceneNode& weapon = FindSampleNode("Weapon");
    const SampleSceneNode& enemy = FindSampleNode("Enemy");
    const float playerX = player.localPosition.x;
    const float playerY = player.localPosition.y;
    const float weaponX = playerX + weapon.localPosition.x;
    const float weaponY = playerY + weapon.localPosition.y;
    ASSERT_GT(weapon.sortingOrder, player.sortingOrder);
    ASSERT_GT(weapon.localPosition.z, 0.0f) << "the weapon must lie behind the player for the order to matter";

    // Player texels the weapon does not cover.
    for (const auto& [tx, ty] : {std::pair {3, 3}, std::pair {1, 12}, std::pair {6, 1}})
    {
        float x = 0.0f;
        float y = 0.0f;
        float expected[3];
        TexelCentre(playerX, playerY, tx, ty, x, y);
        texel(tx, ty, player.spriteColor, expected);
        EXPECT_TRUE(PixelNear(image, x, y, expected)) << "player texel " << tx << ", " << ty;
    }
    // Where the two overlap the weapon's tinted texels show.
    for (const auto& [tx, ty] : {std::pair {2, 4}, std::pair {7, 1}, std::pair {0, 9}})
    {
        float x = 0.0f;
        float y = 0.0f;
        float expected[3];
        TexelCentre(weaponX, weaponY, tx, ty, x, y);
        ASSERT_LT(std::fabs(x - playerX), 0.5f);
        ASSERT_LT(std::fabs(y - playerY), 0.5f);
        texel(tx, ty, weapon.spriteColor, expected);
        EXPECT_TRUE(PixelNear(image, x, y, expected)) << "weapon texel " << tx << ", " << ty;
    }
    // The half-transparent enemy over the background.
    ASSERT_LT(enemy.spriteColor.a, 1.0f);
    for (const auto& [tx, ty] : {std::pair {8, 8}, std::pair {5, 10}, std::pair {14, 2}})
    {
        float x = 0.0f;
        float y = 0.0f;
        float expected[3];
        TexelCentre(enemy.localPosition.x, enemy.localPosition.y, tx, ty, x, y);
        texel(tx, ty, enemy.spriteColor, expected);
        for (int c = 0; c < 3; ++c)
            expected[c] = expected[c] * enemy.spriteColor.a + background[c] * (1.0f - enemy.spriteColor.a);
        EXPECT_TRUE(PixelNear(image, x, y, expected)) << "enemy texel " << tx << ", " << ty;
    }

    // The player's left edge, on a row through its lower texels, within a pixel of where it lies.
    int edgeColumn = 0;
    int row = 0;
    WorldToPixel(image, playerX - 0.5f, playerY - 0.3f, edgeColumn, row);
    int firstDrawn = -1;
    for (int column = 0; column < image.width && firstDrawn < 0; ++column)
    {
        const uint8_t* pixel = image.At(column, row);
        if (std::fabs(float(pixel[0]) - background[0]) > 3.0f || std::fabs(float(pixel[1]) - background[1]) > 3.0f
            || std::fabs(float(pixel[2]) - background[2]) > 3.0f)
            firstDrawn = column;
    }
    EXPECT_LE(std::abs(firstDrawn - edgeColumn), 1) << "edge at " << firstDrawn << ", expected " << edgeColumn;
}
} // namespace

#include "Classes/HostEnvironment.h"
#include "Classes/RadirMain.h"
#include "Classes/Tests/ChildProcess.h"
#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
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
#include "Runtime/Platform/iOS/RenderingApi.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"
#include "Tools/SampleDataBuilder/SampleScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>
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

class HostStartupTests : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/radir-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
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

    // The whole program on the data folder, with the extra arguments.
    ChildResult RunPlayer(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {"RadirPlayer", "--data", m_DataFolder});
        return RunInChild(
            [&]
            {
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
    EXPECT_NE(run.output.find(" 8 frames in "), std::string::npos) << run.output;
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

TEST_F(HostStartupTests, BadOptionsAndDataFoldersEndWithOneLineAndStatusTwo)
{
    BuildData(SampleDataOptions {});
    std::filesystem::create_directories(m_Bundle + "/Other");
    // A folder cannot be made below a plain file.
    { std::ofstream(m_Bundle + "/plain") << "x"; }
    const std::vector<std::vector<std::string>> cases = {
        {"RadirPlayer", "--data", m_DataFolder, "--screenshot-every", "2", "--screenshot-dir", m_Bundle + "/plain/shots"},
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

// The sample scene's main camera clears the whole back buffer to its solid background on Mesa:
// the presented frame, read back into the screenshot, is that colour in every pixel.
TEST_F(HostStartupTests, SampleCameraClearsTheBackBufferToItsBackground)
{
    BuildData(SampleDataOptions {});
    const std::string shots = m_Bundle + "/shots";
    const ChildResult run = RunPlayer({"--frames", "4", "--screenshot-every", "2", "--screenshot-dir", shots});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream file(shots + "/frame-000004.png", std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(png.empty()) << run.output;
    PngDecoder decoder;
    decoder.SetMemorySource(png.data(), png.size());
    ASSERT_FALSE(decoder.HasFailed());
    const int width = decoder.GetWidth();
    const int height = decoder.GetHeight();
    ASSERT_GT(width * height, 0);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    decoder.Decode(pixels.data(), width * 4, false, kTexFormatRGBA32);
    ASSERT_FALSE(decoder.HasFailed());
    const uint8_t expected[4] = {uint8_t(kSampleCameraBackground[0] * 255.0f + 0.5f),
        uint8_t(kSampleCameraBackground[1] * 255.0f + 0.5f), uint8_t(kSampleCameraBackground[2] * 255.0f + 0.5f)};
    size_t wrong = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        wrong += pixels[i] != expected[0] || pixels[i + 1] != expected[1] || pixels[i + 2] != expected[2];
    EXPECT_EQ(wrong, 0u) << "first pixel " << int(pixels[0]) << " " << int(pixels[1]) << " " << int(pixels[2]);
}

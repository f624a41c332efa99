/*
 * Checks the engine's start, frames and shut-down from the outside: where a test needs data, one
 * child process writes it into a temporary bundle, a second child runs the engine on it, and the
 * parent judges the exit code and the captured standard output. Checks inside a child are plain
 * comparisons that return a code, since a gtest failure recorded there would stay in the child's
 * memory.
 */
#include "Platform/System/MonotonicClock.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/GameManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "ScriptApi/ScriptApiRegistration.h"
#include "Tools/HeadlessPlayer/HeadlessPlayer.h"
#include "Tools/SampleDataBuilder/SampleDataBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The engine starts and stops once per process, so every engine run (and every sample-data
// build, which brings parts of the engine up too) happens in a forked child; the test process
// itself never touches engine state.
namespace
{
struct ChildResult
{
    // Stays -1 when the temporary file, the fork or the wait failed, a value that no finished
    // child can give.
    int exitCode = -1;
    std::string output; // the child's standard output
};

// Runs `body` in a forked child with standard output sent to a temporary file, and waits for it to
// end. The body's return value becomes the exit code, of which the system keeps the low eight
// bits, so codes must lie within 0 to 255.
ChildResult RunInChild(const std::function<int()>& body)
{
    ChildResult result;
    char outputPath[] = "/tmp/radir-startup-output-XXXXXX";
    const int outputFile = mkstemp(outputPath);
    if (outputFile < 0)
        return result;
    // Text still buffered here would be copied into the child by the fork and written a second
    // time, there into the captured output.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(outputFile, STDOUT_FILENO);
        const int code = body();
        std::fflush(stdout);
        // _exit skips the static destructors and exit handlers inherited from the test process,
        // and it does not flush stdio, hence the flush before it.
        _exit(code);
    }
    close(outputFile);
    int status = 0;
    // A child killed by a signal gives 128 plus the signal number, so a crash with signal 11 reads
    // as 139 and cannot pass for the success code 0.
    if (child > 0 && waitpid(child, &status, 0) == child)
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream stream(outputPath, std::ios::binary);
    std::stringstream contents;
    contents << stream.rdbuf();
    result.output = contents.str();
    std::remove(outputPath);
    return result;
}

// Counts matches that do not overlap, as the search resumes behind the last match: "aa" occurs
// once in "aaa". `part` must not be empty, or the search would not move on.
size_t CountOccurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Codes a child returns for the check that failed; 0 is success.
enum ChildFailure : int
{
    // Counting from 10 keeps these apart from the plain 1 that some bodies return; the values run
    // up to 17.
    kStartFailed = 10,
    kStartSucceeded,
    kNoSceneLoaded,
    kFramesNotRun,
    kManagersOutOfOrder,
    kObjectsLeft,
    kRuntimeGuardBroken,
    kFirstSceneLoadStarted,
};

// Records the slots of the managers in the order they go during shut-down.
std::vector<int>& DestroyedManagerSlots()
{
    // Filled in the child after the fork, so the list in the test process stays empty and no test
    // sees another's entries.
    static std::vector<int> slots;
    return slots;
}

// The slot number itself travels in the user-data pointer, so slot 0 arrives as a null pointer and
// is still a valid entry. Other event types are ignored.
void RecordManagerDestroyed(void* slot, Object*, int eventType)
{
    if (eventType == kObjectEventWillDestroy)
        DestroyedManagerSlots().push_back(int(reinterpret_cast<intptr_t>(slot)));
}

// Slots from the highest down, PlayerSettings' slot 0 last.
bool ManagersWentInReverseSlotOrder()
{
    const std::vector<int>& slots = DestroyedManagerSlots();
    // The size check comes first because back() needs a non-empty list; it also fails a run in
    // which the callbacks did not fire.
    if (slots.size() < 2 || slots.back() != kPlayerSettingsSlot)
        return false;
    for (size_t i = 1; i < slots.size(); ++i)
    {
        // Equal neighbours fail too, so a manager reported twice is caught: 11, 5, 0 passes, while
        // 11, 5, 5, 0 does not.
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

// The host's launch steps without a graphics device, stopping after the engine start without
// graphics; the test then checks the result.
bool StartWithoutGraphics(const std::string& dataFolder)
{
    const char* const arguments[] = {""};
    StartRuntime(1, arguments);
    RegisterScriptApi();
    if (!InitScriptingRuntime(dataFolder.c_str(), dataFolder.c_str(), 1, arguments))
        return false;
    return PlayerInitEngineNoGraphics(
        dataFolder.c_str(), std::filesystem::path(dataFolder).parent_path().string().c_str());
}

class EngineStartupTests : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/radir-startup-XXXXXX";
        // mkdtemp replaces the X characters in place, so the pattern is a writable array and holds
        // the real path afterwards.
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

    std::string m_Bundle;
    std::string m_DataFolder;
};

TEST_F(EngineStartupTests, RunsFramesAndShutsDownWithPlayerSettingsLast)
{
    BuildData(SampleDataOptions {});
    const std::string data = m_DataFolder;
    const ChildResult run = RunInChild(
        [&]
        {
            const char* const arguments[] = {"HeadlessPlayer"};
            // The casts to int in these bodies matter: a lambda's return type is deduced, and
            // returning both ChildFailure and int would not compile.
            if (!StartHeadlessPlayer(data.c_str(), 1, arguments))
                return int(kStartFailed);
            const RuntimeScene* scene = GetRuntimeSceneManager().GetActiveScene();
            if (scene == nullptr || scene->GetRootCount() == 0 || CountLiveObjects(Radir::GameObject::kClassID) == 0)
                return int(kNoSceneLoaded);
            RunHeadlessFrames(12);
            // Twelve is a lower bound, which leaves room for frames counted during the start.
            if (GetTimeManager().GetFrameCount() < 12)
                return int(kFramesNotRun);
            // A second graphics start is a no-op and prints nothing.
            InitializeEngineGraphics();

            // Hooked up just before shut-down, so the record holds this shut-down alone; empty
            // slots are skipped.
            for (int slot = 0; slot < kManagerSlotCount; ++slot)
            {
                if (GameManager* manager = GetGameManagerPtr(slot))
                    manager->AddEvent(&RecordManagerDestroyed, reinterpret_cast<void*>(intptr_t(slot)));
            }
            // ShutdownPlayer is called directly instead of through StopHeadlessPlayer, because the
            // order and the object count have to be checked before StopRuntime.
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

TEST_F(EngineStartupTests, AudioManagerStartsAndTheMixFollowsTheSimulatedClock)
{
    BuildData(SampleDataOptions {});
    const std::string data = m_DataFolder;
    const std::string wav = m_Bundle + "/mix.wav";
    const ChildResult run = RunInChild(
        [&]
        {
            UseHeadlessAudioOutput(wav.c_str());
            const char* const arguments[] = {"HeadlessPlayer"};
            if (!StartHeadlessPlayer(data.c_str(), 1, arguments))
                return int(kStartFailed);
            // In this test kNoSceneLoaded stands for a missing audio manager.
            if (GetGameManagerPtr(kAudioManagerSlot) == nullptr)
                return int(kNoSceneLoaded);
            RunHeadlessFrames(30);
            StopHeadlessPlayer();
            return 0;
        });
    // Stops here on failure, since file_size throws when the file is missing. The size expected
    // below is 44 + 192000 = 192044 bytes.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // 30 frames at 30 frames a second: one second of stereo 16-bit samples at the device's 48 kHz.
    EXPECT_EQ(std::filesystem::file_size(wav), 44u + 48000u * 2u * 2u);
}

TEST_F(EngineStartupTests, MissingGlobalGameManagersFailsTheStart)
{
    SampleDataOptions options;
    options.omitGlobalGameManagers = true;
    BuildData(options);
    const std::string data = m_DataFolder;
    // The result is turned round: the child returns 0 when the start fails.
    const ChildResult run = RunInChild([&] { return StartWithoutGraphics(data) ? int(kStartSucceeded) : 0; });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("No GlobalGameManagers file was found, quitting player!\n"), std::string::npos)
        << run.output;
}

TEST_F(EngineStartupTests, DataArchiveServesTheManagerFiles)
{
    SampleDataOptions options;
    options.packArchive = true;
    BuildData(options);
    // With the loose file gone and the archive in place, a successful start shows that the
    // managers were read from the archive.
    ASSERT_FALSE(std::filesystem::exists(m_DataFolder + "/globalgamemanagers"));
    ASSERT_TRUE(std::filesystem::exists(m_DataFolder + "/data.radir3d"));
    const std::string data = m_DataFolder;
    const ChildResult run = RunInChild(
        [&]
        {
            const char* const arguments[] = {"HeadlessPlayer"};
            if (!StartHeadlessPlayer(data.c_str(), 1, arguments))
                return int(kStartFailed);
            if (CountLiveObjects(Radir::GameObject::kClassID) == 0)
                return int(kNoSceneLoaded);
            RunHeadlessFrames(3);
            StopHeadlessPlayer();
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(EngineStartupTests, MissingManagerObjectIsNamedWithItsSlot)
{
    SampleDataOptions options;
    options.omitManager = "QualitySettings";
    BuildData(options);
    const std::string data = m_DataFolder;
    const ChildResult run = RunInChild(
        [&]
        {
            if (StartWithoutGraphics(data))
                return int(kStartSucceeded);
            // The managers loaded before the failure stay.
            return IsGameManagerSet(kBuildSettingsSlot) && !IsGameManagerSet(kQualitySettingsSlot) ? 0 : 1;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("PlayerInitEngineNoGraphics settings: Failed to load QualitySettings (internal index "
                              "#11).\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and "
                              "platform support versions.\n"),
        std::string::npos)
        << run.output;
}

TEST_F(EngineStartupTests, EmptySceneListFailsTheFirstSceneLoad)
{
    SampleDataOptions options;
    options.emptySceneList = true;
    BuildData(options);
    const std::string data = m_DataFolder;
    const ChildResult run = RunInChild(
        [&]
        {
            const char* const arguments[] = {"HeadlessPlayer"};
            // The start must fail here, yet it leaves enough running for the scene manager to be
            // asked directly below.
            if (StartHeadlessPlayer(data.c_str(), 1, arguments))
                return int(kStartSucceeded);
            // Asked directly, the load starts nothing either.
            if (LoadLevelZero(true) != nullptr || GetRuntimeSceneManager().GetSceneCount() != 1)
                return int(kFirstSceneLoadStarted);
            return 0;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(
        run.output.find("The build settings list no scenes, so there is no first scene to load."), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("   first scene load failed\n"), std::string::npos) << run.output;
}

TEST_F(EngineStartupTests, RuntimeStartsOnceAndStopsOnlyWhenStarted)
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
            // The changed directory serves as a marker: if the second start did its work again,
            // the directory or the file system pointer could differ.
            FileSystem::SetCurrentDirectory("/tmp");
            StartRuntime(1, arguments);
            if (fileSystem == nullptr || GetFileSystem() != fileSystem || FileSystem::GetCurrentDirectory() != "/tmp")
                return int(kRuntimeGuardBroken);
            if (GetRuntimePlatform() != 8)
                return int(kRuntimeGuardBroken);
            StopRuntime();
            // One stop undoes both calls to StartRuntime, so starts are not counted, and the
            // directory is cleared with the file system.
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
            // The expected paths show the "Library/" prefix replaced by the data folder, whereas
            // "Resources/" is kept below it.
            const bool resolved
                = manager.GetRealPath("Library/radir default resources") == "/bundle/Data/radir default resources"
                && manager.GetRealPath("Resources/radir_builtin_extra") == "/bundle/Data/Resources/radir_builtin_extra";
            // `manager` refers to the object destroyed here, so the result is stored beforehand;
            // the teardown reverses the order of creation.
            DestroyPersistentManager();
            StopRuntime();
            return resolved ? 0 : 1;
        });
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
} // namespace

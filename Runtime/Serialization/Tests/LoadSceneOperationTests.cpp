#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Loading/LevelLoadHooks.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/PreloadData.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Stands in for a material: a class that streams in while the load goes on.
EMPTY_TEST_OBJECT_CLASS(StreamedTestMaterial, NamedObject, 21)
// A global manager stored (wrongly) in a scene file.
EMPTY_TEST_OBJECT_CLASS(SceneTestGlobalManager, GlobalGameManager, 326)

std::vector<std::string> s_Steps;
std::vector<int> s_LevelWasLoaded;
InstanceID s_KeptID = 0;

void RecordLevelWasLoaded(Object*, int, MessageArgument& argument)
{
    s_LevelWasLoaded.push_back(argument.value.intValue);
}

const LevelLoadHooks kRecordingHooks = {
    [] { s_Steps.push_back("hideKeyboard"); },
    []
    {
        // The kept object carries hide flag 4 exactly while the world is unloaded.
        Object* kept = Object::IDToPointer(s_KeptID);
        s_Steps.push_back(kept != nullptr && (kept->GetHideFlags() & 4) != 0 ? "unload(kept)" : "unload");
    },
    [] { s_Steps.push_back("afterLoad"); },
    [] { s_Steps.push_back("timing"); },
};

// Each reading one millisecond after the last.
uint64_t s_TickingNanoseconds = 0;
uint64_t TickingClock()
{
    s_TickingNanoseconds += 1000000;
    return s_TickingNanoseconds;
}

uint64_t FrozenClock()
{
    return 0;
}

size_t CountOfClass(int classID)
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(classID, objects, false);
    return objects.size();
}

class LoadSceneOperationTest : public SceneFileTest
{
protected:
    std::vector<ClassRegistration> Classes() const override
    {
        std::vector<ClassRegistration> classes = SceneFileTest::Classes();
        classes.push_back(&StreamedTestMaterial::RegisterClass);
        classes.push_back(&SceneTestGlobalManager::RegisterClass);
        classes.push_back(&PreloadData::RegisterClass);
        return classes;
    }
    void RegisterMessages() override
    {
        RegisterMessageCallback(Transform::kClassID, kLevelWasLoaded, &RecordLevelWasLoaded, kMessageParameterInt);
    }
    void SetUp() override
    {
        // The message list comes from the start-up table.
        m_RunStartupCallbacks = true;
        SceneFileTest::SetUp();
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
        SetLevelLoadHooks(&kRecordingHooks);
        s_Steps.clear();
        s_LevelWasLoaded.clear();
        s_KeptID = 0;
    }
    void TearDown() override
    {
        DestroyPreloadManager();
        for (LoadSceneOperation* operation : m_Operations)
            operation->Release();
        SetLevelLoadHooks(nullptr);
        DestroyRuntimeSceneManager();
        DestroyGameObjects();
        SceneFileTest::TearDown();
    }

    // Leaves first, so no Transform outlives its children's link to it.
    static void DestroyGameObjects()
    {
        dynamic_array<Object*> gameObjects(kMemTempAlloc);
        Object::FindObjectsOfType(Radir::GameObject::kClassID, gameObjects, false);
        for (Object* object : gameObjects)
            DestroyObjectNow(object);
    }

    Radir::GameObject& MakeGameObject(const char* name)
    {
        Radir::GameObject& gameObject = *Create<Radir::GameObject>();
        gameObject.Reset();
        gameObject.SetName(name);
        Transform& transform = *Create<Transform>();
        transform.Reset();
        gameObject.AttachComponent(transform);
        gameObject.Activate();
        return gameObject;
    }

    // A scene file of `assets` plain assets, `materials` streamed ones, a global manager and,
    // when asked, one active game object.
    std::string WriteScene(const std::string& name, int assets, int materials, bool withGameObject = false)
    {
        std::vector<WriteObjectEntry> entries;
        int64_t pathID = 1;
        for (int i = 0; i < assets; ++i)
            entries.push_back({CreateAsset(i), pathID++});
        for (int i = 0; i < materials; ++i)
            entries.push_back({Create<StreamedTestMaterial>(), pathID++});
        entries.push_back({Create<SceneTestGlobalManager>(), pathID++});
        if (withGameObject)
        {
            Radir::GameObject& gameObject = MakeGameObject("Receiver");
            entries.push_back({gameObject.GetTransform(), pathID++});
            entries.push_back({&gameObject, pathID++});
        }
        const std::string path = PathTo(name);
        WriteAndForget(path, entries);
        return path;
    }

    LoadSceneOperation* Load(const std::string& path, int mode, bool mustCompleteNextFrame = false,
        const std::string& sharedAssets = "", int buildIndex = 3)
    {
        RuntimeScene* scene = nullptr;
        LoadSceneOperation* operation = GetRuntimeSceneManager().CreateAndLoadScene(
            path, path, sharedAssets, buildIndex, mode, mustCompleteNextFrame, scene);
        m_Operations.push_back(operation);
        return operation;
    }

    // Frames until the operation is done; the count, or -1 after too many.
    static int FramesUntilDone(LoadSceneOperation& operation)
    {
        for (int frame = 1; frame <= 20000; ++frame)
        {
            GetPreloadManager().IntegrateOnMainThread();
            if (operation.IsDone())
                return frame;
            Thread::Sleep(0.0002);
        }
        return -1;
    }

    static bool WaitUntilLoaded(LoadSceneOperation& operation)
    {
        for (int i = 0; i < 20000 && operation.GetState() != PreloadManagerOperation::kLoaded; ++i)
            Thread::Sleep(0.0005);
        return operation.GetState() == PreloadManagerOperation::kLoaded;
    }

    std::vector<LoadSceneOperation*> m_Operations;
};
} // namespace

// Streamed classes join the live set while the load goes on; everything else waits for the
// activation, which allowSceneActivation holds back at progress 0.9 while frames keep running.
TEST_F(LoadSceneOperationTest, StreamsWhileFramesRunAndActivatesWhenAllowed)
{
    const std::string path = WriteScene("level1", 40, 25);
    LoadSceneOperation& operation = *Load(path, RuntimeSceneManager::kLoadAdditive);
    operation.SetAllowSceneActivation(false);
    RuntimeScene* scene = operation.GetScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetLoadState(), RuntimeScene::kLoading);

    int frames = 0;
    while ((operation.GetState() != PreloadManagerOperation::kLoaded || CountOfClass(21) < 25) && frames < 20000)
    {
        GetPreloadManager().IntegrateOnMainThread();
        ++frames;
        Thread::Sleep(0.0002);
    }
    for (int i = 0; i < 5; ++i)
        GetPreloadManager().IntegrateOnMainThread();
    EXPECT_EQ(CountOfClass(StreamedTestMaterial::kClassID), 25u);
    EXPECT_EQ(CountOfClass(PersistenceTestAsset::kClassID), 0u);
    EXPECT_FALSE(operation.IsDone());
    EXPECT_FLOAT_EQ(operation.GetProgress(), 0.9f);

    operation.SetAllowSceneActivation(true);
    const int activationFrames = FramesUntilDone(operation);
    EXPECT_GE(activationFrames, 1);
    EXPECT_LE(activationFrames, 2);
    EXPECT_FLOAT_EQ(operation.GetProgress(), 1.0f);
    EXPECT_FALSE(operation.HasFailed());
    EXPECT_EQ(operation.GetScene(), nullptr);
    EXPECT_EQ(scene->GetLoadState(), RuntimeScene::kLoaded);
    EXPECT_EQ(CountOfClass(PersistenceTestAsset::kClassID), 40u);
    EXPECT_EQ(PersistenceTestAsset::s_AfterLoadOrder.size(), 40u);
    // A scene never brings global managers.
    EXPECT_EQ(CountOfClass(SceneTestGlobalManager::kClassID), 0u);
    // An additive load runs none of the player's level steps.
    EXPECT_TRUE(s_Steps.empty());
}

// The clock is read before each record: with a 4 ms budget and a clock that moves 1 ms per
// reading, three records fit.
TEST_F(LoadSceneOperationTest, StreamedIntegrationStopsAtTheBudget)
{
    const std::string path = WriteScene("level1", 0, 10);
    LoadSceneOperation& operation = *Load(path, RuntimeSceneManager::kLoadAdditive);
    // A zero budget starts the thread and integrates nothing.
    GetPreloadManager().IntegrateNext(0, 0);
    ASSERT_TRUE(WaitUntilLoaded(operation));
    EXPECT_EQ(CountOfClass(StreamedTestMaterial::kClassID), 0u);
    GetPreloadManager().SetClock(&TickingClock);
    EXPECT_FALSE(operation.IntegrateQueuedObjects(4));
    EXPECT_EQ(CountOfClass(StreamedTestMaterial::kClassID), 3u);
    EXPECT_FALSE(operation.IntegrateQueuedObjects(4));
    EXPECT_EQ(CountOfClass(StreamedTestMaterial::kClassID), 6u);
    GetPreloadManager().SetClock(&FrozenClock);
    EXPECT_TRUE(operation.IntegrateQueuedObjects(100));
    EXPECT_EQ(CountOfClass(StreamedTestMaterial::kClassID), 10u);
}

// The activation comes one frame after the frame that found the loading half done and the
// queues empty.
TEST_F(LoadSceneOperationTest, ActivationWaitsOneFrameAfterTheQueuesDrain)
{
    const std::string path = WriteScene("level1", 3, 2);
    LoadSceneOperation& operation = *Load(path, RuntimeSceneManager::kLoadAdditive);
    // A clock that stands still keeps a busy machine from splitting the frames differently.
    GetPreloadManager().SetClock(&FrozenClock);
    // Starts the thread; with no budget the two materials stay queued whenever the load ends.
    GetPreloadManager().IntegrateNext(0, 0);
    ASSERT_TRUE(WaitUntilLoaded(operation));
    GetPreloadManager().IntegrateOnMainThread();
    EXPECT_FALSE(operation.IsDone());
    EXPECT_EQ(CountOfClass(StreamedTestMaterial::kClassID), 2u);
    GetPreloadManager().IntegrateOnMainThread();
    EXPECT_TRUE(operation.IsDone());
}

// A file that cannot be read still ends the load as done with progress 1 and a loaded scene,
// as callers expect, but the error is logged and the operation reports the failure.
TEST_F(LoadSceneOperationTest, UnreadableSceneFileCompletesAsFailed)
{
    const std::string garbage = PathTo("level7");
    WriteFileBytes(garbage, std::vector<uint8_t>(64, 0xAB));
    const std::string missing = PathTo("level8");
    for (const std::string& path : {garbage, missing})
    {
        SCOPED_TRACE(path);
        LogCapture log;
        LoadSceneOperation& operation = *Load(path, RuntimeSceneManager::kLoadAdditive);
        RuntimeScene* scene = operation.GetScene();
        GetPreloadManager().FinishAllOperations();
        EXPECT_TRUE(operation.IsDone());
        EXPECT_FLOAT_EQ(operation.GetProgress(), 1.0f);
        EXPECT_TRUE(operation.HasFailed());
        EXPECT_TRUE(log.Contains("'" + path + "'"));
        if (path == missing)
        {
            EXPECT_TRUE(log.Contains("Unknown error occurred while loading '" + path + "'."));
        }
        EXPECT_EQ(scene->GetLoadState(), RuntimeScene::kLoaded);
    }
}

// A scene named relative to the data folder is reported with the folder it was looked for in;
// a scene file too new says so, once.
TEST_F(LoadSceneOperationTest, MissingAndTooNewSceneMessages)
{
    const std::string folder = PathTo("data");
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> newer(64, 0);
    newer[7] = 64; // file size, big-endian
    newer[11] = 16; // format version
    newer[15] = 32; // data offset
    WriteFileBytes(folder + "/level5", newer);
    const CoreString previous = FileSystem::SetCurrentDirectory(folder.c_str());
    LogCapture log;
    for (const char* name : {"level4", "level5"})
    {
        LoadSceneOperation& operation = *Load(name, RuntimeSceneManager::kLoadAdditive);
        GetPreloadManager().FinishAllOperations();
        EXPECT_TRUE(operation.HasFailed()) << name;
    }
    FileSystem::SetCurrentDirectory(previous.c_str());
    EXPECT_TRUE(log.Contains("Unknown error occurred while loading '" + folder + "/level4'."));
    const std::string tooNew
        = "Failed to load 'level5' because its serialized file version is higher than what this version of Radir "
          "supports.";
    const std::vector<std::string> messages = log.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), tooNew), 1);
}

TEST_F(LoadSceneOperationTest, MustCompleteNextFrameFinishesEarlierLoadsToo)
{
    LoadSceneOperation& earlier = *Load(WriteScene("level1", 20, 5), RuntimeSceneManager::kLoadAdditive);
    LoadSceneOperation& urgent = *Load(WriteScene("level2", 3, 1), RuntimeSceneManager::kLoadAdditive, true);
    GetPreloadManager().IntegrateOnMainThread();
    EXPECT_TRUE(earlier.IsDone());
    EXPECT_TRUE(urgent.IsDone());
    EXPECT_EQ(CountOfClass(PersistenceTestAsset::kClassID), 23u);
}

// The player's steps run for single and first-scene loads in their order, with the kept objects
// marked during the world unload; "OnLevelWasLoaded" goes out for a single load only.
TEST_F(LoadSceneOperationTest, LevelStepsAndLevelWasLoadedByLoadMode)
{
    struct Case
    {
        int mode;
        std::vector<std::string> steps;
        std::vector<int> levelWasLoaded;
    };
    const Case cases[] = {
        {RuntimeSceneManager::kLoadSingle, {"hideKeyboard", "unload(kept)", "afterLoad", "timing"}, {3, 3, 3}},
        {RuntimeSceneManager::kLoadAdditive, {}, {}},
        {RuntimeSceneManager::kLoadFirstScene, {"hideKeyboard", "unload(kept)", "afterLoad", "timing"}, {}},
    };
    const std::string path = WriteScene("level3", 2, 1, true);
    for (const Case& test : cases)
    {
        DestroyGameObjects();
        Radir::GameObject& kept = MakeGameObject("Kept");
        Radir::GameObject& alreadyHidden = MakeGameObject("Hidden");
        alreadyHidden.SetHideFlags(4);
        // Kept too, but inactive in the hierarchy: its child is active itself and still hears
        // nothing.
        Radir::GameObject& sleeping = MakeGameObject("Sleeping");
        Radir::GameObject& sleepingChild = MakeGameObject("SleepingChild");
        ASSERT_TRUE(sleepingChild.GetTransform()->SetParent(sleeping.GetTransform()));
        sleeping.SetActive(false);
        ASSERT_TRUE(sleepingChild.IsActive());
        s_KeptID = kept.GetInstanceID();
        ASSERT_TRUE(GetRuntimeSceneManager().DontDestroyOnLoad(kept));
        ASSERT_TRUE(GetRuntimeSceneManager().DontDestroyOnLoad(alreadyHidden));
        ASSERT_TRUE(GetRuntimeSceneManager().DontDestroyOnLoad(sleeping));
        s_Steps.clear();
        s_LevelWasLoaded.clear();

        LoadSceneOperation& operation = *Load(path, test.mode);
        ASSERT_GT(FramesUntilDone(operation), 0);
        EXPECT_EQ(s_Steps, test.steps) << "mode " << test.mode;
        // Every game object active in the hierarchy hears it: the loaded receiver and the two
        // active kept ones.
        EXPECT_EQ(s_LevelWasLoaded, test.levelWasLoaded) << "mode " << test.mode;
        EXPECT_EQ(kept.GetHideFlags() & 4, 0) << "mode " << test.mode;
        EXPECT_EQ(alreadyHidden.GetHideFlags() & 4, 4) << "mode " << test.mode;
        GetPreloadManager().FinishAllOperations();
    }
}

// A load dropped at quit before the thread took it removes its scene record when the last
// reference goes.
TEST_F(LoadSceneOperationTest, LoadDroppedAtShutdownRemovesItsScene)
{
    LoadSceneOperation* operation = Load(WriteScene("level1", 2, 1), RuntimeSceneManager::kLoadAdditive);
    m_Operations.clear();
    const int handle = operation->GetScene()->GetHandle();
    ASSERT_NE(GetRuntimeSceneManager().GetSceneByHandle(handle), nullptr);
    StopPreloadManagerIfCreated();
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FALSE(GetPreloadManager().HasPendingWork());
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->Release();
    EXPECT_EQ(GetRuntimeSceneManager().GetSceneByHandle(handle), nullptr);
    EXPECT_EQ(CountOfClass(PersistenceTestAsset::kClassID), 0u);
}

// The shared-assets file's preload list brings in assets of other files before the scene's
// objects; they join the live set through the integration queue.
TEST_F(LoadSceneOperationTest, PreloadListOfTheSharedAssetsIsLoaded)
{
    const std::string resources = PathTo("resources.assets");
    PersistenceTestAsset* preloaded = CreateAsset(500, "Preloaded");
    WriteObjectEntry resourceEntries[] = {{preloaded, 4}};
    ASSERT_TRUE(Manager().WriteFile(resources.c_str(), resourceEntries, 1));
    PreloadData* preload = Create<PreloadData>();
    preload->m_Assets.push_back(PPtr<Object>(preloaded->GetInstanceID()));
    const std::string shared = PathTo("sharedassets1.assets");
    PersistenceTestAsset* sharedAsset = CreateAsset(600, "Shared");
    WriteAndForget(shared, {{preload, 1}, {sharedAsset, 2}});
    DestroyObjectNow(preloaded);
    const std::string path = WriteScene("level1", 1, 0);

    LoadSceneOperation& operation = *Load(path, RuntimeSceneManager::kLoadAdditive, false, shared);
    ASSERT_GT(FramesUntilDone(operation), 0);
    std::vector<int32_t> values;
    dynamic_array<Object*> assets(kMemTempAlloc);
    Object::FindObjectsOfType(PersistenceTestAsset::kClassID, assets, false);
    for (Object* asset : assets)
        values.push_back(static_cast<PersistenceTestAsset*>(asset)->m_Value);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, std::vector<int32_t>({0, 500, 600}));
    EXPECT_FALSE(operation.HasFailed());
}

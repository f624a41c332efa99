// Scene loads from start to end: the scene manager queues the load on the preload manager, the
// loading thread reads the files this test writes, and the player's level transition steps run
// inside the activation.
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/Player/LevelTransition.h"
#include "Runtime/Player/Tests/LevelTransitionTestSupport.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/PreloadData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kBuildIndex = 1;

class SceneLoadingTests : public LevelTransitionTest
{
protected:
    void SetUp() override
    {
        LevelTransitionTest::SetUp();
        InstallLevelTransitionHooks();
        WriteSceneFiles();
    }
    void TearDown() override
    {
        GetPreloadManager().Shutdown();
        DestroyPreloadManager();
        LevelTransitionTest::TearDown();
    }

    // "level1": a root "Loaded" with a child "LoadedChild", each with a probe;
    // "sharedassets1.assets": the preload list at path id 1.
    void WriteSceneFiles()
    {
        Radir::GameObject& root = MakeGameObject("Loaded");
        Radir::GameObject& child = MakeGameObject("LoadedChild", &root);
        Object* rootProbe = AddProbe(root);
        Object* childProbe = AddProbe(child);
        WriteAndForget(PathTo("level1"),
            {{childProbe, 6}, {child.GetTransform(), 5}, {&child, 4}, {rootProbe, 3}, {root.GetTransform(), 2},
                {&root, 1}});
        Object* preload = Object::CreateByClassID(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        WriteAndForget(PathTo("sharedassets1.assets"), {{preload, 1}});
    }

    static Object* AddProbe(Radir::GameObject& gameObject)
    {
        CoreString error;
        return AddComponent(gameObject, LevelProbe::kClassID, nullptr, &error);
    }

    void WriteAndForget(const std::string& path, std::vector<WriteObjectEntry> entries)
    {
        ASSERT_TRUE(GetPersistentManager()->WriteFile(path.c_str(), entries.data(), int(entries.size())));
        for (const WriteObjectEntry& entry : entries)
            DestroyObjectNow(entry.object);
        GetPersistentManager()->UnloadStream(path.c_str());
    }

    // Queues the load as a script request would and runs frames until nothing is left to do.
    RuntimeScene* LoadLevel(int loadMode)
    {
        RuntimeScene* scene = nullptr;
        LoadSceneOperation* operation = GetRuntimeSceneManager().CreateAndLoadScene("Assets/Level1.radir",
            PathTo("level1"), PathTo("sharedassets1.assets"), kBuildIndex, loadMode, false, scene);
        EXPECT_NE(operation, nullptr);
        if (operation == nullptr)
            return nullptr;
        for (int frame = 0; frame < 5000 && (!operation->IsDone() || GetPreloadManager().HasPendingWork()); ++frame)
        {
            GetPreloadManager().IntegrateOnMainThread();
            usleep(200);
        }
        EXPECT_TRUE(operation->IsDone());
        EXPECT_FALSE(operation->HasFailed());
        operation->Release();
        return scene;
    }

    static Radir::GameObject* FindGameObject(const char* name)
    {
        dynamic_array<Object*> gameObjects(kMemTempAlloc);
        Object::FindObjectsOfType(Radir::GameObject::kClassID, gameObjects, false);
        for (Object* object : gameObjects)
        {
            if (std::string(object->GetName()) == name)
                return static_cast<Radir::GameObject*>(object);
        }
        return nullptr;
    }

    static std::vector<std::string> SortedReceived()
    {
        std::vector<std::string> received = LevelProbe::Received();
        std::sort(received.begin(), received.end());
        return received;
    }
};
} // namespace

TEST_F(SceneLoadingTests, SingleLoadReplacesTheWorldKeepsDontDestroyOnLoadAndCollectsAfterwards)
{
    const InstanceID old = MakeGameObject("Old").GetInstanceID();
    Radir::GameObject& keeper = MakeGameObject("Keeper");
    const InstanceID keeperChild = MakeGameObject("KeeperChild", &keeper).GetInstanceID();
    AddProbe(keeper);
    ASSERT_TRUE(GetRuntimeSceneManager().DontDestroyOnLoad(keeper));
    const InstanceID keeperID = keeper.GetInstanceID();
    const InstanceID orphan
        = Object::CreateByClassID(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID();
    static bool orphanAliveAtActivation;
    static InstanceID watched;
    watched = orphan;
    orphanAliveAtActivation = false;
    LevelProbe::s_OnReceived = [] { orphanAliveAtActivation = Object::IDToPointer(watched) != nullptr; };

    ConsoleCapture console;
    RuntimeScene* scene = LoadLevel(RuntimeSceneManager::kLoadSingle);

    EXPECT_FALSE(Alive(old));
    ASSERT_TRUE(Alive(keeperID));
    EXPECT_TRUE(Alive(keeperChild));
    EXPECT_EQ(keeper.GetHideFlags() & 4, 0) << "the keep mark is taken off again";

    Radir::GameObject* loaded = FindGameObject("Loaded");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(FindGameObject("LoadedChild"), nullptr);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(GetRuntimeSceneManager().GetActiveScene(), scene);
    EXPECT_EQ(scene->GetLoadState(), RuntimeScene::kLoaded);
    EXPECT_EQ(loaded->GetTransform()->GetScene(), scene);

    const std::vector<std::string> expected = {"Keeper:1", "Loaded:1", "LoadedChild:1"};
    EXPECT_EQ(SortedReceived(), expected);
    EXPECT_NE(console.Text().find("UnloadTime: "), std::string::npos) << console.Text();
    EXPECT_TRUE(orphanAliveAtActivation) << "the collection runs after the activation";
    EXPECT_FALSE(Alive(orphan)) << "and then frees what nothing refers to";
}

TEST_F(SceneLoadingTests, AdditiveAndFirstSceneLoadsSendNoLevelLoadedMessage)
{
    struct Case
    {
        int loadMode;
        bool replacesWorld;
    };
    for (const Case& c :
        {Case {RuntimeSceneManager::kLoadAdditive, false}, Case {RuntimeSceneManager::kLoadFirstScene, true}})
    {
        SCOPED_TRACE("load mode " + std::to_string(c.loadMode));
        LevelProbe::Received().clear();
        Radir::GameObject& old = MakeGameObject("Old");
        AddProbe(old);
        const InstanceID oldID = old.GetInstanceID();
        const InstanceID orphan
            = Object::CreateByClassID(PreloadData::kClassID, 0, kMemBaseObject, kCreateObjectDefault)->GetInstanceID();

        ConsoleCapture console;
        RuntimeScene* scene = LoadLevel(c.loadMode);

        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetLoadState(), RuntimeScene::kLoaded);
        EXPECT_NE(FindGameObject("Loaded"), nullptr);
        EXPECT_TRUE(LevelProbe::Received().empty());
        EXPECT_EQ(Alive(oldID), !c.replacesWorld);
        EXPECT_EQ(console.Text().find("UnloadTime: ") != std::string::npos, c.replacesWorld);
        EXPECT_TRUE(Alive(orphan)) << "only a single load queues a collection";
        DestroyObjectNow(Object::IDToPointer(orphan));
    }
}

#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/LevelGameManager.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/Tests/PersistentManagerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The per-scene settings manager of table slot 24, found by its name.
EMPTY_TEST_OBJECT_CLASS(RenderSettings, LevelGameManager, 104)

// Scenes written to files and loaded back through the preload manager, with the scene manager's
// records checked along the way.
class RuntimeSceneLoadingTest : public PersistentManagerTest
{
protected:
    std::vector<ClassRegistration> Classes() const override
    {
        std::vector<ClassRegistration> classes = PersistentManagerTest::Classes();
        for (ClassRegistration registration : {&Radir::GameObject::RegisterClass, &Transform::RegisterClass,
                 &LevelGameManager::RegisterClass, &RenderSettings::RegisterClass})
            classes.push_back(registration);
        return classes;
    }

    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        Radir::GameObject::InitializeClass();
        RunStartupCallbacks();
        CreateMessageDispatchTable();
        BuildMessageDispatchTable();
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
    }

    void TearDown() override
    {
        DestroyPreloadManager();
        for (int i = 0; i < Manager().GetSceneCount(); ++i)
            Manager().GetSceneAt(i)->UnlinkRoots();
        DestroyRuntimeSceneManager();
        dynamic_array<Object*> gameObjects(kMemTempAlloc);
        Object::FindObjectsOfType(Radir::GameObject::kClassID, gameObjects, false);
        for (Object* gameObject : gameObjects)
            DestroyObjectNow(gameObject);
        PersistentManagerTest::TearDown();
        CleanupMessageDispatchTable();
        Radir::GameObject::CleanupClass();
    }

    static RuntimeSceneManager& Manager() { return GetRuntimeSceneManager(); }

    // A scene file of active root game objects with the names, and a RenderSettings when asked.
    std::string WriteScene(const std::string& name, const std::vector<const char*>& roots, bool withRenderSettings)
    {
        std::vector<WriteObjectEntry> entries;
        int64_t pathID = 1;
        for (const char* rootName : roots)
        {
            Radir::GameObject& gameObject = *Create<Radir::GameObject>();
            gameObject.Reset();
            gameObject.SetName(rootName);
            Transform& transform = *Create<Transform>();
            transform.Reset();
            gameObject.AttachComponent(transform);
            gameObject.Activate();
            entries.push_back({&transform, pathID++});
            entries.push_back({&gameObject, pathID++});
        }
        if (withRenderSettings)
            entries.push_back({Create<RenderSettings>(), pathID++});
        const std::string path = PathTo(name);
        WriteAndForget(path, entries);
        return path;
    }

    static std::vector<std::string> RootNames(const RuntimeScene& scene)
    {
        std::vector<std::string> names;
        for (ListNode<Transform>* node = scene.GetRoots().First(); node != scene.GetRoots().End();
             node = node->GetNext())
            names.push_back(node->GetOwner()->GetGameObject().GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    static size_t CountOfClass(int classID)
    {
        dynamic_array<Object*> objects(kMemTempAlloc);
        Object::FindObjectsOfType(classID, objects, false);
        return objects.size();
    }
};
} // namespace

TEST_F(RuntimeSceneLoadingTest, LoadedScenesAreActivatedMergedAndUnloaded)
{
    Manager().CreateAndActivateEmptyScene();
    RuntimeScene* startScene = Manager().GetActiveScene();
    const std::string firstPath = WriteScene("level1", {"A1", "A2"}, true);
    const std::string secondPath = WriteScene("level2", {"B1"}, false);

    RuntimeScene* first
        = Manager().LoadScene("Assets/First.radir", firstPath, "", 1, RuntimeSceneManager::kLoadAdditive);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLoadState(), RuntimeScene::kLoaded);
    EXPECT_EQ(std::string(first->GetSceneName().c_str()), "First");
    EXPECT_EQ(RootNames(*first), (std::vector<std::string> {"A1", "A2"}));
    // The stored RenderSettings (a file's object, so a positive id) is the scene's own; an
    // additive load leaves the active scene alone.
    Object* firstSettings = first->GetLevelManager(1);
    ASSERT_NE(firstSettings, nullptr);
    EXPECT_GT(firstSettings->GetInstanceID(), 0);
    EXPECT_EQ(Manager().GetActiveScene(), startScene);
    EXPECT_EQ(GetGameManagerPtr(kRenderSettingsSlot), startScene->GetLevelManager(1));

    RuntimeScene* second
        = Manager().LoadScene("Assets/Second.radir", secondPath, "", 2, RuntimeSceneManager::kLoadAdditive);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(RootNames(*second), std::vector<std::string> {"B1"});
    // No RenderSettings came with it, so it got a default one.
    EXPECT_LT(second->GetLevelManagerID(1), 0);
    EXPECT_NE(second->GetLevelManager(1), nullptr);

    EXPECT_TRUE(Manager().SetActiveScene(first));
    EXPECT_EQ(GetGameManagerPtr(kRenderSettingsSlot), firstSettings);

    EXPECT_TRUE(Manager().MergeScenes(second, first));
    EXPECT_EQ(RootNames(*first), (std::vector<std::string> {"A1", "A2", "B1"}));
    EXPECT_EQ(Manager().GetSceneCount(), 2);
    EXPECT_EQ(CountOfClass(RenderSettings::kClassID), 2u);

    EXPECT_TRUE(Manager().UnloadAndRemoveScene(first));
    EXPECT_EQ(Manager().GetActiveScene(), startScene);
    EXPECT_EQ(GetGameManagerPtr(kRenderSettingsSlot), startScene->GetLevelManager(1));
    EXPECT_EQ(CountOfClass(Radir::GameObject::kClassID), 0u);
    EXPECT_EQ(CountOfClass(RenderSettings::kClassID), 1u);
    EXPECT_EQ(Manager().GetSceneCount(), 1);
}

// Only a single-scene load queues the collection of unused assets behind it.
TEST_F(RuntimeSceneLoadingTest, OnlyASingleLoadCollectsUnusedAssetsAfterwards)
{
    Manager().CreateAndActivateEmptyScene();
    const std::string path = WriteScene("level1", {"Root"}, false);
    const char* const kCollectionLine = "Unloading ";
    for (int mode :
        {RuntimeSceneManager::kLoadAdditive, RuntimeSceneManager::kLoadFirstScene, RuntimeSceneManager::kLoadSingle})
    {
        testing::internal::CaptureStdout();
        Manager().LoadScene("Assets/Scene.radir", path, "", 1, mode);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(output.find(kCollectionLine) != std::string::npos, mode == RuntimeSceneManager::kLoadSingle)
            << "mode " << mode << ": " << output;
    }
}

// A load still queued when the preload manager shuts down drops its record with it.
TEST_F(RuntimeSceneLoadingTest, ALoadDroppedAtShutdownRemovesItsScene)
{
    const std::string path = WriteScene("level1", {"Root"}, false);
    RuntimeScene* scene = nullptr;
    LoadSceneOperation* operation = Manager().CreateAndLoadScene(
        "Assets/Scene.radir", path, "", 1, RuntimeSceneManager::kLoadAdditive, false, scene);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(scene->GetLoadState(), RuntimeScene::kLoading);
    EXPECT_EQ(Manager().GetSceneCount(), 1);

    GetPreloadManager().Shutdown();
    operation->Release();
    EXPECT_EQ(Manager().GetSceneCount(), 0);
    EXPECT_EQ(Manager().GetActiveScene(), nullptr);
}

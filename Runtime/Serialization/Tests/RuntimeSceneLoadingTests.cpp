/*
 * Writes small scenes to files, loads them through the scene manager and preload manager, and
 * checks the scene records, their root objects and the active settings manager. The fixture starts
 * a test with a fresh scene manager and takes everything down in a fixed order. Later tests
 * install static query callbacks that stand in for the build list and for loaded bundles, and
 * reset them to null at the end. Operations handed to a test are released by it once it is done
 * with them.
 */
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
class RuntimeSceneLoadingTest : public SceneFileTest
{
protected:
    std::vector<ClassRegistration> Classes() const override
    {
        std::vector<ClassRegistration> classes = SceneFileTest::Classes();
        classes.push_back(&LevelGameManager::RegisterClass);
        classes.push_back(&RenderSettings::RegisterClass);
        return classes;
    }

    void SetUp() override
    {
        // The flag is set ahead of the base set-up so that it is already in place when that runs.
        m_RunStartupCallbacks = true;
        SceneFileTest::SetUp();
        // Replacing the scene manager gives the test an empty scene list. The shutdown test
        // depends on this when it expects exactly one record after queuing one load.
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
    }

    void TearDown() override
    {
        // The order matters. The preload manager goes first, so no queued load is left to touch a
        // scene. Root lists are then unlinked while the scenes still exist, because the transforms
        // in them outlive the scene manager and are destroyed only afterwards, with their game
        // objects.
        DestroyPreloadManager();
        for (int i = 0; i < SceneManager().GetSceneCount(); ++i)
            SceneManager().GetSceneAt(i)->UnlinkRoots();
        DestroyRuntimeSceneManager();
        // The objects are gathered into an array first, so destroying them does not disturb the
        // search that finds them.
        dynamic_array<Object*> gameObjects(kMemTempAlloc);
        Object::FindObjectsOfType(Radir::GameObject::kClassID, gameObjects, false);
        for (Object* gameObject : gameObjects)
            DestroyObjectNow(gameObject);
        SceneFileTest::TearDown();
    }

    static RuntimeSceneManager& SceneManager() { return GetRuntimeSceneManager(); }

    // A scene file of active root game objects with the names, and a RenderSettings when asked.
    std::string WriteScene(const std::string& name, const std::vector<const char*>& roots, bool withRenderSettings)
    {
        std::vector<WriteObjectEntry> entries;
        // Path ids are consecutive from 1, transform before game object. Roots A1 and A2 take ids
        // 1 to 4, and a RenderSettings then gets 5.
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

    // Walks the scene's linked list of root transforms up to its end node. The names are sorted so
    // that comparisons don't depend on the order in which roots were linked.
    static std::vector<std::string> RootNames(const RuntimeScene& scene)
    {
        std::vector<std::string> names;
        for (ListNode<Transform>* node = scene.GetRoots().First(); node != scene.GetRoots().End();
             node = node->GetNext())
            names.push_back(node->GetOwner()->GetGameObject().GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Counts the objects of a class in memory, whichever scene they belong to.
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
    SceneManager().CreateAndActivateEmptyScene();
    RuntimeScene* startScene = SceneManager().GetActiveScene();
    const std::string firstPath = WriteScene("level1", {"A1", "A2"}, true);
    const std::string secondPath = WriteScene("level2", {"B1"}, false);

    RuntimeScene* first
        = SceneManager().LoadScene("Assets/First.radir", firstPath, "", 1, RuntimeSceneManager::kLoadAdditive);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLoadState(), RuntimeScene::kLoaded);
    // The scene name is the file name of the path without its folder and extension.
    EXPECT_EQ(std::string(first->GetSceneName().c_str()), "First");
    EXPECT_EQ(RootNames(*first), (std::vector<std::string> {"A1", "A2"}));
    // The stored RenderSettings (a file's object, so a positive id) is the scene's own; an
    // additive load leaves the active scene alone.
    Object* firstSettings = first->GetLevelManager(1);
    ASSERT_NE(firstSettings, nullptr);
    EXPECT_GT(firstSettings->GetInstanceID(), 0);
    EXPECT_EQ(SceneManager().GetActiveScene(), startScene);
    // The global table still points to the start scene's settings: it follows the active scene,
    // not the latest load. Index 1 in a scene's own managers is the counterpart of this slot.
    EXPECT_EQ(GetGameManagerPtr(kRenderSettingsSlot), startScene->GetLevelManager(1));

    RuntimeScene* second
        = SceneManager().LoadScene("Assets/Second.radir", secondPath, "", 2, RuntimeSceneManager::kLoadAdditive);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(RootNames(*second), std::vector<std::string> {"B1"});
    // No RenderSettings came with it, so it got a default one.
    EXPECT_LT(second->GetLevelManagerID(1), 0);
    EXPECT_NE(second->GetLevelManager(1), nullptr);

    EXPECT_TRUE(SceneManager().SetActiveScene(first));
    // Activating the scene swaps its own settings manager into the global slot.
    EXPECT_EQ(GetGameManagerPtr(kRenderSettingsSlot), firstSettings);

    // Merging moves the roots of the second scene into the first and removes the emptied record,
    // so three scenes become two. Its default RenderSettings goes too, leaving those of the start
    // scene and the first.
    EXPECT_TRUE(SceneManager().MergeScenes(second, first));
    EXPECT_EQ(RootNames(*first), (std::vector<std::string> {"A1", "A2", "B1"}));
    EXPECT_EQ(SceneManager().GetSceneCount(), 2);
    EXPECT_EQ(CountOfClass(RenderSettings::kClassID), 2u);

    // The removed scene is the active one, so the start scene takes over and its settings return
    // to the global slot. B1 disappears as well, since the merge made it part of this scene.
    EXPECT_TRUE(SceneManager().UnloadAndRemoveScene(first));
    EXPECT_EQ(SceneManager().GetActiveScene(), startScene);
    EXPECT_EQ(GetGameManagerPtr(kRenderSettingsSlot), startScene->GetLevelManager(1));
    EXPECT_EQ(CountOfClass(Radir::GameObject::kClassID), 0u);
    EXPECT_EQ(CountOfClass(RenderSettings::kClassID), 1u);
    EXPECT_EQ(SceneManager().GetSceneCount(), 1);
}

// Only a single-scene load queues the collection of unused assets behind it.
TEST_F(RuntimeSceneLoadingTest, OnlyASingleLoadCollectsUnusedAssetsAfterwards)
{
    SceneManager().CreateAndActivateEmptyScene();
    const std::string path = WriteScene("level1", {"Root"}, false);
    const char* const kCollectionLine = "Unloading ";
    for (int mode :
        {RuntimeSceneManager::kLoadAdditive, RuntimeSceneManager::kLoadFirstScene, RuntimeSceneManager::kLoadSingle})
    {
        // Output is captured separately for each mode, so a collection line from one load can't
        // count for another.
        testing::internal::CaptureStdout();
        SceneManager().LoadScene("Assets/Scene.radir", path, "", 1, mode);
        const std::string output = testing::internal::GetCapturedStdout();
        // The two sides must agree: the line has to appear for a single load and must be absent
        // for the other two modes.
        EXPECT_EQ(output.find(kCollectionLine) != std::string::npos, mode == RuntimeSceneManager::kLoadSingle)
            << "mode " << mode << ": " << output;
    }
}

// A load still queued when the preload manager shuts down drops its record with it.
TEST_F(RuntimeSceneLoadingTest, ALoadDroppedAtShutdownRemovesItsScene)
{
    const std::string path = WriteScene("level1", {"Root"}, false);
    RuntimeScene* scene = nullptr;
    LoadSceneOperation* operation = SceneManager().CreateAndLoadScene(
        "Assets/Scene.radir", path, "", 1, RuntimeSceneManager::kLoadAdditive, false, scene);
    ASSERT_NE(operation, nullptr);
    // The record is already listed while the load is only queued, before any of the scene's
    // objects are read.
    EXPECT_EQ(scene->GetLoadState(), RuntimeScene::kLoading);
    EXPECT_EQ(SceneManager().GetSceneCount(), 1);

    GetPreloadManager().Shutdown();
    // The test holds its own reference to the operation, which stays valid through the shutdown
    // until this call. The scene pointer must not be used any more, as its record is gone.
    operation->Release();
    EXPECT_EQ(SceneManager().GetSceneCount(), 0);
    EXPECT_EQ(SceneManager().GetActiveScene(), nullptr);
}

namespace
{
// The callbacks below capture nothing, so they get the file paths from these globals. A test must
// set the one it uses before a lookup needs it.
std::string gLevel3Path;
std::string gBundleScenePath;

// Valid indices are 0 to 3. Only index 3 has a path ending in Level2 and a real level file; the
// others share one path and name a file that isn't written.
const SceneBuildListQuery kBuildList = {
    [] { return 4; },
    [](int index) { return CoreString(index == 3 ? "Assets/Scenes/Level2.radir" : "Assets/Other.radir"); },
    [](int index) { return index == 3 ? CoreString(gLevel3Path.c_str()) : CoreString("missing"); },
};
} // namespace

// A load by name finds the build-list entry, reads its level file and keeps the requested name.
TEST_F(RuntimeSceneLoadingTest, ALoadByNameReadsTheLevelFileOfItsBuildIndex)
{
    SceneManager().CreateAndActivateEmptyScene();
    gLevel3Path = WriteScene("level3", {"Hero"}, false);
    SetSceneBuildListQuery(&kBuildList);

    // The build index's shared-assets file is not written here: its load error is expected.
    LoadSceneOperation* operation = SceneManager().LoadSceneAsyncByNameOrIndex("scenes/LEVEL2", -1, true, true);
    ASSERT_NE(operation, nullptr);
    // A new record goes to the end of the list, so the last index is the scene just requested.
    RuntimeScene* scene = SceneManager().GetSceneAt(SceneManager().GetSceneCount() - 1);
    EXPECT_EQ(std::string(scene->GetSceneName().c_str()), "scenes/LEVEL2");
    // The request "scenes/LEVEL2" matched this path without regard to case, and without the
    // leading "Assets/" or the extension.
    EXPECT_EQ(std::string(scene->GetScenePath().c_str()), "Assets/Scenes/Level2.radir");
    // The shared-assets name is built from the build index, here 3.
    EXPECT_EQ(std::string(scene->GetSharedAssetsPath().c_str()), "sharedassets3.assets");
    EXPECT_EQ(scene->GetBuildIndex(), 3);
    // Runs the queued load to its end; the state and roots are checked only after this.
    GetPreloadManager().FinishAllOperations();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(scene->GetLoadState(), RuntimeScene::kLoaded);
    EXPECT_EQ(RootNames(*scene), std::vector<std::string> {"Hero"});
    operation->Release();

    // By index the name comes from the path.
    operation = SceneManager().LoadSceneAsyncByNameOrIndex(nullptr, 3, true, true);
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(
        std::string(SceneManager().GetSceneAt(SceneManager().GetSceneCount() - 1)->GetSceneName().c_str()), "Level2");
    GetPreloadManager().FinishAllOperations();
    operation->Release();
    // Index 4 is just past the four entries, so no operation is created. The name given with it
    // would match entry 3, but an index other than -1 decides alone.
    EXPECT_EQ(SceneManager().LoadSceneAsyncByNameOrIndex("Level2", 4, true, true), nullptr);
    // The query is static and would otherwise stay installed for the tests that follow.
    SetSceneBuildListQuery(nullptr);
}

// A scene that a loaded bundle offers is read from the bundle's file, outside the build list.
TEST_F(RuntimeSceneLoadingTest, AScenePathOfALoadedBundleFileWinsOverTheBuildList)
{
    gBundleScenePath = WriteScene("BuildPlayer-Level2", {"FromBundle"}, false);
    SetSceneBuildListQuery(&kBuildList);
    // An empty string means that no bundle offers the name.
    SetStreamedScenePathQuery(
        [](std::string_view name) { return name == "Level2" ? CoreString(gBundleScenePath.c_str()) : CoreString(); });
    SceneLocation location;

    // Not loaded yet: the build list answers.
    ASSERT_TRUE(SceneManager().ResolveSceneLocation("Level2", -1, location));
    EXPECT_EQ(location.buildIndex, 3);

    // Asking for the serialized file brings it into the persistent manager. From then on the same
    // lookup takes the bundle's path instead of the build-list entry.
    ASSERT_NE(Manager().GetSerializedFile(gBundleScenePath.c_str()), nullptr);
    ASSERT_TRUE(SceneManager().ResolveSceneLocation("Level2", -1, location));
    EXPECT_EQ(std::string(location.scenePath.c_str()), gBundleScenePath);
    EXPECT_EQ(std::string(location.dataFileName.c_str()), gBundleScenePath);
    EXPECT_EQ(std::string(location.sharedAssetsPath.c_str()), gBundleScenePath + ".sharedAssets");
    // The same location object held 3 from the first lookup, so this also shows that the field is
    // overwritten when a bundle answers.
    EXPECT_EQ(location.buildIndex, -1);

    SetStreamedScenePathQuery(nullptr);
    SetSceneBuildListQuery(nullptr);
}

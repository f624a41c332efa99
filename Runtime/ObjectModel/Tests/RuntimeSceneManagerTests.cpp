/*
 * Exercises the runtime scene manager: creating, activating, merging, unloading and removing
 * scenes, keeping objects across loads, collecting level managers and resolving scene names. Each
 * test runs in a fixture that replaces the global manager, installs a fake build list and
 * registers two callbacks that write scene events as strings into gSceneEvents. Tests build small
 * hierarchies through the fixture's helpers, clear the event log just before the step of interest,
 * then compare the log, the scene records and object lifetimes. Teardown has to undo this global
 * state in order, because the manager, the slot table, the queries and the callbacks outlive a
 * single test.
 */
#include "Runtime/ObjectModel/RuntimeSceneManager.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/RuntimeScene.h"
#include "Runtime/ObjectModel/Tests/HierarchyTestSupport.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"
#include "Runtime/Serialization/AwakeFromLoadQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Slot 2 and slot 39 as the tests read them: "unloaded:<handle>" and "active:<from>-><to>".
std::vector<std::string> gSceneEvents;

void RecordUnloaded(int handle)
{
    gSceneEvents.push_back("unloaded:" + std::to_string(handle));
}

// A null scene is written as handle 0, so a first activation of a scene with handle -2 reads
// "active:0->-2".
void RecordActiveChanged(RuntimeScene* previous, RuntimeScene* next)
{
    gSceneEvents.push_back("active:" + std::to_string(previous != nullptr ? previous->GetHandle() : 0) + "->"
        + std::to_string(next != nullptr ? next->GetHandle() : 0));
}

// Reads the handle from the record, so it suits scenes whose record survives the unload. Tests
// that lose the record save the handle beforehand and build the string themselves.
std::string Unloaded(const RuntimeScene& scene)
{
    return "unloaded:" + std::to_string(scene.GetHandle());
}

std::string Activated(const RuntimeScene* previous, const RuntimeScene& next)
{
    return "active:" + std::to_string(previous != nullptr ? previous->GetHandle() : 0) + "->"
        + std::to_string(next.GetHandle());
}

// A build list of five scenes; two share the file name Level2.
const char* const kBuildScenes[] = {"Assets/Scenes/Menu.radir", "Assets/A.radir", "Assets/B.radir",
    "Assets/Scenes/Level2.radir", "Assets/Other/Level2.radir"};
// Must equal the number of entries in kBuildScenes: the path callback indexes the array without a
// range check, and the count is what bounds the index.
constexpr int kBuildSceneCount = 5;

// The callbacks give the count, the scene path and the data file name, in that order. Index 3, for
// example, yields "Assets/Scenes/Level2.radir" and "level3".
const SceneBuildListQuery kFakeBuildList = {
    [] { return kBuildSceneCount; },
    [](int index) { return CoreString(kBuildScenes[index]); },
    [](int index) { return FormatString("level%d", index); },
};

class RuntimeSceneManagerTest : public HierarchyTest
{
protected:
    // Starts each test with no scenes, empty level manager slots and an empty event log.
    void SetUp() override
    {
        HierarchyTest::SetUp();
        // Recreating the manager drops any scene records and loading state it already held, so
        // tests can count scenes from zero.
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
        // The slot table is global and separate from the manager, so pointers installed earlier
        // would survive the recreation above and upset the checks for null slots.
        for (int slot = kLevelManagerSlotBegin; slot < kManagerSlotCount; ++slot)
            SetGameManager(slot, nullptr);
        SetSceneBuildListQuery(&kFakeBuildList);
        gSceneEvents.clear();
        GetGlobalCallbacks().sceneUnloaded.Register(&RecordUnloaded);
        GetGlobalCallbacks().activeSceneChanged.Register(&RecordActiveChanged);
    }

    // Undoes the setup, then sorts out which of the test's objects still exist before the base
    // fixture cleans up.
    void TearDown() override
    {
        // The callbacks go first, so the destruction below adds nothing to the event log.
        GetGlobalCallbacks().sceneUnloaded.Unregister(&RecordUnloaded);
        GetGlobalCallbacks().activeSceneChanged.Unregister(&RecordActiveChanged);
        SetSceneBuildListQuery(nullptr);
        SetStreamedScenePathQuery(nullptr);
        // Has to run while the scene records still exist, since they hold the IDs of their level
        // managers.
        for (int i = 0; i < Manager().GetSceneCount(); ++i)
            Manager().GetSceneAt(i)->DestroyLevelManagers();
        // Loose managers are looked up by ID because a scene that collected one may have destroyed
        // it in the loop above. A stored pointer could not tell the two cases apart.
        for (InstanceID instanceID : m_LooseManagerIDs)
        {
            if (Object* manager = Object::IDToPointer(instanceID))
                DestroyObjectNow(manager);
        }
        // Leaves a fresh, empty manager behind instead of none, so later code can still call
        // GetRuntimeSceneManager.
        DestroyRuntimeSceneManager();
        CreateRuntimeSceneManager();
        // The code under test destroyed some of them, and their memory may hold later ones by now:
        // hand back exactly the live ones, in creation order.
        for (const auto& made : m_Made)
            Forget(made.first);
        // Collects the tracked objects that survived, without duplicates and in the order they
        // were made.
        std::vector<Object*> alive;
        for (const auto& [object, instanceID] : m_Made)
        {
            // The ID must still lead to the same address. If an object died and its memory was
            // reused, the old ID no longer finds it, and the newer object is matched through its
            // own entry. The search keeps an object from being adopted twice.
            if (Object::IDToPointer(instanceID) == object
                && std::find(alive.begin(), alive.end(), object) == alive.end())
                alive.push_back(object);
        }
        for (Object* object : alive)
            Adopt(object);
        HierarchyTest::TearDown();
    }

    static RuntimeSceneManager& Manager() { return GetRuntimeSceneManager(); }

    // The new scene counts as loaded but is not active; tests that need an active scene call
    // SetActiveScene themselves.
    RuntimeScene& LoadedScene() { return *Manager().CreateEmptyScene(); }

    // A record in the state a scene load puts it in while it integrates.
    RuntimeScene& LoadingScene()
    {
        // Starts from a loaded record and turns it back: its default level managers are destroyed,
        // the state becomes kLoading, and the record joins the manager's loading scenes. Calling
        // this twice leaves two loads pending, the later one in front.
        RuntimeScene& scene = LoadedScene();
        scene.DestroyLevelManagers();
        scene.SetLoadState(RuntimeScene::kLoading);
        Manager().AddLoadingScene(&scene);
        return scene;
    }

    // A game object with a Transform, which joins the loading or active scene as the engine
    // places it, or the given scene.
    Radir::GameObject& Root(const char* name, RuntimeScene* scene)
    {
        // Creation already places the new Transform in the loading or active scene, if there is
        // one.
        Radir::GameObject& gameObject = MakeGameObject(name);
        Track(gameObject);
        if (scene != nullptr)
        {
            // The Transform has to leave its current list first, because AddRootTransform ignores
            // one that is already listed. Without this step an object meant for another scene
            // would stay where creation put it.
            gameObject.GetTransform()->RemoveFromSceneRootList();
            scene->AddRootTransform(*gameObject.GetTransform());
        }
        return gameObject;
    }

    // The father is passed at creation, so the child does not enter a scene's root list.
    Radir::GameObject& Child(const char* name, Radir::GameObject& father)
    {
        Radir::GameObject& gameObject = MakeGameObject(name, father.GetTransform());
        Track(gameObject);
        return gameObject;
    }

    // Records the game object and its Transform separately, each with its ID, so that teardown can
    // check each for survival without touching memory that may be gone.
    void Track(Radir::GameObject& gameObject)
    {
        m_Made.emplace_back(&gameObject, gameObject.GetInstanceID());
        m_Made.emplace_back(gameObject.GetTransform(), gameObject.GetTransform()->GetInstanceID());
    }

    // A level manager the scene manager did not create.
    stand_in::RenderSettings& LooseRenderSettings()
    {
        // Remembered by ID for teardown, and kept out of m_Made because it is destroyed there
        // directly instead of being handed back to the base fixture.
        stand_in::RenderSettings* settings = CreateTestObject<stand_in::RenderSettings>();
        m_LooseManagerIDs.push_back(settings->GetInstanceID());
        return *settings;
    }

    static std::vector<std::string> RootNames(const RuntimeScene& scene)
    {
        std::vector<std::string> names;
        // Walks the scene's linked list up to its end node. The order is the order in which roots
        // joined, which the merge test relies on.
        for (ListNode<Transform>* node = scene.GetRoots().First(); node != scene.GetRoots().End();
             node = node->GetNext())
            names.push_back(node->GetOwner()->GetGameObject().GetName());
        return names;
    }

    // Returns the records in the manager's order, whatever their load state, so unloaded and
    // loading scenes show up too.
    static std::vector<RuntimeScene*> Scenes()
    {
        std::vector<RuntimeScene*> scenes;
        for (int i = 0; i < Manager().GetSceneCount(); ++i)
            scenes.push_back(Manager().GetSceneAt(i));
        return scenes;
    }

    // Takes an ID because the tests ask this about objects that may already be destroyed, when a
    // pointer could not be used.
    static bool IsAlive(InstanceID instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

    // Game objects and Transforms the test made, each with the ID it had at creation.
    std::vector<std::pair<Object*, InstanceID>> m_Made;
    std::vector<InstanceID> m_LooseManagerIDs;
};
} // namespace

// The first scene has a negative, even handle, no name or paths, and build index -1. Activating it
// installs its level managers and reports a change from no scene.
TEST_F(RuntimeSceneManagerTest, TheStartUpSceneIsEmptyLoadedActiveAndHasItsLevelManagersInstalled)
{
    EXPECT_EQ(Manager().GetActiveScene(), nullptr);
    Manager().CreateAndActivateEmptyScene();

    RuntimeScene* scene = Manager().GetActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_LT(scene->GetHandle(), 0);
    EXPECT_EQ(scene->GetHandle() % 2, 0);
    EXPECT_EQ(std::string(scene->GetSceneName().c_str()), "");
    EXPECT_EQ(std::string(scene->GetScenePath().c_str()), "");
    EXPECT_EQ(std::string(scene->GetSharedAssetsPath().c_str()), "");
    EXPECT_EQ(scene->GetBuildIndex(), -1);
    EXPECT_EQ(scene->GetLoadState(), RuntimeScene::kLoaded);
    EXPECT_EQ(gSceneEvents, std::vector<std::string> {Activated(nullptr, *scene)});

    // Only the render settings class is registered among the level slots' classes.
    Object* renderSettings = scene->GetLevelManager(kRenderSettingsSlot - kLevelManagerSlotBegin);
    ASSERT_NE(renderSettings, nullptr);
    EXPECT_EQ(renderSettings->GetClassID(), stand_in::RenderSettings::kClassID);
    EXPECT_EQ(std::string(renderSettings->GetName()), "RenderSettings");
    EXPECT_EQ(GetGameManagerPtr(kRenderSettingsSlot), renderSettings);
    for (int slot : {kSceneSettingsSlot, kLightmapSettingsSlot, kNavMeshSettingsSlot})
    {
        EXPECT_EQ(scene->GetLevelManagerID(slot - kLevelManagerSlotBegin), 0);
        EXPECT_EQ(GetGameManagerPtr(slot), nullptr);
    }
    EXPECT_EQ(Manager().GetSceneByHandle(scene->GetHandle()), scene);
    // Two below is the next even handle down, which no scene has here, so the lookup must return
    // null instead of a near match.
    EXPECT_EQ(Manager().GetSceneByHandle(scene->GetHandle() - 2), nullptr);
}

// Refused switches return false, send no event and leave the active scene as it was. The refused
// cases are the scene already active, one still loading, and null.
TEST_F(RuntimeSceneManagerTest, SetActiveSceneSwitchesOnlyToAnotherLoadedSceneOfTheManager)
{
    RuntimeScene& a = LoadedScene();
    RuntimeScene& b = LoadedScene();
    RuntimeScene& loading = LoadingScene();
    ASSERT_TRUE(Manager().SetActiveScene(&a));
    gSceneEvents.clear();

    EXPECT_FALSE(Manager().SetActiveScene(&a));
    EXPECT_FALSE(Manager().SetActiveScene(&loading));
    EXPECT_FALSE(Manager().SetActiveScene(nullptr));
    EXPECT_TRUE(gSceneEvents.empty());
    EXPECT_EQ(Manager().GetActiveScene(), &a);

    EXPECT_TRUE(Manager().SetActiveScene(&b));
    EXPECT_EQ(gSceneEvents, std::vector<std::string> {Activated(&a, b)});
    EXPECT_EQ(Manager().GetActiveScene(), &b);
    // Index 1 within a scene is the render settings slot counted from kLevelManagerSlotBegin, so
    // the global table must now hold the manager of b.
    EXPECT_EQ(GetGameManagerPtr(kRenderSettingsSlot), b.GetLevelManager(1));
}

// An unload destroys the scene's roots with their children and its level managers, while the
// record stays listed as kNotLoaded until RemoveScene drops it.
TEST_F(RuntimeSceneManagerTest, UnloadingTheActiveSceneSwitchesAwayDestroysItsContentAndKeepsTheRecord)
{
    RuntimeScene& a = LoadedScene();
    RuntimeScene& b = LoadedScene();
    Manager().SetActiveScene(&a);
    Radir::GameObject& a1 = Root("a1", &a);
    // IDs are taken before the unload, since the objects they belong to will be gone when they are
    // checked.
    const InstanceID a1ID = a1.GetInstanceID();
    const InstanceID a1ChildID = Child("a1child", a1).GetInstanceID();
    const InstanceID b1ID = Root("b1", &b).GetInstanceID();
    const InstanceID aSettingsID = a.GetLevelManagerID(1);
    gSceneEvents.clear();

    EXPECT_TRUE(Manager().UnloadScene(&a));
    // The order matters: the switch to b is reported before a is reported unloaded, so listeners
    // do not see an unloaded scene as the active one.
    EXPECT_EQ(gSceneEvents, (std::vector<std::string> {Activated(&a, b), Unloaded(a)}));
    EXPECT_EQ(Manager().GetActiveScene(), &b);
    EXPECT_FALSE(IsAlive(a1ID));
    EXPECT_FALSE(IsAlive(a1ChildID));
    EXPECT_TRUE(IsAlive(b1ID));
    EXPECT_FALSE(IsAlive(aSettingsID));
    EXPECT_EQ(a.GetLevelManagerID(1), 0);
    EXPECT_EQ(a.GetRootCount(), 0u);
    EXPECT_EQ(a.GetLoadState(), RuntimeScene::kNotLoaded);
    EXPECT_EQ(Scenes(), (std::vector<RuntimeScene*> {&a, &b}));

    gSceneEvents.clear();
    // Unloading a scene that is already unloaded succeeds but does nothing, so no second event
    // follows.
    EXPECT_TRUE(Manager().UnloadScene(&a));
    EXPECT_TRUE(gSceneEvents.empty());

    EXPECT_TRUE(Manager().RemoveScene(&a));
    EXPECT_FALSE(Manager().RemoveScene(&a));
    EXPECT_EQ(Scenes(), std::vector<RuntimeScene*> {&b});
}

// A refused unload leaves objects, states and records untouched. The loading scene does not count
// as a second loaded one, so a is still the last.
TEST_F(RuntimeSceneManagerTest, TheOnlyLoadedSceneAndLoadingScenesAreNotUnloaded)
{
    RuntimeScene& a = LoadedScene();
    Manager().SetActiveScene(&a);
    RuntimeScene& loading = LoadingScene();
    const InstanceID rootID = Root("kept", &a).GetInstanceID();
    a.SetPath("Assets/Scenes/Only.radir");
    gSceneEvents.clear();

    ConsoleCapture console;
    EXPECT_FALSE(Manager().UnloadScene(&a));
    EXPECT_FALSE(Manager().UnloadScene(&loading));
    EXPECT_FALSE(Manager().UnloadAndRemoveScene(&a));
    const std::string& text = console.Finish();
    // Two copies are expected, one from UnloadScene and one from UnloadAndRemoveScene on a.
    // Refusing the loading scene adds no copy of this text.
    EXPECT_EQ(CountOccurrences(text,
                  "Unloading the last scene Assets/Scenes/Only.radir(build index: -1), is not supported. Please use "
                  "SceneManager.LoadScene()/EditorSceneManager.OpenScene() to switch to another scene."),
        2);
    EXPECT_TRUE(gSceneEvents.empty());
    EXPECT_TRUE(IsAlive(rootID));
    EXPECT_EQ(a.GetLoadState(), RuntimeScene::kLoaded);
    EXPECT_EQ(loading.GetLoadState(), RuntimeScene::kLoading);
    EXPECT_EQ(Scenes().size(), 2u);
}

// The roots of the source are appended behind those of the target, so b1 stays ahead of a1 and a2.
// The source's own level managers are destroyed instead of moved.
TEST_F(RuntimeSceneManagerTest, MergingMovesTheRootsInOrderAndRemovesTheSource)
{
    RuntimeScene& a = LoadedScene();
    RuntimeScene& b = LoadedScene();
    Manager().SetActiveScene(&b);
    Radir::GameObject& a1 = Root("a1", &a);
    Radir::GameObject& a2 = Root("a2", &a);
    Root("b1", &b);
    const InstanceID aSettingsID = a.GetLevelManagerID(1);
    // Saved now because the merge removes the record of a, after which its handle can no longer be
    // read.
    const int aHandle = a.GetHandle();
    gSceneEvents.clear();

    EXPECT_TRUE(Manager().MergeScenes(&a, &b));
    EXPECT_EQ(RootNames(b), (std::vector<std::string> {"b1", "a1", "a2"}));
    EXPECT_EQ(a1.GetTransform()->GetScene(), &b);
    EXPECT_EQ(a2.GetTransform()->GetScene(), &b);
    EXPECT_FALSE(IsAlive(aSettingsID));
    EXPECT_EQ(Scenes(), std::vector<RuntimeScene*> {&b});
    EXPECT_EQ(gSceneEvents, std::vector<std::string> {"unloaded:" + std::to_string(aHandle)});
    // Merging a scene into itself is refused.
    EXPECT_FALSE(Manager().MergeScenes(&b, &b));
}

// A false result here does not mean nothing happened: the roots have moved, but the loading source
// could not be unloaded, so its record stays.
TEST_F(RuntimeSceneManagerTest, AMergeIntoTheOnlyLoadedSceneFromALoadingSceneMovesTheRootsButKeepsTheRecord)
{
    RuntimeScene& a = LoadedScene();
    Manager().SetActiveScene(&a);
    RuntimeScene& loading = LoadingScene();
    Root("l1", &loading);

    EXPECT_FALSE(Manager().MergeScenes(&loading, &a));
    EXPECT_EQ(RootNames(a), std::vector<std::string> {"l1"});
    EXPECT_EQ(loading.GetRootCount(), 0u);
    EXPECT_EQ(Scenes().size(), 2u);
}

// Prepares one record of each kind: a loaded and active, b loading, and c already unloaded but
// still listed.
TEST_F(RuntimeSceneManagerTest, UnloadAllScenesKeepsOnlyLoadingRecordsAndNoActiveScene)
{
    RuntimeScene& a = LoadedScene();
    Manager().SetActiveScene(&a);
    RuntimeScene& b = LoadingScene();
    RuntimeScene& c = LoadedScene();
    Root("c1", &c);
    Manager().SetActiveScene(&c);
    Manager().SetActiveScene(&a);
    // Leaves c listed as kNotLoaded. UnloadAllScenes must drop that record as well, without
    // reporting it a second time.
    Manager().UnloadScene(&c);
    Radir::GameObject& a1 = Root("a1", &a);
    const InstanceID aSettingsID = a.GetLevelManagerID(1);
    const int aHandle = a.GetHandle();
    gSceneEvents.clear();

    Manager().UnloadAllScenes();
    // One event only: a is reported, c was reported earlier, and losing the active scene sends no
    // change event.
    EXPECT_EQ(gSceneEvents, std::vector<std::string> {"unloaded:" + std::to_string(aHandle)});
    EXPECT_EQ(Scenes(), std::vector<RuntimeScene*> {&b});
    // No loaded scene is active at this point; the getter falls back to the scene being loaded.
    EXPECT_EQ(Manager().GetActiveScene(), &b);
    // The roots of unloaded scenes are let go, not destroyed: the world unload did that part.
    EXPECT_TRUE(IsAlive(a1.GetInstanceID()));
    EXPECT_FALSE(a1.GetTransform()->GetSceneRootNode().IsInList());
    EXPECT_EQ(a1.GetTransform()->GetScene(), nullptr);
    EXPECT_FALSE(IsAlive(aSettingsID));

    // Finishing turns that fallback into a real activation, so b remains the answer after the list
    // of loading scenes is empty.
    Manager().FinishLoadingScene();
    EXPECT_EQ(b.GetLoadState(), RuntimeScene::kLoaded);
    EXPECT_EQ(Manager().GetActiveScene(), &b);
    EXPECT_EQ(Manager().GetLoadingScene(), nullptr);
}

// Loading scenes behave like a stack: the one added last is the current one and finishes first.
TEST_F(RuntimeSceneManagerTest, TheActiveSceneFallsBackToTheSceneBeingLoaded)
{
    RuntimeScene& first = LoadingScene();
    EXPECT_EQ(Manager().GetActiveScene(), &first);
    RuntimeScene& second = LoadingScene();
    EXPECT_EQ(Manager().GetActiveScene(), &second);
    EXPECT_EQ(Manager().GetLoadingScene(), &second);

    // The last loading scene finishes first and, with none active, becomes active.
    Manager().FinishLoadingScene();
    EXPECT_EQ(second.GetLoadState(), RuntimeScene::kLoaded);
    EXPECT_EQ(Manager().GetActiveScene(), &second);
    // Finishing the first scene does not displace second, because an active scene already exists.
    Manager().FinishLoadingScene();
    EXPECT_EQ(Manager().GetActiveScene(), &second);
    EXPECT_EQ(first.GetLoadState(), RuntimeScene::kLoaded);
    Manager().FinishLoadingScene(); // nothing left: no effect
}

// An abandoned load drops its record; nothing may keep pointing at it.
TEST_F(RuntimeSceneManagerTest, RemovingALoadingSceneForgetsItEverywhere)
{
    // No scene is ever activated here, so the getter's answer comes from the loading fallback, and
    // removal must leave it null.
    RuntimeScene& loading = LoadingScene();
    Radir::GameObject& root = Root("r", &loading);
    ASSERT_EQ(Manager().GetActiveScene(), &loading);

    EXPECT_TRUE(Manager().RemoveScene(&loading));
    EXPECT_EQ(Manager().GetActiveScene(), nullptr);
    EXPECT_EQ(Manager().GetLoadingScene(), nullptr);
    EXPECT_EQ(Manager().GetSceneCount(), 0);
    // The root outlives the record, so its scene pointer and list link must both be cleared.
    EXPECT_EQ(root.GetTransform()->GetScene(), nullptr);
    EXPECT_FALSE(root.GetTransform()->GetSceneRootNode().IsInList());
}

// Shows who owns a new root: the loading scene while a load runs, otherwise the active one.
// Detaching an existing child follows a different rule and ignores the load.
TEST_F(RuntimeSceneManagerTest, NewRootsJoinTheLoadingSceneOrElseTheActiveScene)
{
    RuntimeScene& active = LoadedScene();
    Manager().SetActiveScene(&active);

    // A null scene makes the helper leave the Transform where creation put it, which is what is
    // checked here.
    Radir::GameObject& created = Root("created", nullptr);
    EXPECT_EQ(created.GetTransform()->GetScene(), &active);

    RuntimeScene& loading = LoadingScene();
    Radir::GameObject& loaded = Root("loaded", nullptr);
    EXPECT_EQ(loaded.GetTransform()->GetScene(), &loading);

    // A Transform that leaves its father while a load runs goes to the active scene.
    Radir::GameObject& child = Child("child", created);
    EXPECT_FALSE(child.GetTransform()->GetSceneRootNode().IsInList());
    child.GetTransform()->SetParent(nullptr);
    EXPECT_EQ(child.GetTransform()->GetScene(), &active);
    EXPECT_EQ(RootNames(active), (std::vector<std::string> {"created", "child"}));

    // Listed already: a second scene does not take it.
    loading.AddRootTransform(*created.GetTransform());
    EXPECT_EQ(created.GetTransform()->GetScene(), &active);
    EXPECT_EQ(loading.GetRootCount(), 1u);
}

// A destruction the object model refuses must not leave the unload looping on the same root.
TEST_F(RuntimeSceneManagerTest, RootsWhoseDestructionIsRefusedAreLetGo)
{
    // Scene b is loaded and active so that a is not the last loaded scene and its unload is
    // allowed.
    RuntimeScene& a = LoadedScene();
    RuntimeScene& b = LoadedScene();
    Manager().SetActiveScene(&b);
    Radir::GameObject& stubborn = Root("stubborn", &a);

    ConsoleCapture console;
    SetImmediateDestroyForbidden(1);
    EXPECT_TRUE(Manager().UnloadScene(&a));
    // Lifted straight after the unload, because teardown has to be able to destroy the surviving
    // object.
    SetImmediateDestroyForbidden(0);
    EXPECT_NE(console.Finish().find("Destroying GameObjects immediately is not permitted"), std::string::npos);
    EXPECT_TRUE(IsAlive(stubborn.GetInstanceID()));
    // The refused root is unlinked all the same, which is what lets the unload come to an end.
    EXPECT_EQ(a.GetRootCount(), 0u);
    EXPECT_EQ(stubborn.GetTransform()->GetScene(), nullptr);
}

// Components are accepted through their game object. Children, components on children, and objects
// that are neither a game object nor a component are refused, each with the same message.
TEST_F(RuntimeSceneManagerTest, DontDestroyOnLoadTakesRootGameObjectsAndTheirComponentsOnly)
{
    RuntimeScene& scene = LoadedScene();
    Manager().SetActiveScene(&scene);
    Radir::GameObject& root = Root("root", &scene);
    Radir::GameObject& child = Child("child", root);
    stand_in::RenderSettings& notAGameObject = LooseRenderSettings();

    EXPECT_TRUE(Manager().DontDestroyOnLoad(root));
    EXPECT_FALSE(root.GetTransform()->GetSceneRootNode().IsInList());
    // The root is no longer in a scene list after the call above, yet its Transform is still
    // accepted: being a root depends on having no father, not on being listed.
    EXPECT_TRUE(Manager().DontDestroyOnLoad(*root.GetTransform()));

    ConsoleCapture console;
    EXPECT_FALSE(Manager().DontDestroyOnLoad(child));
    EXPECT_FALSE(Manager().DontDestroyOnLoad(*child.GetTransform()));
    EXPECT_FALSE(Manager().DontDestroyOnLoad(notAGameObject));
    EXPECT_EQ(CountOccurrences(console.Finish(),
                  "DontDestroyOnLoad only work for root GameObjects or components on root GameObjects."),
        3);

    const InstanceID rootID = root.GetInstanceID();
    // The same ID appears twice. The Transform is stored under its game object's ID, and repeated
    // requests are not filtered out.
    EXPECT_EQ(
        std::vector<InstanceID>(Manager().GetDontDestroyOnLoadIDs().begin(), Manager().GetDontDestroyOnLoadIDs().end()),
        (std::vector<InstanceID> {rootID, rootID}));
    Manager().ClearDontDestroyOnLoad();
    EXPECT_TRUE(Manager().GetDontDestroyOnLoadIDs().empty());
}

// Only three roots are registered, yet the resulting set also covers their Transforms and
// children.
TEST_F(RuntimeSceneManagerTest, KeptObjectsBringWhatTheyOwnAndDestroyedOnesLeaveTheList)
{
    RuntimeScene& scene = LoadedScene();
    Manager().SetActiveScene(&scene);
    Radir::GameObject& first = Root("first", &scene);
    Radir::GameObject& doomed = Root("doomed", &scene);
    Radir::GameObject& last = Root("last", &scene);
    Radir::GameObject& child = Child("child", first);
    for (Radir::GameObject* kept : {&first, &doomed, &last})
        ASSERT_TRUE(Manager().DontDestroyOnLoad(*kept));
    // Destroyed after it was registered, so its ID is stale by the time the kept objects are
    // gathered, and that step drops it from the list while keeping the order of the others.
    DestroyObjectWithChecks(&doomed, false);

    InstanceIDSet keep;
    keep.insert(12345); // the set is emptied first
    Manager().KeepDontDestroyOnLoadObjects(keep);
    EXPECT_EQ(
        std::vector<InstanceID>(Manager().GetDontDestroyOnLoadIDs().begin(), Manager().GetDontDestroyOnLoadIDs().end()),
        (std::vector<InstanceID> {first.GetInstanceID(), last.GetInstanceID()}));
    InstanceIDSet expected;
    // Three game objects with a Transform each make six IDs. The child was never registered and
    // comes in through first.
    for (Radir::GameObject* owned : {&first, &last, &child})
    {
        expected.insert(owned->GetInstanceID());
        expected.insert(owned->GetTransform()->GetInstanceID());
    }
    EXPECT_EQ(keep, expected);
}

// When a load brings several managers of one type, the first in the queue is used and the
// duplicate is logged once.
TEST_F(RuntimeSceneManagerTest, LevelManagersArePickedFromTheLoadedObjectsFirstOneWins)
{
    RuntimeScene& scene = LoadedScene();
    // Collecting overwrites this ID without destroying the manager behind it, so the test keeps it
    // for cleaning up below.
    const InstanceID defaultID = scene.GetLevelManagerID(1);
    stand_in::RenderSettings& first = LooseRenderSettings();
    stand_in::RenderSettings& second = LooseRenderSettings();
    AwakeFromLoadQueue loaded(kMemTempAlloc);
    loaded.Add(first);
    loaded.Add(second);

    ConsoleCapture console;
    scene.CollectLevelManagers(loaded);
    EXPECT_EQ(CountOccurrences(console.Finish(), "Multiple managers are loaded of type: RenderSettings"), 1);
    EXPECT_EQ(scene.GetLevelManagerID(1), first.GetInstanceID());
    // Nothing in the queue fits index 0 and no class is registered for it, so no default is made
    // and it stays 0.
    EXPECT_EQ(scene.GetLevelManagerID(0), 0);

    // Activation installs what is present and leaves the other slots alone.
    GameManager& placeholder = *CreateTestObject<stand_in::TimeManager>();
    SetGameManager(kLightmapSettingsSlot, &placeholder);
    scene.ActivateLevelManagers();
    EXPECT_EQ(GetGameManagerPtr(kRenderSettingsSlot), &first);
    EXPECT_EQ(GetGameManagerPtr(kLightmapSettingsSlot), &placeholder);
    // The slot is emptied before the object is destroyed, so the table does not keep a pointer to
    // freed memory.
    SetGameManager(kLightmapSettingsSlot, nullptr);
    DestroyObjectNow(&placeholder);

    // With nothing loaded a default is made; the earlier default is the caller's to destroy.
    DestroyObjectNow(Object::IDToPointer(defaultID));
    scene.CollectLevelManagers(AwakeFromLoadQueue(kMemTempAlloc));
    EXPECT_NE(scene.GetLevelManagerID(1), 0);
    // An empty queue yields a new default instead of keeping the manager collected last time, even
    // though that one is still alive.
    EXPECT_NE(scene.GetLevelManagerID(1), first.GetInstanceID());
    EXPECT_NE(scene.GetLevelManagerID(1), defaultID);
}

// The collection callback and the Transform hooks are installed with the manager and withdrawn
// with it.
TEST_F(RuntimeSceneManagerTest, LevelManagersAreCollectionRootsWhileTheManagerLives)
{
    EXPECT_TRUE(
        GetGlobalCallbacks().markUnusedAssetRoots.IsRegistered(&RuntimeSceneManager::MarkLevelManagersForCollection));
    DestroyRuntimeSceneManager();
    EXPECT_FALSE(
        GetGlobalCallbacks().markUnusedAssetRoots.IsRegistered(&RuntimeSceneManager::MarkLevelManagersForCollection));
    EXPECT_EQ(GetTransformSceneHooks(), nullptr);
    // Also needed by teardown, which asks the manager for its scenes.
    CreateRuntimeSceneManager();
    EXPECT_NE(GetTransformSceneHooks(), nullptr);
}

// ---- Resolving scenes by name or build index ------------------------------------------------

TEST_F(RuntimeSceneManagerTest, NamesAndIndicesResolveThroughTheBuildList)
{
    // Build index -1 means the name decides; other rows select by index.
    struct Case
    {
        const char* name;
        int buildIndex;
        int expectedIndex;
    };
    // A bare file name takes the first match, so "Level2" gives 3 and not 4, and adding the
    // folder, as in "Other/Level2", reaches the second. Case does not matter. The last two rows
    // show that a valid index wins and the name is not looked at.
    const Case cases[] = {
        {"Level2", -1, 3},
        {"level2", -1, 3},
        {"Scenes/Level2", -1, 3},
        {"scenes/level2", -1, 3},
        {"Other/Level2", -1, 4},
        {"Menu", -1, 0},
        {"", 3, 3},
        {"ignored when an index is given", 1, 1},
    };
    for (const Case& c : cases)
    {
        // Fresh for each row, so a field left unset cannot pass with the value of the row before.
        SceneLocation location;
        ASSERT_TRUE(Manager().ResolveSceneLocation(c.name, c.buildIndex, location)) << c.name;
        EXPECT_EQ(location.buildIndex, c.expectedIndex) << c.name;
        EXPECT_EQ(std::string(location.scenePath.c_str()), kBuildScenes[c.expectedIndex]) << c.name;
        EXPECT_EQ(std::string(location.dataFileName.c_str()), "level" + std::to_string(c.expectedIndex)) << c.name;
        EXPECT_EQ(std::string(location.sharedAssetsPath.c_str()),
            "sharedassets" + std::to_string(c.expectedIndex) + ".assets")
            << c.name;
    }
}

TEST_F(RuntimeSceneManagerTest, UnknownScenesResolveToNothing)
{
    SceneLocation location;
    ConsoleCapture console;
    // Out of range (and negative indices other than -1) say nothing.
    EXPECT_FALSE(Manager().ResolveSceneLocation("Level2", 99, location));
    // Five is the first index past the end, as the list runs from 0 to 4.
    EXPECT_FALSE(Manager().ResolveSceneLocation("Level2", 5, location));
    EXPECT_FALSE(Manager().ResolveSceneLocation("Level2", -7, location));
    EXPECT_EQ(console.Finish(), "");

    ConsoleCapture missing;
    // Names must come without the extension, and a path must not start at "Assets/", although
    // "Scenes/Level2" is accepted. A null name is reported as an empty one.
    EXPECT_FALSE(Manager().ResolveSceneLocation("Level2.radir", -1, location));
    EXPECT_FALSE(Manager().ResolveSceneLocation("Assets/Scenes/Level2", -1, location));
    EXPECT_FALSE(Manager().ResolveSceneLocation(nullptr, -1, location));
    const std::string& text = missing.Finish();
    EXPECT_EQ(CountOccurrences(text,
                  "Scene 'Level2.radir' (-1) couldn't be loaded because it has not been added to the build settings or "
                  "the AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu "
                  "File->Build Settings..."),
        1);
    EXPECT_EQ(CountOccurrences(text, "Scene 'Assets/Scenes/Level2' (-1) couldn't be loaded"), 1);
    EXPECT_EQ(CountOccurrences(text, "Scene '' (-1) couldn't be loaded"), 1);

    // Without a build list, or with one that cannot name its paths, nothing resolves.
    const SceneBuildListQuery countOnly = {[] { return kBuildSceneCount; }, nullptr, nullptr};
    // The cast gives both entries of the braced list the same pointer type, which the loop needs
    // to deduce its element type.
    for (const SceneBuildListQuery* query : {static_cast<const SceneBuildListQuery*>(nullptr), &countOnly})
    {
        SetSceneBuildListQuery(query);
        ConsoleCapture empty;
        EXPECT_FALSE(Manager().ResolveSceneLocation("Level2", 0, location));
        EXPECT_FALSE(Manager().ResolveSceneLocation("Level2", -1, location));
        // Each round makes two failing calls but logs once: the lookup by index 0 fails silently,
        // and the one by name reports.
        EXPECT_EQ(CountOccurrences(empty.Finish(), "couldn't be loaded"), 1);
    }
}

// The bundle query only counts when the persistent manager has the bundle's file loaded.
TEST_F(RuntimeSceneManagerTest, AScenePathOfABundleWhoseFileIsNotLoadedIsNotUsed)
{
    // Claims a bundle path for whatever name is asked. As that file is not loaded, the lookup has
    // to go on to the build list, where "Level2" is entry 3.
    SetStreamedScenePathQuery([](std::string_view) { return CoreString("archive:/CAB-1/BuildPlayer-Level2"); });
    SceneLocation location;
    EXPECT_FALSE(Manager().IsSceneInLoadedAssetBundle("Level2"));
    ASSERT_TRUE(Manager().ResolveSceneLocation("Level2", -1, location));
    EXPECT_EQ(location.buildIndex, 3);
}

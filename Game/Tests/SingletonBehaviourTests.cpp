/*
 * Checks two kinds of single-instance manager: one makes its object when the scene has none, keeps
 * it across scene loads and stays shut down once destroyed, while the other only finds an object
 * that the scene holds. Their state lives in class statics that outlast a test, so each test works
 * with a manager class of its own. Log entries are counted by severity to see the errors and
 * warnings the getters raise.
 */
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"

#include "Platform/ScriptingRuntime/ClassLibrary/Monitor.h"
#include "Runtime/ObjectModel/RuntimeSceneManager.h"

#include <algorithm>

namespace SingletonBehaviourCases
{
using BindingTests::LogEntries;
using GameTests::AwakeReadingManager;
using GameTests::DestroyedManager;
using GameTests::DuplicatedManager;
using GameTests::SceneBoundManager;

class Singletons : public GameTests::GameTest
{
protected:
    static bool KeptAcrossLoads(RadirEngine::Object* object)
    {
        const auto& kept = GetRuntimeSceneManager().GetDontDestroyOnLoadIDs();
        return std::find(kept.begin(), kept.end(), object->GetInstanceID()) != kept.end();
    }
    // Entries of the log-mode group (errors, warnings).
    static int CountLogged(LogMode group)
    {
        // An entry's mode is a set of bits, and one bit shared with the group is enough for it to
        // count.
        return static_cast<int>(std::count_if(LogEntries::Entries().begin(), LogEntries::Entries().end(),
            [group](const LogEntries::Entry& entry) { return (LogMode(entry.mode) & group) != 0; }));
    }
};

// Adding the component runs its Awake inside the monitor, and Awake reads Instance: the monitor
// must let its own thread in again.
TEST_F(Singletons, NoneInTheSceneMakesOneNamedAfterTheTypeAndKeptAcrossLoads)
{
    AwakeReadingManager* made = AwakeReadingManager::get_Instance();
    ASSERT_TRUE(IsLive(made));
    // The getter made this object, not the fixture, so it has to be handed to the fixture
    // explicitly.
    Track(made->get_gameObject());
    EXPECT_EQ(made->get_gameObject()->get_name()->ToUTF8(), "AwakeReadingManager");
    EXPECT_TRUE(KeptAcrossLoads(made->get_gameObject()));
    EXPECT_EQ(GameTests::GameLog(), std::vector<std::string> {"awake:self"});
    EXPECT_EQ(AwakeReadingManager::get_Instance(), made) << "a second read finds the same";
    EXPECT_EQ(RadirEngine::Object::FindObjectsOfType<AwakeReadingManager>()->GetLength(), 1u);
    EXPECT_TRUE(AwakeReadingManager::get_HasInstance());
    // False goes with a live instance here, and true with a shut-down class in the destruction
    // test below.
    EXPECT_FALSE(AwakeReadingManager::EnsureInstance());
    EXPECT_FALSE(managed::Monitor::IsEntered(AwakeReadingManager::lock)) << "released on the way out";
}

TEST_F(Singletons, TwoInTheSceneLogAnErrorAndTheFirstFoundIsUsed)
{
    DuplicatedManager* first = NewComponent<DuplicatedManager>("first");
    DuplicatedManager* second = NewComponent<DuplicatedManager>("second");
    // Created after both components, so that the count is about the getter's error.
    LogEntries log;
    DuplicatedManager* found = DuplicatedManager::get_Instance();
    EXPECT_EQ(found, RadirEngine::Object::FindObjectOfType<DuplicatedManager>());
    // Which of the two the search returns first is not fixed, so either one is accepted.
    EXPECT_TRUE(found == first || found == second);
    EXPECT_EQ(CountLogged(kLogModeErrorGroup), 1);
    EXPECT_TRUE(IsLive(first) && IsLive(second)) << "nothing is destroyed";
    EXPECT_TRUE(KeptAcrossLoads(first->get_gameObject())) << "the base's Awake keeps a placed one too";
}

TEST_F(Singletons, AfterDestructionTheClassStaysShutDown)
{
    DestroyedManager* made = DestroyedManager::get_Instance();
    ASSERT_TRUE(IsLive(made));
    // Destroying the instance marks the class as shut down. From then on the getter warns and
    // returns null instead of making a new object, so a late read during teardown cannot bring the
    // manager back.
    RadirEngine::Object::DestroyImmediateNoAssets(made->get_gameObject());
    LogEntries log;
    EXPECT_EQ(DestroyedManager::get_Instance(), nullptr);
    EXPECT_EQ(CountLogged(kLogModeWarningGroup), 1);
    EXPECT_FALSE(DestroyedManager::get_HasInstance());
    EXPECT_TRUE(DestroyedManager::EnsureInstance());
    EXPECT_EQ(RadirEngine::Object::FindObjectOfType<DestroyedManager>(), nullptr) << "nothing was made again";
}

TEST_F(Singletons, LazyInstanceFindsTheScenesOneAndMakesNone)
{
    EXPECT_EQ(SceneBoundManager::get_Instance(), nullptr);
    EXPECT_EQ(RadirEngine::Object::FindObjectOfType<SceneBoundManager>(), nullptr) << "nothing was made";
    SceneBoundManager* placed = NewComponent<SceneBoundManager>("scene");
    EXPECT_EQ(SceneBoundManager::get_Instance(), placed);
    RadirEngine::Object::DestroyImmediateNoAssets(placed->get_gameObject());
    SceneBoundManager* next = NewComponent<SceneBoundManager>("next scene");
    EXPECT_EQ(SceneBoundManager::get_Instance(), next) << "a destroyed cached one is looked up again";
    // The class's static lets go of a destroyed one: it would keep the script object, and all the
    // scene objects it refers to, from the collector until the process ends.
    RadirEngine::Object::DestroyImmediateNoAssets(next->get_gameObject());
    // Reads the static itself: the getter would search the scene again and hide a reference that
    // was still held.
    EXPECT_EQ(SceneBoundManager::instance, nullptr);
}
} // namespace SingletonBehaviourCases

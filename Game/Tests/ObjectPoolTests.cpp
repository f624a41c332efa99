/*
 * Drives the object pool manager through its static calls and checks what it hands out, keeps and
 * counts. A pool belongs to a prefab: CreatePool fills it with inactive copies, Spawn takes one
 * from the front and records it as spawned, and Recycle puts it at the back. A prefab without a
 * pool gets plain copies that recycling destroys. All of this state hangs on the one manager that
 * the static instance pointer names, so the fixture drops that manager after each test.
 */
#include "Game/Flow/PoolShortcuts.h"
#include "Game/Play/ObjectPoolManager.h"

#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/GameTestSupport.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace ObjectPoolCases
{
using Game::ObjectPoolManager;
using Game::StartupPool;
using GameTests::PooledPiece;
using RadirEngine::GameObject;
using RadirEngine::Quaternion;
using RadirEngine::Vector3;

class ObjectPools : public GameTests::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        m_Piece = NewComponent<PooledPiece>("piece");
        // The prefab is an ordinary game object that carries the piece, so the component forms and
        // the game object forms address the same pool.
        m_Prefab = m_Piece->get_gameObject();
    }
    void TearDown() override
    {
        // The manager and what it made live under their own game objects.
        if (IsLive(ObjectPoolManager::instance))
            Track(ObjectPoolManager::instance->get_gameObject());
        // The pointer is static and outlives the test; left set, it would carry this test's
        // manager into the next one.
        ObjectPoolManager::instance = nullptr;
        GameTest::TearDown();
    }
    // Tracks a copy that lies outside the manager's own object and returns it, so that a Spawn
    // call can be wrapped in place.
    GameObject* Made(GameObject* spawned) { return Track(spawned); }

    PooledPiece* m_Piece = nullptr;
    GameObject* m_Prefab = nullptr;
};

TEST_F(ObjectPools, InstanceMakesAManagerWhenTheSceneHasNone)
{
    // This has to come before get_Instance, which makes a manager when it finds none.
    EXPECT_EQ(RadirEngine::Object::FindObjectOfType<ObjectPoolManager>(), nullptr);
    ObjectPoolManager* manager = ObjectPoolManager::get_Instance();
    ASSERT_TRUE(IsLive(manager));
    EXPECT_EQ(manager->get_gameObject()->get_name()->ToUTF8(), Game::kObjectPoolManagerObjectName);
    EXPECT_EQ(ObjectPoolManager::get_Instance(), manager);
}

TEST_F(ObjectPools, AnUnpooledSpawnIsNewEachTimeAndDestroyedWhenRecycled)
{
    GameObject* first = Made(ObjectPoolManager::Spawn(m_Prefab, Vector3 {1.0f, 2.0f, 3.0f}));
    GameObject* second = Made(ObjectPoolManager::Spawn(m_Prefab));
    ASSERT_TRUE(IsLive(first));
    EXPECT_NE(first, second);
    EXPECT_FALSE(ObjectPoolManager::IsSpawned(first)) << "not recorded without a pool";
    EXPECT_EQ(first->get_transform()->get_localPosition().y, 2.0f);
    ObjectPoolManager::Recycle(first);
    // Liveness is checked only after pending destroys have been carried out.
    FlushDestroy();
    EXPECT_FALSE(IsLive(first));
    EXPECT_EQ(ObjectPoolManager::CountPooled(m_Prefab), 0);
}

TEST_F(ObjectPools, CreatePoolTwiceKeepsTheFirst)
{
    ObjectPoolManager::CreatePool(m_Prefab, 2);
    // The second call neither tops up nor replaces the pool: the count stays 2, not 5 or 7. The
    // null prefab below adds nothing to the total either.
    ObjectPoolManager::CreatePool(m_Prefab, 5);
    ObjectPoolManager::CreatePool(nullptr, 3);
    EXPECT_EQ(ObjectPoolManager::CountPooled(m_Prefab), 2);
    EXPECT_EQ(ObjectPoolManager::CountAllPooled(), 2);
    managed::List<GameObject*>* pooled = ObjectPoolManager::GetPooled(m_Prefab, nullptr, false);
    ASSERT_EQ(pooled->get_Count(), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        GameObject* instance = pooled->get_Item(i);
        EXPECT_FALSE(instance->get_activeSelf());
        EXPECT_EQ(instance->get_transform()->get_parent(), ObjectPoolManager::instance->get_transform());
    }
}

// Pools are first in, first out; entries destroyed while pooled are dropped by the next spawn,
// which then makes a fresh copy and still records it.
TEST_F(ObjectPools, SpawnTakesTheOldestLiveEntryAndRecycleReturnsToTheBack)
{
    ObjectPoolManager::CreatePool(m_Prefab, 2);
    managed::List<GameObject*>* pooled = ObjectPoolManager::GetPooled(m_Prefab, nullptr, false);
    // Both entries are read before the first spawn, while the list still shows the pool's initial
    // order.
    GameObject* a = pooled->get_Item(0);
    GameObject* b = pooled->get_Item(1);
    GameObject* parent = NewGameObject("parent");

    EXPECT_EQ(ObjectPoolManager::Spawn(m_Prefab, parent->get_transform(), Vector3 {0.0f, 4.0f, 0.0f}), a);
    EXPECT_TRUE(a->get_activeSelf());
    EXPECT_EQ(a->get_transform()->get_parent(), parent->get_transform());
    EXPECT_EQ(a->get_transform()->get_localPosition().y, 4.0f);
    EXPECT_TRUE(ObjectPoolManager::IsSpawned(a));
    // The pool held b alone; a now goes in behind it, so the next spawn yields b and leaves only
    // a.
    ObjectPoolManager::Recycle(a);
    EXPECT_FALSE(a->get_activeSelf());
    EXPECT_EQ(a->get_transform()->get_parent(), parent->get_transform()) << "left where it was";
    EXPECT_EQ(ObjectPoolManager::Spawn(m_Prefab), b);

    RadirEngine::Object::DestroyImmediateNoAssets(a);
    GameObject* fresh = Made(ObjectPoolManager::Spawn(m_Prefab, Vector3::ZeroVector(), Quaternion::get_identity()));
    EXPECT_TRUE(IsLive(fresh));
    EXPECT_NE(fresh, a);
    EXPECT_TRUE(ObjectPoolManager::IsSpawned(fresh));
    EXPECT_EQ(ObjectPoolManager::CountPooled(m_Prefab), 0) << "the dead entry was dropped";
    // The two are b and the fresh copy; a was recycled before it died, so it no longer counts as
    // spawned.
    EXPECT_EQ(ObjectPoolManager::CountSpawned(m_Prefab), 2);
}

TEST_F(ObjectPools, RecyclingTwiceDestroysAnEntryThatAlreadySitsInThePool)
{
    ObjectPoolManager::CreatePool(m_Prefab, 1);
    GameObject* spawned = ObjectPoolManager::Spawn(m_Prefab);
    ObjectPoolManager::Recycle(spawned);
    // The first call ended the spawned record, so this one treats the object like an unpooled copy
    // and destroys it, though the pool still refers to it.
    ObjectPoolManager::Recycle(spawned);
    FlushDestroy();
    EXPECT_FALSE(IsLive(spawned));
    EXPECT_EQ(ObjectPoolManager::CountPooled(m_Prefab), 1) << "the dead entry waits in the pool";
    GameObject* next = Made(ObjectPoolManager::Spawn(m_Prefab));
    EXPECT_TRUE(IsLive(next));
    EXPECT_EQ(ObjectPoolManager::CountPooled(m_Prefab), 0);
}

TEST_F(ObjectPools, ListFormsAppendInSpawnOrderAndRecycleAllEmptiesThem)
{
    // A pool of size 0 holds nothing yet but still registers the prefab, so its spawns are
    // recorded and can be recycled.
    ObjectPoolManager::CreatePool(m_Prefab, 0);
    GameObject* x1 = ObjectPoolManager::Spawn(m_Prefab);
    GameObject* x2 = ObjectPoolManager::Spawn(m_Prefab);
    GameObject* x3 = ObjectPoolManager::Spawn(m_Prefab);
    ObjectPoolManager::Recycle(x1);
    // Respawning x1 records it anew at the end: the spawned order goes from x1, x2, x3 to x2, x3,
    // x1.
    GameObject* again = ObjectPoolManager::Spawn(m_Prefab);
    EXPECT_EQ(again, x1);

    auto* list = managed::List<GameObject*>::New();
    list->Add(m_Prefab);
    ObjectPoolManager::GetSpawned(m_Prefab, list, true);
    ASSERT_EQ(list->get_Count(), 4);
    EXPECT_EQ(list->get_Item(0), m_Prefab) << "appending keeps what the list held";
    EXPECT_EQ(list->get_Item(1), x2);
    EXPECT_EQ(list->get_Item(2), x3);
    EXPECT_EQ(list->get_Item(3), x1);
    ObjectPoolManager::GetSpawned(m_Prefab, list, false);
    EXPECT_EQ(list->get_Count(), 3) << "cleared first";

    // The cast gives the null a list type, since a template cannot deduce the element type from a
    // bare nullptr. With no list passed in, the call returns one of its own.
    managed::List<PooledPiece*>* pieces = ObjectPoolManager::GetSpawned(m_Piece, static_cast<managed::List<PooledPiece*>*>(nullptr), false);
    ASSERT_EQ(pieces->get_Count(), 3);
    EXPECT_EQ(pieces->get_Item(0)->get_gameObject(), x2);

    // Recycling follows the spawned order, so x2 enters the empty pool first and is the next one
    // out.
    Game::PoolShortcuts::RecycleAll(m_Piece);
    EXPECT_EQ(ObjectPoolManager::CountSpawned(m_Prefab), 0);
    EXPECT_EQ(Game::PoolShortcuts::CountPooled(m_Piece), 3);
    EXPECT_FALSE(x2->get_activeSelf());

    PooledPiece* spawnedPiece = ObjectPoolManager::Spawn(m_Piece);
    EXPECT_EQ(spawnedPiece->get_gameObject(), x2) << "the component form spawns the prefab's game object";
    Game::PoolShortcuts::Recycle(spawnedPiece);
    EXPECT_EQ(ObjectPoolManager::CountPooled(m_Prefab), 3);
}

TEST_F(ObjectPools, StartupPoolsAreMadeOnceAtTheMomentTheModeNames)
{
    // Mode 0 fills the pools in Awake, mode 1 by the first frame, and mode 2 only on an explicit
    // call.
    const struct
    {
        int32_t mode;
        int32_t afterAwake;
        int32_t afterStart;
    } cases[] = {{0, 2, 2}, {1, 0, 2}, {2, 0, 0}};
    for (const auto& c : cases)
    {
        // Set up while inactive, so that the fields are in place before Awake runs.
        GameObject* holder = NewGameObject("pools");
        holder->SetActive(false);
        ObjectPoolManager* manager = holder->AddComponent<ObjectPoolManager>();
        auto* pool = managed::New<StartupPool>();
        pool->size = 2;
        pool->prefab = m_Prefab;
        manager->startupPools = managed::ArrayOf<StartupPool*>::New(1);
        manager->startupPools->Data()[0] = pool;
        manager->startupPoolMode = c.mode;
        holder->SetActive(true);
        EXPECT_EQ(ObjectPoolManager::get_Instance(), manager) << "the scene's own manager";
        EXPECT_EQ(ObjectPoolManager::CountPooled(m_Prefab), c.afterAwake) << c.mode;
        m_Frames->Frame();
        EXPECT_EQ(ObjectPoolManager::CountPooled(m_Prefab), c.afterStart) << c.mode;
        ObjectPoolManager::CreateStartupPools();
        // In mode 2 the first call raises the count from 0 to 2 and this one leaves it there; in
        // modes 0 and 1 both calls find the pools made.
        ObjectPoolManager::CreateStartupPools();
        EXPECT_EQ(ObjectPoolManager::CountPooled(m_Prefab), 2) << "at most once, mode " << c.mode;
        // Destroyed at once, so that the next case starts with its own manager and an empty count.
        RadirEngine::Object::DestroyImmediateNoAssets(holder);
    }
}
} // namespace ObjectPoolCases

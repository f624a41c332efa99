#include "Game/Flow/NotificationRelay.h"
#include "Game/Play/Impacts/ColourSwitchParticle.h"
#include "Game/Play/Impacts/DebrisPiece.h"
#include "Game/Play/Impacts/DebrisSpawner.h"
#include "Game/Play/Impacts/LandingDust.h"
#include "Game/Play/Impacts/SlideSparks.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Play/Runner/DeathBurst.h"
#include "Game/Play/TimeControl.h"
#include "Game/Tests/PlayLevel.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Tests/StandInParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace GameTests
{
using Game::DebrisPiece;
using Game::ObjectPoolManager;
using RadirEngine::Vector2;
using RadirEngine::Vector3;

// A level with the time control, and debris prefabs of both colour modes pooled (inactive
// prefabs, so that only the pool's instances run). Particle systems are stand-ins whose emissions the
// recorders note.
class RunnerEffects : public PlayLevelTest
{
protected:
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        RegisterEffectRecorders();
        m_TimeControl = Script<Game::TimeControl>(Object("Time", 0.0f, 0.0f));
        m_Mode1Prefab = Prefab("Light debris");
        m_Mode2Prefab = Prefab("Dark debris");
        m_Spawner = Script<Game::DebrisSpawner>(Object("Debris", 0.0f, 0.0f));
        m_Spawner->mode1Prefab = m_Mode1Prefab;
        m_Spawner->mode2Prefab = m_Mode2Prefab;
    }
    void TearDown() override
    {
        if (IsLive(ObjectPoolManager::instance))
            Track(ObjectPoolManager::instance->get_gameObject());
        ObjectPoolManager::instance = nullptr;
        PlayLevelTest::TearDown();
    }

    RadirEngine::GameObject* Prefab(const char* name, bool pooled = true, Game::NotificationRelay* relay = nullptr)
    {
        Radir::GameObject& object = Object(name, 5.0f, 5.0f);
        auto* piece = Script<DebrisPiece>(object);
        piece->lifeTime = 100.0f;
        piece->freezeEvents = relay;
        auto* prefab = Wrapper<RadirEngine::GameObject>(object);
        if (pooled)
        {
            prefab->SetActive(false);
            ObjectPoolManager::CreatePool(prefab, 12);
        }
        return prefab;
    }
    DebrisPiece* SpawnPiece(Vector3 at)
    {
        return ObjectPoolManager::Spawn(m_Mode1Prefab, at)->GetComponent<DebrisPiece>();
    }
    std::vector<DebrisPiece*> Spawned(RadirEngine::GameObject* prefab)
    {
        std::vector<DebrisPiece*> pieces;
        managed::List<RadirEngine::GameObject*>* spawned = ObjectPoolManager::GetSpawned(prefab, nullptr, false);
        for (int32_t i = 0; i < spawned->get_Count(); ++i)
            pieces.push_back(spawned->get_Item(i)->GetComponent<DebrisPiece>());
        return pieces;
    }
    RadirEngine::ParticleSystem* ParticleSystemAt(const char* name)
    {
        Radir::GameObject& object = Object(name, 0.0f, 0.0f);
        return Wrapper<RadirEngine::ParticleSystem>(
            Add<ScriptApiTests::stand_in::ParticleSystem>(object, [](auto&) {}));
    }

    Game::TimeControl* m_TimeControl = nullptr;
    RadirEngine::GameObject* m_Mode1Prefab = nullptr;
    RadirEngine::GameObject* m_Mode2Prefab = nullptr;
    Game::DebrisSpawner* m_Spawner = nullptr;
};

// n = integer part of (intensity - 1.5) x 2, none below 1; mode 2 throws its own prefab.
TEST_F(RunnerEffects, ABurstThrowsMoreDebrisTheHarderTheImpact)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        int32_t mode;
        float intensity;
        int32_t mode1Pieces;
        int32_t mode2Pieces;
    } cases[] = {{2, 7.0f, 0, 11}, {1, 7.0f, 11, 0}, {0, 2.5f, 2, 0}, {1, 2.0f, 1, 0}, {1, 1.9f, 0, 0}, {1, 1.5f, 0, 0},
        {1, -3.0f, 0, 0}, {1, nan, 0, 0}};
    for (const auto& c : cases)
    {
        m_Spawner->Burst(c.mode, Vector3 {1.0f, 2.0f, 0.0f}, Vector3 {0.0f, 1.0f, 0.0f}, c.intensity, Vector2 {});
        EXPECT_EQ(ObjectPoolManager::CountSpawned(m_Mode1Prefab), c.mode1Pieces) << c.intensity;
        EXPECT_EQ(ObjectPoolManager::CountSpawned(m_Mode2Prefab), c.mode2Pieces) << c.intensity;
        ObjectPoolManager::RecycleAll();
    }
}

// Off a floor (normal up) while sliding at 3 along it: away from the floor at s = 7 x 0.23 + 0.4,
// forward by 0.6 to 0.8 of the slide, in or out of the screen at 0.7, spinning about z.
TEST_F(RunnerEffects, PiecesFlyAwayFromTheSurfaceAndAlongTheSlideFromTheBurstPoint)
{
    m_Spawner->Burst(1, Vector3 {1.0f, 2.0f, 0.0f}, Vector3 {0.0f, 1.0f, 0.0f}, 7.0f, Vector2 {3.0f, -4.0f});
    const float s = 7.0f * 0.23f + 0.4f;
    const std::vector<DebrisPiece*> pieces = Spawned(m_Mode1Prefab);
    ASSERT_EQ(pieces.size(), 11u);
    for (DebrisPiece* piece : pieces)
    {
        const Vector3 v = piece->get_Velocity();
        EXPECT_GE(v.x, 3.0f * 0.6f - 1e-4f);
        EXPECT_LE(v.x, s + 3.0f * 0.8f + 1e-4f);
        EXPECT_GE(v.y, s - 1e-4f);
        EXPECT_LE(v.y, 2.0f * s + 1e-4f);
        EXPECT_EQ(std::fabs(v.z), 0.7f);
        const Vector3 spin = piece->get_AngularVelocity();
        EXPECT_LE(std::hypot(spin.x, spin.y), 360.0f + 1e-3f);
        EXPECT_EQ(spin.z, 0.0f);
        EXPECT_EQ(piece->get_Position().x, 1.0f);
        EXPECT_EQ(piece->get_Position().y, 2.0f);
    }
}

// An unpooled prefab's instance is activated before the pool places it: the burst still starts it
// at the burst point, not where the prefab stands.
TEST_F(RunnerEffects, AnUnpooledPieceStartsAtTheBurstPoint)
{
    m_Spawner->mode1Prefab = Prefab("Unpooled debris", false);
    m_Spawner->Burst(1, Vector3 {1.0f, 2.0f, 0.0f}, Vector3 {0.0f, 1.0f, 0.0f}, 2.0f, Vector2 {});
    auto* found = RadirEngine::Object::FindObjectsOfType<DebrisPiece>();
    DebrisPiece* piece = nullptr;
    for (int64_t i = 0; i < found->GetLength(); ++i)
        if (found->Data()[i]->get_gameObject() != m_Spawner->mode1Prefab)
            piece = found->Data()[i];
    ASSERT_NE(piece, nullptr);
    Track(piece->get_gameObject());
    Frames(1);
    EXPECT_NEAR(piece->get_transform()->get_position().x, 1.0f, 0.1f);
    EXPECT_NEAR(piece->get_transform()->get_position().y, 2.0f, 0.1f);
}

// One fixed step of 0.02 s: gravity is a fixed 10 whatever the 2D settings say; below the floor
// (0.02) a falling piece bounces at -0.3 of its speed and every step there costs 10 %.
TEST_F(RunnerEffects, DebrisFallsAtTenBouncesAtMinusThreeTenthsAndLosesATenthBelowTheFloor)
{
    const struct
    {
        const char* name;
        Vector3 position, velocity;
        Vector3 positionAfter, velocityAfter;
        bool landed;
    } cases[] = {
        {"in the air", {0, 1, 0}, {1, 0, 0.5f}, {0.02f, 1, 0.01f}, {1, -0.2f, 0.5f}, false},
        {"falling through", {0, 0.05f, 0}, {1, -5, 0}, {0.02f, 0.02f, 0}, {0.9f, 1.404f, 0}, true},
        {"rising below", {0, -0.5f, 0}, {1, 1, 0}, {0.02f, 0.02f, 0}, {0.9f, 0.72f, 0}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DebrisPiece* piece = SpawnPiece(c.position);
        piece->set_Velocity(c.velocity);
        Frames(1);
        const Vector3 p = piece->get_Position();
        const Vector3 v = piece->get_Velocity();
        EXPECT_NEAR(p.x, c.positionAfter.x, 1e-5f);
        EXPECT_NEAR(p.y, c.positionAfter.y, 1e-5f);
        EXPECT_NEAR(p.z, c.positionAfter.z, 1e-5f);
        EXPECT_NEAR(v.x, c.velocityAfter.x, 1e-5f);
        EXPECT_NEAR(v.y, c.velocityAfter.y, 1e-5f);
        EXPECT_NEAR(v.z, c.velocityAfter.z, 1e-5f);
        EXPECT_EQ(piece->landed, c.landed);
        ObjectPoolManager::Recycle(piece->get_gameObject());
    }
}

// The drawn position blends the last two fixed-step positions by the factor as it is, also
// beyond 1 and below 0.
TEST_F(RunnerEffects, APieceIsDrawnByTheUnclampedInterpolationFactor)
{
    m_TimeControl->set_enabled(false); // keeps the factor the test sets
    for (float factor : {0.5f, 1.5f, -1.0f})
    {
        SCOPED_TRACE(factor);
        m_TimeControl->interpolationFactor = factor;
        DebrisPiece* piece = SpawnPiece(Vector3 {0.0f, 3.0f, 0.0f});
        piece->set_Velocity(Vector3 {1.0f, 0.0f, 0.0f});
        Frames(1);
        EXPECT_NEAR(piece->get_transform()->get_position().x, 0.02f * factor, 1e-6f);
        ObjectPoolManager::Recycle(piece->get_gameObject());
    }
}

// Dropped onto the floor: the default 0.3 s life ends before any rest; a life of 2 s lets the
// piece rest 1 s, sink 0.5 s below the floor and go; a frozen piece keeps its age meanwhile.
TEST_F(RunnerEffects, APieceIsRecycledAtTheEndOfItsLifeOrOfItsRestAndSink)
{
    auto* relay = Script<Game::NotificationRelay>(Object("Relay", 0.0f, 0.0f));
    auto piece = [&](float lifeTime, bool frozen)
    {
        DebrisPiece* made = SpawnPiece(Vector3 {0.0f, 0.03f, 0.0f});
        made->lifeTime = lifeTime;
        if (frozen)
            made->Freeze();
        return made;
    };
    DebrisPiece* brief = piece(0.3f, false);
    DebrisPiece* resting = piece(2.0f, false);
    DebrisPiece* frozen = piece(0.3f, true);
    // The relay's events reach the pieces that subscribed when they were made.
    RadirEngine::GameObject* relayedPrefab = Prefab("Relayed debris", true, relay);
    DebrisPiece* relayed
        = ObjectPoolManager::Spawn(relayedPrefab, Vector3 {0.0f, 0.03f, 0.0f})->GetComponent<DebrisPiece>();
    relayed->lifeTime = 0.3f;
    relay->NotifyFirst();
    EXPECT_TRUE(relayed->ageFrozen);

    Frames(20); // 0.4 s
    EXPECT_FALSE(brief->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(resting->landed && resting->landedTime < 1.0f);
    EXPECT_TRUE(frozen->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(relayed->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(frozen->landed) << "a frozen piece still moves and lands";
    EXPECT_NEAR(resting->get_Position().y, 0.02f, 0.01f);
    relay->NotifySecond();
    Frames(20); // 0.8 s
    EXPECT_FALSE(relayed->get_gameObject()->get_activeSelf()) << "its age counts again once released";
    EXPECT_TRUE(frozen->get_gameObject()->get_activeSelf());
    Frames(20); // 1.2 s
    EXPECT_TRUE(resting->get_gameObject()->get_activeSelf());
    EXPECT_LT(resting->get_Position().y, 0.0f) << "sinking";
    EXPECT_TRUE(frozen->get_gameObject()->get_activeSelf());
    Frames(20); // 1.6 s
    EXPECT_FALSE(resting->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(frozen->get_gameObject()->get_activeSelf()) << "rest and sink end a frozen piece too";
}

TEST_F(RunnerEffects, TheDeathBurstThrowsElevenPiecesOfTheModesDebris)
{
    auto* burst = Script<Game::DeathBurst>(Object("Death", 0.0f, 0.0f));
    burst->splash = ParticleSystemAt("Splash");
    burst->debris = m_Spawner;
    burst->Play(2, Vector3 {1.0f, 1.0f, 0.0f}, Vector3 {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(ObjectPoolManager::CountSpawned(m_Mode2Prefab), 11);
    EXPECT_EQ(ObjectPoolManager::CountSpawned(m_Mode1Prefab), 0);
    EXPECT_EQ(Logged("emit:10"), 1);
}

// Impact = |velocity . normal| up to 6; dust floor((impact - 2) x 4) within [2, 6]; debris at the
// impact's intensity. A landing is heard through the tracker's event.
TEST_F(RunnerEffects, ALandingRaisesDustAndDebrisByItsImpactAlongTheNormal)
{
    Runner runner = MakeRunner(0.0f, 5.0f);
    auto* landing = Script<Game::LandingDust>(Object("Landing", 0.0f, 0.0f));
    landing->contacts = runner.contacts;
    landing->colourMode = runner.colourMode;
    landing->dust = ParticleSystemAt("Dust");
    landing->debris = m_Spawner;
    Frames(1);
    auto* record = managed::New<Game::ContactRecord>();
    record->point = Vector2 {2.0f, 0.5f};
    record->normal = Vector2 {0.0f, 1.0f};
    const struct
    {
        Vector2 velocity;
        int dust;
        int32_t pieces;
    } cases[]
        = {{{0, -1}, 2, 0}, {{0, -2}, 2, 1}, {{5, -2.5f}, 2, 2}, {{0, -3}, 4, 3}, {{0, 4}, 6, 5}, {{0, -9}, 6, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.velocity.x << ", " << c.velocity.y);
        GameLog().clear();
        runner.contacts->ContactAdded->Invoke(record, 1, c.velocity);
        std::vector<std::string> emitted;
        std::copy_if(GameLog().begin(), GameLog().end(), std::back_inserter(emitted),
            [](const std::string& entry) { return entry.rfind("emit:", 0) == 0; });
        EXPECT_EQ(emitted, std::vector<std::string> {"emit:" + std::to_string(c.dust)});
        EXPECT_EQ(ObjectPoolManager::CountSpawned(m_Mode1Prefab), 0) << "the runner is in mode 2";
        EXPECT_EQ(ObjectPoolManager::CountSpawned(m_Mode2Prefab), c.pieces);
        ObjectPoolManager::RecycleAll();
    }
    const Vector3 dustAt = landing->dust->get_transform()->get_position();
    EXPECT_EQ(dustAt.x, 2.0f);
    EXPECT_EQ(dustAt.y, 0.5f);
}

// The tracker's last contact, set by hand on a stopped tracker: a spark 0.03 off the point while
// the normal is less than 40 degrees from up.
TEST_F(RunnerEffects, SparksFlyOnFloorsButNotOnWallsOrSteepSlopes)
{
    Radir::GameObject& object = Object("Sparks", 0.0f, 0.0f);
    Add<ScriptApiTests::stand_in::ParticleSystem>(object, [](auto&) {});
    auto* contacts = Script<Game::ContactTracker>(Object("Contacts", 0.0f, 0.0f));
    auto* sparks = Script<Game::SlideSparks>(object);
    sparks->contacts = contacts;
    Frames(1);
    contacts->set_enabled(false);
    EXPECT_TRUE(EmittedParams().empty()) << "no contact";
    EXPECT_FALSE(sparks->IsAlive());
    const struct
    {
        float degrees;
        bool spark;
    } cases[] = {{0.0f, true}, {39.0f, true}, {-39.0f, true}, {41.0f, false}, {90.0f, false}, {180.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        EmittedParams().clear();
        const float radians = c.degrees * 3.14159265f / 180.0f;
        contacts->count = 1;
        contacts->records->Data()[0]->normal = Vector2 {std::sin(radians), std::cos(radians)};
        contacts->records->Data()[0]->point = Vector2 {1.0f, 2.0f};
        Frames(1);
        ASSERT_EQ(EmittedParams().size(), c.spark ? 1u : 0u);
        if (!c.spark)
            continue;
        const RadirEngine::ParticleSystemEmitParams& spark = EmittedParams()[0];
        EXPECT_TRUE(spark.m_PositionSet && spark.m_StartSizeSet && spark.m_StartLifetimeSet);
        EXPECT_NEAR(spark.m_Particle.m_Position.x, 1.0f + 0.03f * std::sin(radians), 1e-5f);
        EXPECT_NEAR(spark.m_Particle.m_Position.y, 2.0f + 0.03f * std::cos(radians), 1e-5f);
        EXPECT_TRUE(sparks->IsAlive());
    }
    sparks->sparks = nullptr;
    EXPECT_FALSE(sparks->IsAlive()) << "no system, nothing alive";
}

// On the real physics: a runner rolling along one long floor (a single enter report, where it
// landed) sparks from under itself all the way, not from where it landed.
TEST_F(RunnerEffects, SparksComeFromUnderTheRunnerAsItRollsAlongAFloor)
{
    Block("Floor", kSharedTag, 0.0f, 0.0f, 40.0f, 1.0f);
    Runner runner = MakeRunner(0.0f, 0.76f, 10.0f);
    Radir::GameObject& object = Object("Sparks", 0.0f, 0.0f);
    Add<ScriptApiTests::stand_in::ParticleSystem>(object, [](auto&) {});
    Script<Game::SlideSparks>(object)->contacts = runner.contacts;
    Frames(3);
    ASSERT_TRUE(runner.contacts->HasContact());
    for (int step = 0; step < 3; ++step)
    {
        SCOPED_TRACE(step);
        Frames(15);
        ASSERT_FALSE(EmittedParams().empty());
        const Vector3 spark = EmittedParams().back().m_Particle.m_Position;
        const Vector2f body = runner.body->GetPosition();
        EXPECT_GT(body.x, 0.2f * float(step + 1)) << "the runner rolls on";
        EXPECT_NEAR(spark.x, body.x, 0.15f);
        EXPECT_NEAR(spark.y, 0.53f, 0.02f) << "on the floor's top, lifted 0.03";
    }
}

// The player's switch puffs where the body is, drifting at 0.9 of its velocity; a switch the game
// makes does not.
TEST_F(RunnerEffects, APlayersColourSwitchPuffsAndAProgrammaticOneDoesNot)
{
    Runner runner = MakeRunner(0.0f, 5.0f);
    runner.body->SetGravityScale(0.0f);
    auto* puff = Script<Game::ColourSwitchParticle>(Object("Puff", 0.0f, 0.0f));
    puff->colourMode = runner.colourMode;
    puff->puff = ParticleSystemAt("Puff particles");
    puff->body2D = Wrapper<RadirEngine::Rigidbody2D>(*runner.body);
    Frames(1);
    runner.body->SetVelocity(Vector2f(2.0f, -1.0f));
    runner.colourMode->ToggleMode(true);
    EXPECT_TRUE(EmittedParams().empty());
    runner.colourMode->Toggle();
    ASSERT_EQ(EmittedParams().size(), 1u);
    const RadirEngine::ParticleSystemEmitParams& emitted = EmittedParams()[0];
    EXPECT_NEAR(emitted.m_Particle.m_Position.x, runner.body->GetPosition().x, 1e-5f);
    EXPECT_NEAR(emitted.m_Particle.m_Position.y, runner.body->GetPosition().y, 1e-5f);
    EXPECT_NEAR(emitted.m_Particle.m_Velocity.x, 1.8f, 1e-5f);
    EXPECT_NEAR(emitted.m_Particle.m_Velocity.y, -0.9f, 1e-5f);
    EXPECT_EQ(emitted.m_Particle.m_StartSize, 3.0f);
    EXPECT_EQ(emitted.m_Particle.m_StartColor.a, 153) << "0.6 of 255";
}
} // namespace GameTests

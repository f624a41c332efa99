/*
 * Tests for what happens when something enters a pickup, a boost or a force zone, and for the
 * counters that keep track of pickups. The fixture puts three counters into a level and offers
 * helpers for trigger boxes and small balls. Most tests place objects, run frames so that scripts
 * and physics settle, and then read the counters and the game log; the boost test calls the
 * trigger method itself. Pickups need a frame after they are made before the totals are read.
 */
#include "Game/Play/Motion/ForceZone.h"
#include "Game/Play/Motion/SpeedBoost.h"
#include "Game/Play/Pickups/BonusCollectible.h"
#include "Game/Play/Pickups/BonusCollectibleCounter.h"
#include "Game/Play/Pickups/BoostPickup.h"
#include "Game/Play/Pickups/BoostPickupCounter.h"
#include "Game/Play/Pickups/Collectible.h"
#include "Game/Play/Pickups/CollectibleCounter.h"
#include "Game/Play/Pickups/PickupEffects.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/PlayLevel.h"
#include "ScriptApi/Tests/StandInParticleSystem.h"

namespace GameTests
{
class Pickups : public PlayLevelTest
{
protected:
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        // Without the recorders no "emit:" entry would reach the log that the first test compares.
        RegisterEffectRecorders();
        Radir::GameObject& counters = Object("Counters", 0.0f, 0.0f);
        m_Collectibles = Script<Game::CollectibleCounter>(counters);
        m_Bonus = Script<Game::BonusCollectibleCounter>(counters);
        m_Boosts = Script<Game::BoostPickupCounter>(counters);
        // Only this counter reports its changes by default; the boost test adds its own listener,
        // and the bonus test relies on an otherwise empty log.
        m_Collectibles->add_Changed(PlayListener::Handler<Game::CollectibleCounter::Handler>("changed", "OnEvent", 0));
    }

    // Makes a pickup of the given script type with a unit trigger box. Tests may still set its
    // fields until the next frame runs.
    template<class P> P* Pickup(float x, float y = 5.0f)
    {
        Radir::GameObject& object = Object("Pickup", x, y);
        Box(object, 1.0f, 1.0f, true);
        return Script<P>(object);
    }
    // A falling ball that enters whatever trigger is around (x, y).
    void Ball(float x, float y)
    {
        Radir::GameObject& ball = Object("Ball", x, y);
        Body(ball, 0.0f);
        Circle(ball, 0.1f);
    }

    Game::CollectibleCounter* m_Collectibles = nullptr;
    Game::BonusCollectibleCounter* m_Bonus = nullptr;
    Game::BoostPickupCounter* m_Boosts = nullptr;
};

// Neither pickup has its animation, and only the scene's shared particle system is there: both
// still count.
TEST_F(Pickups, TwoCollidersEnteringOnePickupCountItOnce)
{
    Radir::GameObject& effects = Object("Pickup effects", 0.0f, 0.0f);
    auto& particles = Add<ScriptApiTests::stand_in::ParticleSystem>(effects, [](auto&) {});
    Script<Game::PickupEffects>(effects)->pickupParticles = Wrapper<RadirEngine::ParticleSystem>(particles);
    auto* first = Pickup<Game::Collectible>(0.0f);
    // Ten units away, out of the balls' reach: it makes the total 2 and keeps AllCollected false
    // after the first is taken.
    Pickup<Game::Collectible>(10.0f);
    Frames(1);
    EXPECT_EQ(m_Collectibles->Total(), 2);
    // Both balls start inside the first pickup's box, so both enter it in the same frame.
    Ball(0.1f, 5.0f);
    Ball(-0.1f, 5.0f);
    Frames(1);
    EXPECT_TRUE(first->IsCollected());
    EXPECT_EQ(m_Collectibles->CollectedCount(), 1);
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"emit:1", "changed"}));
    EXPECT_FALSE(m_Collectibles->AllCollected());
}

TEST_F(Pickups, CountersWithoutPickupsAreAllCollectedAndHiddenOnesRegisterHidden)
{
    // Nothing registered means nothing left to collect, so a total of 0 counts as all collected.
    EXPECT_EQ(m_Collectibles->Total(), 0);
    EXPECT_TRUE(m_Collectibles->AllCollected());
    EXPECT_TRUE(m_Bonus->AllCollected());
    // Hidden before the pickup exists, so the pickup has to take over the counter's state when it
    // registers.
    m_Bonus->SetHidden(true);
    auto* bonus = Pickup<Game::BonusCollectible>(0.0f);
    Frames(1);
    EXPECT_FALSE(bonus->get_gameObject()->get_activeSelf());
    m_Bonus->SetHidden(false);
    EXPECT_TRUE(bonus->get_gameObject()->get_activeSelf());
    Ball(0.0f, 5.0f);
    Frames(1);
    EXPECT_TRUE(GameLog().empty()) << "without its animator the pickup only counts";
    EXPECT_EQ(m_Bonus->CollectedCount(), 1);
    EXPECT_TRUE(m_Bonus->AllCollected());
}

TEST_F(Pickups, BoostPickupsShowUpToTheCountersLevel)
{
    std::vector<Game::BoostPickup*> pickups;
    for (int required = 0; required < 4; ++required)
    {
        pickups.push_back(Pickup<Game::BoostPickup>(float(required) * 3.0f));
        // Set before the first frame, when the pickup compares it with the counter's level, which
        // starts at 0.
        pickups.back()->requiredLevel = required;
    }
    Frames(1);
    EXPECT_TRUE(pickups[0]->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(pickups[1]->get_gameObject()->get_activeSelf());
    m_Boosts->SetLevel(2);
    // At level 2 the pickups requiring 0, 1 and 2 show and the one requiring 3 stays off: the
    // limit is inclusive.
    const bool shown[] = {true, true, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pickups[size_t(i)]->get_gameObject()->get_activeSelf(), shown[i]) << i;
}

TEST_F(Pickups, AValueTwoBoostKicksAndBoostsUntilItsTimeRunsOut)
{
    // The runner stands far from both pickups and has no gravity, so no real contact adds to the
    // entries made by hand below.
    Runner runner = MakeRunner(20.0f, 50.0f);
    runner.body->SetGravityScale(0.0f);
    auto* speed = Script<Game::SpeedBoost>(*runner.gameObject);
    speed->runSpeed = runner.runSpeed;
    speed->boostDuration = 0.1f;
    speed->add_BoostEnded(PlayListener::Handler<Game::SpeedBoost::Handler>("ended", "OnEvent", 0));
    auto* small = Pickup<Game::BoostPickup>(0.0f);
    auto* big = Pickup<Game::BoostPickup>(3.0f);
    big->value = 2;
    m_Boosts->add_Collected(PlayListener::Handler<Game::BoostPickup::ValueHandler>("boost", "OnInt", 1));
    Frames(1);
    // Entered by hand with no collider: the pickup acts without looking at who came in.
    small->OnTriggerEnter2D(nullptr);
    EXPECT_FALSE(runner.runSpeed->get_Boosting()) << "a value-1 pickup never boosts";
    EXPECT_EQ(runner.runSpeed->pendingImpulse.x, 4.0f);
    big->OnTriggerEnter2D(nullptr);
    EXPECT_TRUE(speed->IsBoosting());
    EXPECT_TRUE(runner.runSpeed->get_Boosting());
    // 8 frames of 0.02 s are 0.16 s, past the boost's 0.1 s.
    Frames(8);
    EXPECT_FALSE(runner.runSpeed->get_Boosting());
    EXPECT_EQ(GameLog(), (std::vector<std::string> {"boost:1", "boost:2", "ended"}));
}

TEST_F(Pickups, AForceZonePushesOnlyTheLastBodyIn)
{
    Radir::GameObject& zone = Object("Wind", 0.0f, 5.0f);
    Box(zone, 4.0f, 4.0f, true);
    auto* wind = Script<Game::ForceZone>(zone);
    wind->force = RadirEngine::Vector3 {0.0f, 50.0f, 0.0f};
    Radir::GameObject& first = Object("First", -1.0f, 5.0f);
    Rigidbody2D& firstBody = Body(first, 0.0f);
    Circle(first, 0.1f);
    // The first body must be in the zone before the second is made, or it would not be clear which
    // came last.
    Frames(2);
    Radir::GameObject& second = Object("Second", 1.0f, 5.0f);
    Rigidbody2D& secondBody = Body(second, 0.0f);
    Circle(second, 0.1f);
    // Clears the speed the wind has already given the first body, so that later gains can be told
    // apart.
    firstBody.SetVelocity(Vector2f(0.0f, 0.0f));
    Frames(2);
    EXPECT_GT(secondBody.GetVelocity().y, 0.0f);
    // Read once the second body is inside; from here on the first must not gain anything.
    const float firstSpeed = firstBody.GetVelocity().y;
    Frames(1);
    EXPECT_EQ(firstBody.GetVelocity().y, firstSpeed) << "only the last body in is pushed";
}
} // namespace GameTests

#include "Game/Play/Character/BoostTrail.h"
#include "Game/Play/Character/ColourTrail.h"
#include "Game/Play/Character/JumpDust.h"
#include "Game/Play/Character/JumpPuff.h"
#include "Game/Play/Character/TrailResetOnRespawn.h"
#include "Game/Play/Character/TrailStrip.h"
#include "Game/Tests/PlayLevel.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "ScriptApi/Tests/StandInParticleSystem.h"

#include <cmath>

namespace GameTests
{
using RadirEngine::Color;
using RadirEngine::Color32;
using RadirEngine::ParticleSystemEmitParams;
using RadirEngine::Vector2;
using RadirEngine::Vector3;

// Emitters are stand-ins whose emissions the recorders keep; the body floats without gravity
// at the velocity each step sets, and the tracker and jump controller are stopped and set by hand.
class CharacterParticles : public PlayLevelTest
{
protected:
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        RegisterEffectRecorders();
        Radir::GameObject& bodyObject = Object("Body", 0.0f, 5.0f);
        m_Body = Wrapper<RadirEngine::Rigidbody2D>(Body(bodyObject, 0.0f));
        m_Contacts = Script<Game::ContactTracker>(Object("Contacts", 0.0f, 0.0f));
        m_Jumps = Script<Game::JumpController>(Object("Jumps", 0.0f, 0.0f));
        m_Mode = Script<Game::RunnerColourMode>(Object("Mode", 0.0f, 0.0f));
        Frames(1);
        m_Contacts->set_enabled(false);
        m_Contacts->hasCastNormal = false;
        m_Jumps->set_enabled(false);
        m_Mode->SetMode(1);
        GameLog().clear();
    }
    void TearDown() override
    {
        for (InstanceID id : m_Materials)
            if (::Object* object = ::Object::IDToPointer(id))
                DestroyObjectNow(object);
        PlayLevelTest::TearDown();
    }

    RadirEngine::ParticleSystem* ParticleSystemAt(const char* name)
    {
        return Wrapper<RadirEngine::ParticleSystem>(
            Add<ScriptApiTests::stand_in::ParticleSystem>(Object(name, 0.0f, 0.0f), [](auto&) {}));
    }
    RadirEngine::Material* NewMaterial(Color colour)
    {
        Radir::Material* native = Radir::Material::Produce(kAwakeNewObject, kMemBaseObject);
        m_Materials.push_back(native->GetInstanceID());
        auto* material = static_cast<RadirEngine::Material*>(GetManagedWrapper(native));
        material->SetColorProperty(colour);
        return material;
    }
    Game::ColourTrail* MakeTrail()
    {
        auto* trail = Script<Game::ColourTrail>(Object("Trail", 0.0f, 0.0f));
        trail->airEmitter = ParticleSystemAt("Air");
        trail->groundEmitter = ParticleSystemAt("Ground");
        trail->body2D = m_Body;
        trail->contacts = m_Contacts;
        trail->jumps = m_Jumps;
        trail->colourMode = m_Mode;
        trail->mode1Material = NewMaterial(Color {0.0f, 0.0f, 1.0f, 1.0f});
        trail->mode2Material = NewMaterial(Color {1.0f, 0.0f, 0.0f, 1.0f});
        Frames(1);
        return trail;
    }
    // One fixed step in the situation; the emissions it made.
    std::vector<ParticleSystemEmitParams> Step(bool jumping, bool onGround, Vector2 velocity)
    {
        m_Jumps->isJumping = jumping;
        m_Contacts->count = onGround ? 1 : 0;
        m_Contacts->records->Data()[0]->normal = Vector2 {0.0f, 1.0f};
        m_Body->set_velocity(velocity);
        EmittedParams().clear();
        Frames(1);
        return EmittedParams();
    }

    RadirEngine::Rigidbody2D* m_Body = nullptr;
    Game::ContactTracker* m_Contacts = nullptr;
    Game::JumpController* m_Jumps = nullptr;
    Game::RunnerColourMode* m_Mode = nullptr;
    std::vector<InstanceID> m_Materials;
};

// Steps of 0.02 s in order: a fall without a jump emits nothing; the first step in a new state
// emits nothing (its accumulator restarted at dt); then two ground particles (interval 0.01) or
// three air ones (0.008) a step; standing still on the ground (v.x <= 1.5) none, state kept.
TEST_F(CharacterParticles, TheTrailEmitsByStateAndRestartsEachAccumulatorOnASwitch)
{
    Game::ColourTrail* trail = MakeTrail();
    const struct
    {
        const char* name;
        bool jumping, onGround;
        Vector2 velocity;
        int32_t state;
        size_t emitted;
    } steps[] = {
        {"off a ledge", false, false, {3, -2}, 0, 0},
        {"landed", false, true, {3, 0}, 3, 0},
        {"running", false, true, {3, 0}, 3, 2},
        {"running on", false, true, {3, 0}, 3, 2},
        {"jumped", true, false, {3, 4}, 1, 0},
        {"in the air", true, false, {3, 4}, 1, 3},
        {"landed again", false, true, {3, 0}, 3, 0},
        {"slowing", false, true, {1.5f, 0}, 3, 0},
        {"standing", false, true, {0, 0}, 3, 0},
        {"touching while jumping", true, true, {3, 0}, 3, 2},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.name);
        const std::vector<ParticleSystemEmitParams> emitted = Step(s.jumping, s.onGround, s.velocity);
        EXPECT_EQ(trail->trailState, s.state);
        EXPECT_EQ(emitted.size(), s.emitted);
    }
    m_Mode->SetMode(2);
    Step(true, false, Vector2 {3, 4});
    EXPECT_EQ(trail->trailState, 2);
}

// Ground particles are spread evenly along the path since the last step (the step sees the body
// before this step's physics moves it), at 0 and half of it, rise at 1.1 r
// and drift forward at 0.3 r v.x, for one r in [0.6, 1] that also sets their life of 0.7 r.
TEST_F(CharacterParticles, GroundParticlesSpreadAlongTheStepAndShareOneRandomFactor)
{
    MakeTrail();
    const Vector2 before = m_Body->get_position();
    Step(false, true, Vector2 {4, 0});
    const Vector2 after = m_Body->get_position();
    const std::vector<ParticleSystemEmitParams> emitted = Step(false, true, Vector2 {4, 0});
    ASSERT_EQ(emitted.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& particle = emitted[i].m_Particle;
        EXPECT_NEAR(particle.m_Position.x, before.x + (after.x - before.x) * 0.5f * float(i), 1e-4f);
        EXPECT_NEAR(particle.m_Position.y, before.y, 1e-4f);
        const float r = particle.m_Velocity.y / 1.1f;
        EXPECT_GE(r, 0.6f - 1e-5f);
        EXPECT_LE(r, 1.0f + 1e-5f);
        EXPECT_NEAR(particle.m_Velocity.x, r * 4.0f * 0.3f, 1e-4f);
        EXPECT_NEAR(particle.m_StartLifetime, r * 0.7f, 1e-4f);
        EXPECT_GE(particle.m_StartSize, 0.15f);
        EXPECT_LE(particle.m_StartSize, 0.25f);
        EXPECT_EQ(particle.m_AxisOfRotation.z, -1.0f);
    }
}

// The colour runs from the mode's (speed 1 or less) to the fast colour (speed 2 or more).
TEST_F(CharacterParticles, TrailParticlesFadeFromTheModeColourToTheFastColourWithSpeed)
{
    MakeTrail();
    const struct
    {
        int32_t mode;
        float speed;
        Color32 colour;
    } cases[] = {{1, 0.5f, {0, 0, 255, 255}}, {1, 1.0f, {0, 0, 255, 255}}, {1, 1.5f, {128, 128, 255, 255}},
        {1, 2.0f, {255, 255, 255, 255}}, {2, 1.0f, {255, 0, 0, 255}}, {2, 7.0f, {255, 255, 255, 255}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.speed);
        m_Mode->SetMode(c.mode);
        Step(true, false, Vector2 {0, c.speed});
        const std::vector<ParticleSystemEmitParams> emitted = Step(true, false, Vector2 {0, c.speed});
        ASSERT_FALSE(emitted.empty());
        const Color32 got = emitted.back().m_Particle.m_StartColor;
        EXPECT_NEAR(got.r, c.colour.r, 1);
        EXPECT_NEAR(got.g, c.colour.g, 1);
        EXPECT_NEAR(got.b, c.colour.b, 1);
        EXPECT_EQ(emitted.back().m_Particle.m_StartLifetime, 0.6f) << "air particles live 0.6 s";
    }
}

// A spacing of zero, less, or not a number would never reach the end of the step: nothing is
// emitted, and the step ends.
TEST_F(CharacterParticles, ATrailSpacingOfZeroOrLessEmitsNothingInsteadOfLoopingForEver)
{
    Game::ColourTrail* trail = MakeTrail();
    for (float interval : {0.0f, -0.01f, std::nanf("")})
    {
        SCOPED_TRACE(interval);
        trail->groundInterval = interval;
        trail->airInterval = interval;
        Step(false, true, Vector2 {3, 0});
        EXPECT_TRUE(Step(false, true, Vector2 {3, 0}).empty());
        Step(true, false, Vector2 {3, 3});
        EXPECT_TRUE(Step(true, false, Vector2 {3, 3}).empty());
    }
}

// The jump count at the event (jumps made before this one) picks the system and its parameters.
TEST_F(CharacterParticles, JumpDustComesFromTheGroundSystemForTheFirstJumpOnly)
{
    Radir::GameObject& at = Object("Feet", 2.0f, 1.0f);
    auto* dust = Script<Game::JumpDust>(Object("Dust", 0.0f, 0.0f));
    dust->groundSystem = ParticleSystemAt("Ground dust");
    dust->airSystem = ParticleSystemAt("Air dust");
    dust->jumps = m_Jumps;
    dust->position = Wrapper<RadirEngine::Transform>(*at.GetTransform());
    dust->groundSize = 1.5f;
    dust->airSize = 0.5f;
    dust->lifetime = 2.0f;
    Frames(1);
    for (int32_t jumpsBefore : {0, 1, 2})
    {
        SCOPED_TRACE(jumpsBefore);
        EmittedParams().clear();
        m_Jumps->jumpCount = jumpsBefore;
        m_Jumps->Jumped->Invoke(jumpsBefore);
        ASSERT_EQ(EmittedParams().size(), 1u);
        const auto& particle = EmittedParams()[0].m_Particle;
        EXPECT_EQ(particle.m_StartSize, jumpsBefore == 0 ? 1.5f : 0.5f);
        EXPECT_EQ(particle.m_StartLifetime, 2.0f);
        EXPECT_EQ(particle.m_Position.x, 2.0f);
        EXPECT_EQ(particle.m_Position.y, 1.0f);
    }
}

TEST_F(CharacterParticles, AJumpPuffMovesItsSystemToThePositionAndEmitsOne)
{
    Radir::GameObject& at = Object("Feet", 2.0f, 1.0f);
    Radir::GameObject& object = Object("Puff", 0.0f, 0.0f);
    Add<ScriptApiTests::stand_in::ParticleSystem>(object, [](auto&) {});
    auto* puff = Script<Game::JumpPuff>(object);
    puff->jumps = m_Jumps;
    puff->position = Wrapper<RadirEngine::Transform>(*at.GetTransform());
    Frames(1);
    m_Jumps->Jumped->Invoke(1);
    EXPECT_EQ(Logged("emit:1"), 1);
    EXPECT_EQ(object.GetTransform()->GetPosition().x, 2.0f);
    EXPECT_EQ(object.GetTransform()->GetPosition().y, 1.0f);
}

// One particle every third fixed step for 0.2 s: four a burst, eight for two overlapping ones,
// placed ahead of the body by its velocity x 0.1 and flying off at unit speed.
TEST_F(CharacterParticles, ABoostBurstEmitsFourParticlesAheadOfTheRunnerAndBurstsOverlap)
{
    auto* boost = Script<Game::SwitchBoost>(Object("Switch boost", 0.0f, 0.0f));
    auto* trail = Script<Game::BoostTrail>(Object("Boost trail", 0.0f, 0.0f));
    trail->particles = ParticleSystemAt("Burst");
    trail->boost = boost;
    trail->body2D = m_Body;
    Frames(1);
    for (int bursts : {1, 2})
    {
        SCOPED_TRACE(bursts);
        EmittedParams().clear();
        for (int i = 0; i < bursts; ++i)
            boost->BoostFired->Invoke();
        m_Body->set_velocity(Vector2 {5.0f, 0.0f});
        Frames(20);
        ASSERT_EQ(EmittedParams().size(), size_t(4 * bursts));
        for (const ParticleSystemEmitParams& emitted : EmittedParams())
        {
            const auto& particle = emitted.m_Particle;
            EXPECT_NEAR(std::hypot(particle.m_Velocity.x, particle.m_Velocity.y, particle.m_Velocity.z), 1.0f, 1e-4f);
            EXPECT_EQ(particle.m_StartSize, 4.0f);
            EXPECT_EQ(particle.m_Position.z, 0.0f);
        }
    }
    const Vector2 at = m_Body->get_position();
    EmittedParams().clear();
    boost->BoostFired->Invoke();
    ASSERT_EQ(EmittedParams().size(), 1u) << "the first particle comes with the event";
    EXPECT_NEAR(EmittedParams()[0].m_Particle.m_Position.x, at.x + 0.5f, 1e-4f);
}

// The respawn resets the strip at the end of that frame, not at once.
TEST_F(CharacterParticles, ARespawnResetsTheTrailStripAtTheEndOfTheFrame)
{
    Runner runner = MakeRunner(0.0f, 5.0f);
    auto* strip = Script<Game::TrailStrip>(Object("Strip", 0.0f, 0.0f));
    auto* reset = Script<Game::TrailResetOnRespawn>(Object("Reset", 0.0f, 0.0f));
    reset->trail = strip;
    reset->runner = runner.controller;
    Frames(10);
    ASSERT_GE(strip->framesSinceReset, 10);
    runner.controller->Respawned->Invoke();
    EXPECT_GE(strip->framesSinceReset, 10);
    Frames(1);
    EXPECT_EQ(strip->framesSinceReset, 0);
}
} // namespace GameTests

/*
 * Runs the motion effects for a counted number of frames and checks where their transforms end up.
 * Frame() without an argument advances 1/30 s, and the frame counts in the tests are chosen from
 * that, to stop just before or just after a duration has passed. End positions are often compared
 * exactly, because an effect has to land on its target and not merely near it. Where an effect
 * needs a body or music, the test supplies a native answer or mixes a tone itself.
 */
#include "Game/Flow/Sound/AudioLevelMeter.h"
#include "Game/Play/Effects/DespawnAfterDelay.h"
#include "Game/Play/Effects/DropInTween.h"
#include "Game/Play/Effects/MusicBounce.h"
#include "Game/Play/Effects/PositionTween.h"
#include "Game/Play/Effects/RandomTiltSpawner.h"
#include "Game/Play/Effects/SampleBar.h"
#include "Game/Play/Effects/Shaker.h"
#include "Game/Play/Effects/VelocityTilt.h"
#include "Game/Play/Motion/BehaviourToggleGroup.h"
#include "Game/Play/ObjectPoolManager.h"
#include "Game/Tests/GameTestScripts.h"
#include "Game/Tests/MusicTestSupport.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"

#include <cmath>

namespace MotionEffectCases
{
using RadirEngine::AnimationCurve;
using RadirEngine::Transform;
using RadirEngine::Vector3;

class MotionEffects : public GameTests::GameTest
{
protected:
    // World position, so it can be compared directly with the targets given to MoveTo.
    static float X(Transform* transform) { return transform->get_position().x; }
};

TEST_F(MotionEffects, MoveToTheCurrentTargetDoesNotRestartWhileANewTargetRestartsFromWhereItIs)
{
    auto* tween = NewComponent<Game::PositionTween>("Tween");
    EXPECT_EQ(tween->duration, 1.0f);
    Transform* moved = tween->get_transform();
    tween->MoveTo({10.0f, 0.0f, 0.0f});
    // Six frames are 0.2 s of the one second duration, so the move is well under way but not
    // finished.
    for (int i = 0; i < 6; ++i)
        m_Frames->Frame();
    const float before = X(moved);
    ASSERT_GT(before, 0.0f);
    ASSERT_LT(before, 10.0f);

    // Asked again for the target it has, the move goes on and still ends one duration after it
    // began (a restart would take a whole duration more from here).
    tween->MoveTo({10.0f, 0.0f, 0.0f});
    EXPECT_EQ(X(moved), before);
    // With the six before, 31 frames make 1.03 s and the move is over. A restart at the second
    // call would have had only 0.83 s and would still be short of 10.
    for (int i = 0; i < 25; ++i)
        m_Frames->Frame();
    EXPECT_EQ(X(moved), 10.0f);

    tween->MoveTo({0.0f, 0.0f, 0.0f});
    // Eleven frames are about 0.37 s, which leaves the transform between the two targets when the
    // third is given.
    for (int i = 0; i < 11; ++i)
        m_Frames->Frame();
    const float midway = X(moved);
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 10.0f);
    // A new target during a move starts again from where the transform is.
    tween->MoveTo({-10.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(X(moved), midway) << "restarted from where it is";
    m_Frames->Frame();
    EXPECT_LT(X(moved), midway);
    // Together with the frame above this is 41 frames, or 1.37 s, longer than a full duration from
    // the restart.
    for (int i = 0; i < 40; ++i)
        m_Frames->Frame();
    EXPECT_EQ(moved->get_position().x, -10.0f) << "ends exactly at the target";
    EXPECT_TRUE(Vector3::op_Equality(tween->get_TargetPosition(), {-10.0f, 0.0f, 0.0f}));
}

TEST_F(MotionEffects, DropInEndsExactlyAtTheOriginWhenTheCurveStopsShort)
{
    RadirEngine::GameObject* holder = NewGameObject("Dropped");
    Transform* dropped = NewGameObject("Child")->get_transform();
    dropped->SetParent(holder->get_transform(), false);
    // Switched off before the tween is added, so its target, duration and curve are set by the
    // time it first runs.
    holder->SetActive(false);
    auto* drop = holder->AddComponent<Game::DropInTween>();
    EXPECT_EQ(drop->duration, 2.0f);
    drop->target = dropped;
    drop->duration = 0.5f;
    // The curve ends at 0.5 and not at 1, so following it alone would leave the child half way.
    // Only a final step to the origin can pass the last checks.
    drop->curve = AnimationCurve::MakeEaseCurve(0.0f, 0.0f, 1.0f, 0.5f);
    holder->SetActive(true);
    m_Frames->Frame();
    EXPECT_GT(std::fabs(dropped->get_localPosition().y), 0.0f);
    // Eleven frames in all, about 0.37 s of 0.5 s: still falling, and still below the origin.
    for (int i = 0; i < 10; ++i)
        m_Frames->Frame();
    EXPECT_LT(dropped->get_localPosition().y, 0.0f) << "the curve stops at half way";
    // Now 21 frames, or 0.7 s, so the duration has passed.
    for (int i = 0; i < 10; ++i)
        m_Frames->Frame();
    EXPECT_TRUE(Vector3::op_Equality(dropped->get_localPosition(), Vector3::ZeroVector()));
    // Compared once more as a plain number, which allows no tolerance.
    EXPECT_EQ(dropped->get_localPosition().y, 0.0f);
}

TEST_F(MotionEffects, AShakeReturnsToTheOriginAndDisablesItselfWhenItEnds)
{
    const struct
    {
        float duration;
        // At 1/30 s a frame, 0.25 s is 7.5 frames: seven end within the shake and the eighth ends
        // it. A duration of 0 has no shaking frame, and the first frame ends it.
        int framesShaking; // frames that end with an offset
    } cases[] = {{0.0f, 0}, {0.25f, 7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.duration);
        auto* shaker = NewComponent<Game::Shaker>("Shaken");
        EXPECT_FALSE(shaker->get_enabled()) << "disabled from awake";
        shaker->curve = AnimationCurve::MakeEaseCurve(0.0f, 1.0f, 1.0f, 0.0f);
        Transform* shaken = shaker->get_transform();
        // Placed away from the origin on purpose. The offsets checked below lie within 0.3 of
        // zero, so the shake is around the local origin and not around the place where the object
        // stood.
        shaken->set_localPosition({5.0f, 5.0f, 5.0f});
        shaker->ShakeEvenly(c.duration, 0.3f, 20.0f);
        EXPECT_TRUE(shaker->get_enabled());
        // The phase is checked against its range and not against a value.
        EXPECT_GE(shaker->phase, 0.0f);
        EXPECT_LE(shaker->phase, 10.0f);
        for (int i = 0; i < c.framesShaking; ++i)
        {
            m_Frames->Frame();
            const Vector3 offset = shaken->get_localPosition();
            EXPECT_LE(std::fabs(offset.x), 0.3f);
            EXPECT_LE(std::fabs(offset.y), 0.3f);
            EXPECT_EQ(offset.z, 0.0f);
            EXPECT_TRUE(shaker->get_enabled());
        }
        // The one frame that passes the end: it must both put the object back and disable the
        // shaker.
        m_Frames->Frame();
        EXPECT_TRUE(Vector3::op_Equality(shaken->get_localPosition(), Vector3::ZeroVector()));
        EXPECT_EQ(shaken->get_localPosition().x, 0.0f);
        EXPECT_FALSE(shaker->get_enabled());
    }
}

TEST_F(MotionEffects, PooledSpawnsTiltByTurnsAndGoBackAfterTheirDelay)
{
    auto* piece = NewComponent<GameTests::PooledPiece>("Piece");
    RadirEngine::GameObject* prefab = piece->get_gameObject();
    auto* despawn = prefab->AddComponent<Game::DespawnAfterDelay>();
    EXPECT_EQ(despawn->delay, 3.0f);
    // Shortened from the default of 3 s, so that ten frames are enough to see the pieces go back.
    despawn->delay = 0.2f;
    prefab->SetActive(false);
    Game::ObjectPoolManager::CreatePool(prefab, 2);
    // The manager's object was not made through the fixture's own helpers, so it is handed to
    // Track explicitly.
    Track(Game::ObjectPoolManager::instance->get_gameObject());

    auto* spawner = NewComponent<Game::RandomTiltSpawner>("Spawner");
    spawner->prefab = prefab;
    for (int i = 0; i < 2; ++i)
    {
        // Read before the spawn, so the check holds whichever side the spawner starts on.
        const bool negative = spawner->tiltNegative;
        spawner->Spawn();
        EXPECT_NE(spawner->tiltNegative, negative) << "flips at every spawn";
    }
    Transform* holder = spawner->get_transform();
    // Stops the test if a piece is missing, because the loop below asks for both children by
    // index.
    ASSERT_EQ(holder->get_childCount(), 2);
    for (int32_t i = 0; i < 2; ++i)
    {
        const Vector3 angles = holder->GetChild(i)->get_localEulerAngles();
        // Euler angles come back between 0 and 360, so a tilt of -4 reads as 356 and is brought
        // back to -4 here.
        const float roll = angles.z > 180.0f ? angles.z - 360.0f : angles.z;
        EXPECT_LE(std::fabs(roll), 4.0f + 1e-4f);
        // Children are in spawn order, so index 0 is the first piece. A tilt of exactly 0 is
        // accepted on either side.
        EXPECT_TRUE(i == 0 ? roll >= 0.0f : roll <= 0.0f) << "starts on the positive side, then negative: " << roll;
    }
    EXPECT_EQ(Game::ObjectPoolManager::CountSpawned(prefab), 2);
    // Ten frames are 0.33 s, past the delay of 0.2 s.
    for (int i = 0; i < 10; ++i)
        m_Frames->Frame();
    EXPECT_EQ(Game::ObjectPoolManager::CountSpawned(prefab), 0) << "back in the pool after 0.2 s";
    // The static pointer is cleared by hand, so a later test does not come upon this test's
    // manager.
    Game::ObjectPoolManager::instance = nullptr;
}

// The 3D body's velocity comes with the 3D physics module; a stand-in native answers for it here.
RadirEngine::Vector3 s_BodyVelocity {};

// Gives the same velocity for whichever body asks, through the output pointer that the registered
// signature calls for.
void AnswerBodyVelocity(RadirEngine::Rigidbody*, RadirEngine::Vector3* velocity)
{
    *velocity = s_BodyVelocity;
}

TEST_F(MotionEffects, TiltFollowsTheBodysHorizontalSpeedBetweenItsAngles)
{
    // Must be registered before the first frame, when the tilt begins to ask for the velocity.
    managed::InternalCalls::Add("RadirEngine.Rigidbody::INTERNAL_get_velocity(RadirEngine.Vector3&)",
        reinterpret_cast<const void*>(&AnswerBodyVelocity));
    auto* tilt = NewComponent<Game::VelocityTilt>("Tilted");
    // The answer above does not look at the body, so one with no engine object behind it is
    // enough.
    tilt->body = ScriptApiTests::Unbound<RadirEngine::Rigidbody>();
    const struct
    {
        float speed;
        float angle;
    } cases[] = {{0.0f, 0.0f}, {-1.0f, -6.0f}, {-3.0f, -6.0f}, {0.5f, 3.0f}, {2.0f, 6.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.speed);
        // The vertical speed of 4 is there in each case and must have no effect on the angle.
        s_BodyVelocity = {c.speed, 4.0f, 0.0f};
        // Each frame leaves 26/30 of the gap, so after 90 frames even a gap of 12 degrees has
        // shrunk far below the tolerance of 0.001.
        for (int i = 0; i < 90; ++i)
            m_Frames->Frame();
        const float roll = tilt->get_transform()->GetWorldEulerAngles().z;
        EXPECT_NEAR(roll > 180.0f ? roll - 360.0f : roll, c.angle, 1e-3f);
    }
    // Smoothed: one frame closes smoothing x frame time of the gap.
    s_BodyVelocity = {-2.0f, 0.0f, 0.0f};
    // Exactly one frame. The last case left the angle at 6 and the new target is -6, so the gap of
    // -12 times 4/30 is -1.6 and the angle becomes 4.4.
    m_Frames->Frame();
    EXPECT_NEAR(tilt->currentAngle, 6.0f + (-6.0f - 6.0f) * 4.0f / 30.0f, 1e-3f);
}

class MeterEffects : public GameTests::MusicTest
{
};

TEST_F(MeterEffects, BounceAndBarFollowTheMeterAndWaitUnderAToggleGroup)
{
    RadirEngine::GameObject* meterObject = NewGameObject("Meter");
    auto* source = meterObject->AddComponent<RadirEngine::AudioSource>();
    source->set_clip(NewToneClip("Tone"));
    source->set_loop(true);
    auto* meter = meterObject->AddComponent<Game::AudioLevelMeter>();

    // Neither the bounce nor the bar is handed the meter; the test relies on them finding it
    // themselves.
    auto* bounce = NewComponent<Game::MusicBounce>("Bounce");
    bounce->minHeight = 0.1f;
    bounce->maxHeight = 0.2f;
    auto* bar = NewComponent<Game::SampleBar>("Bar");
    bar->scale = 2.0f;
    // Starts at height 1 and not 0, to show that the sample is added to the height the bar began
    // with.
    bar->get_transform()->set_localPosition({0.0f, 1.0f, 0.0f});

    RadirEngine::GameObject* grouped = NewGameObject("Grouped");
    // The group must be on the object before the effects are added, since they are expected to be
    // disabled as soon as they are.
    grouped->AddComponent<Game::BehaviourToggleGroup>();
    EXPECT_FALSE(grouped->AddComponent<Game::MusicBounce>()->get_enabled());
    EXPECT_FALSE(grouped->AddComponent<Game::SampleBar>()->get_enabled());

    // Mixed before the source plays, so the meter has only silence to read.
    Mix(800);
    m_Frames->Frame();
    EXPECT_FLOAT_EQ(bounce->get_transform()->get_localPosition().y, 0.1f) << "silence: the lowest height";
    source->Play();
    for (int i = 0; i < 30; ++i)
    {
        // Mixing comes before the frame, so the meter and its followers see sound that belongs to
        // this frame.
        Mix(1600);
        m_Frames->Frame();
    }
    // The level is above maxHeight, and yet the bounce stops at 0.2.
    EXPECT_GT(meter->get_Level(), 0.2f);
    EXPECT_FLOAT_EQ(bounce->get_transform()->get_localPosition().y, 0.2f) << "loud: the highest height";
    const float sample = (*meter->GetOutputSamples())[32];
    // With a sample of 0 the bar would rest at 1 and the next check would pass without any
    // movement. A sample of 0.25, for example, puts it at 1.5.
    EXPECT_NE(sample, 0.0f);
    EXPECT_FLOAT_EQ(bar->get_transform()->get_localPosition().y, 1.0f + sample * 2.0f) << "sample 32 of this frame";
}
} // namespace MotionEffectCases

/*
 * Runs the moving, switching and colouring parts of a level in a small built level, and reads back
 * positions, angles, tags, modes and log entries. A test creates objects and scripts, sets the
 * scripts' fields as a scene would, and then advances time with Frames. Awake has already run when
 * Script returns, so fields set afterwards reach the steps of later frames, and two tests call
 * Awake again by hand for this reason. The RunnerDriven fixture supplies a runner that is a bare
 * kinematic body published through LevelReferences, which lets a test place it at an exact x and
 * compare the result with worked numbers.
 */
#include "Game/Flow/LevelReferences.h"
#include "Game/Play/Level/ColourSwitchTrigger.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Level/MaterialTagSwap.h"
#include "Game/Play/Level/RandomGlobalColour.h"
#include "Game/Play/Level/SwapRegistry.h"
#include "Game/Play/Motion/ApproachRotation.h"
#include "Game/Play/Motion/BehaviourToggleGroup.h"
#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Play/Motion/HangingChain.h"
#include "Game/Play/Motion/LookAtOffset.h"
#include "Game/Play/Motion/OscillatingPlatform.h"
#include "Game/Play/Motion/PhysicsActivationRange.h"
#include "Game/Play/Motion/RigidbodyFollow.h"
#include "Game/Play/Motion/RunnerSyncedMover.h"
#include "Game/Play/Motion/SpringSuspension.h"
#include "Game/Play/Motion/TiltTowardTarget.h"
#include "Game/Play/Motion/VisibleRotator.h"
#include "Game/Play/Runner/RunSpeedController.h"
#include "Game/Play/Runner/RunnerColourMode.h"
#include "Game/Play/Runner/RunnerController.h"
#include "Game/Tests/PlayLevel.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/Physics2D/Joints/SpringJoint2D.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/Shader.h"

namespace GameTests
{
using BindingTests::LogEntries;

namespace
{
// Looks for the text anywhere inside a message, so a test can name the telling part of an entry
// and ignore what surrounds it.
bool WasLogged(const std::string& part)
{
    for (const LogEntries::Entry& entry : LogEntries::Entries())
    {
        if (entry.message.find(part) != std::string::npos)
            return true;
    }
    return false;
}
} // namespace

using LevelParts = PlayLevelTest;

// The first layout keeps its defaults and must log nothing. The second has its three flags set
// before its first frame, so the warnings come from a step that runs in that frame; the exact
// count of 3 also shows that the quiet layout stays silent in its second frame.
TEST_F(LevelParts, ALayoutStartsInModeTwoAndWarnsOfEachTestFlag)
{
    LogEntries log;
    auto* quiet = Script<Game::LevelLayout>(Object("Layout", 0.0f, 0.0f));
    EXPECT_EQ(quiet->startColourMode, 2);
    Frames(1);
    EXPECT_TRUE(LogEntries::Entries().empty());
    Radir::GameObject& flagged = Object("Flagged layout", 0.0f, 0.0f);
    auto* layout = Script<Game::LevelLayout>(flagged);
    layout->showAllGoalObjects = layout->hidePickups = layout->challengeAlwaysAvailable = true;
    Frames(1);
    EXPECT_EQ(LogEntries::Entries().size(), 3u);
    EXPECT_TRUE(WasLogged(Game::LevelLayout::kHidePickupsWarning));
}

// Covers a swap on both sides of RestoreAll. One registered before it gets its old tag back when
// the call comes; one that registers later must not stay swapped for good, so it is restored in
// its first frame. The second swap also sets hideOnRestore, which hides the surface instead of
// giving its tag back.
TEST_F(LevelParts, ASwapRegisteredAfterRestoreAllIsRestoredAtOnce)
{
    LogEntries log;
    auto* registry = Script<Game::SwapRegistry>(Object("Swaps", 0.0f, 0.0f));
    Radir::GameObject& early = Object("Early surface", 0.0f, 0.0f);
    SetTag(early, kMode1Tag);
    Radir::GameObject& earlySwapObject = Object("Early swap", 0.0f, 0.0f);
    auto* earlySwap = Script<Game::MaterialTagSwap>(earlySwapObject);
    earlySwap->taggedObject = Wrapper<RadirEngine::GameObject>(early);
    earlySwap->swapTag = managed::String::NewFromUTF8(kMode2Tag);
    Frames(1);
    EXPECT_EQ(Wrapper<RadirEngine::GameObject>(early)->get_tag()->ToUTF8(), kMode2Tag);
    EXPECT_TRUE(WasLogged("MaterialTagSwap: the scene reference 'surfaceRenderer' is missing."))
        << "a missing renderer is a scene-setup error; the swap still changes the tag";
    // Restoring returns the surface from "Dark" to "Light" and deactivates the swap's own object,
    // not the surface.
    registry->RestoreAll();
    EXPECT_EQ(Wrapper<RadirEngine::GameObject>(early)->get_tag()->ToUTF8(), kMode1Tag);
    EXPECT_FALSE(earlySwapObject.IsActive());

    Radir::GameObject& late = Object("Late surface", 0.0f, 0.0f);
    SetTag(late, kMode1Tag);
    auto* lateSwap = Script<Game::MaterialTagSwap>(Object("Late swap", 0.0f, 0.0f));
    lateSwap->taggedObject = Wrapper<RadirEngine::GameObject>(late);
    lateSwap->swapTag = managed::String::NewFromUTF8(kMode2Tag);
    lateSwap->hideOnRestore = true;
    Frames(1);
    EXPECT_TRUE(lateSwap->restored);
    EXPECT_FALSE(late.IsActive()) << "hidden, its swapped tag kept";
    EXPECT_EQ(Wrapper<RadirEngine::GameObject>(late)->get_tag()->ToUTF8(), kMode2Tag);
}

// The runner coasts through two trigger gates, and the mode is read twice, 6 frames apart. The
// runner's own controller takes no part in the switching.
TEST_F(LevelParts, PassingTwoSwitchTriggersGivesBackTheModeHeldBefore)
{
    Runner runner = MakeRunner(0.0f, 5.0f);
    // Without gravity and with the run speed controller off, nothing else steers the body, so the
    // velocity of 10 set below carries it along y 5 through both gates.
    runner.body->SetGravityScale(0.0f);
    runner.runSpeed->set_enabled(false);
    Frames(1);
    runner.body->SetVelocity(Vector2f(10.0f, 0.0f));
    for (float x : {1.0f, 2.0f})
    {
        Radir::GameObject& gate = Object("Gate", x, 5.0f);
        // The gates are 0.2 wide and one unit apart, covering x 0.9 to 1.1 and 1.9 to 2.1. At 10
        // units a second the runner needs 0.1 s from one to the next.
        Box(gate, 0.2f, 2.0f, true);
        auto* trigger = Script<Game::ColourSwitchTrigger>(gate);
        // The mask holds one bit per layer: layer 8 gives 1 << 8 = 256. A mask without the
        // runner's bit would leave the gate blind to it.
        trigger->layerMask.m_Mask = 1 << kRunnerLayer;
        trigger->colourMode = runner.colourMode;
    }
    Frames(6);
    EXPECT_EQ(runner.colourMode->Mode(), 1);
    Frames(6);
    EXPECT_EQ(runner.colourMode->Mode(), 2);
    // The mode changed through the gates, and that must not count as a switch made by the
    // controller.
    EXPECT_FALSE(runner.controller->get_HasSwitched());
}

// Gives its tests a runner without any of the usual runner scripts. Its body is kinematic and free
// of gravity, so it stays where SetPosition puts it.
class RunnerDriven : public PlayLevelTest
{
protected:
    void SetUp() override
    {
        PlayLevelTest::SetUp();
        Radir::GameObject& runner = Object("Runner", 0.0f, 5.0f);
        m_Runner = &Body(runner, 0.0f, true);
        // The reference is in place before a test adds its own scripts, so they can find the
        // runner from their first frame on.
        auto* references = Script<Game::LevelReferences>(Object("References", 0.0f, 0.0f));
        references->runnerBody = Wrapper<RadirEngine::Rigidbody2D>(*m_Runner);
    }

    // Points to a component of the "Runner" object; the fixture doesn't own it.
    Rigidbody2D* m_Runner = nullptr;
};

// cos(d x 2 pi x frequency): at the start x the body sits at start + offset, half a swing on at
// start - offset.
TEST_F(RunnerDriven, ASyncedMoverFollowsTheRunnersDistance)
{
    Radir::GameObject& platform = Object("Platform", 3.0f, 2.0f);
    Rigidbody2D& body = Body(platform, 0.0f, true);
    auto* mover = Script<Game::RunnerSyncedMover>(platform);
    mover->offset = RadirEngine::Vector3 {1.0f, 0.5f, 0.0f};
    mover->frequency = 2.0f;
    // The runner stands at the platform's start x, so d is 0 and the cosine 1: (3 + 1, 2 + 0.5) =
    // (4, 2.5).
    m_Runner->SetPosition(Vector2f(3.0f, 5.0f));
    Frames(3);
    EXPECT_NEAR(body.GetPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(body.GetPosition().y, 2.5f, 1e-4f);
    // Now d is 0.25, and 0.25 x 2 pi x 2 = pi gives a cosine of -1: (3 - 1, 2 - 0.5) = (2, 1.5).
    m_Runner->SetPosition(Vector2f(3.0f + 0.5f / 2.0f, 5.0f));
    Frames(3);
    EXPECT_NEAR(body.GetPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body.GetPosition().y, 1.5f, 1e-4f);
}

// With followRunner off, the swing has to run on time alone, so its height changes although the
// runner jumps once and then stands still.
TEST_F(RunnerDriven, APlatformOnLevelTimeIgnoresTheRunner)
{
    Radir::GameObject& platform = Object("Swing", 0.0f, 2.0f);
    Rigidbody2D& body = Body(platform, 0.0f, true);
    auto* swing = Script<Game::OscillatingPlatform>(platform);
    swing->followRunner = false;
    swing->offset = RadirEngine::Vector3 {0.0f, 1.0f, 0.0f};
    swing->angleAmplitude = 30.0f;
    swing->frequency = 0.5f;
    Frames(2);
    const float before = body.GetPosition().y;
    // At a frequency of 0.5, 100 units are 50 whole swings. A platform using the mover's cosine of
    // distance would be back at its old height, and the inequality below would fail.
    m_Runner->SetPosition(Vector2f(100.0f, 5.0f));
    Frames(10);
    EXPECT_NE(body.GetPosition().y, before);
    // The height is 2 + cosine and the angle 30 x cosine, so a cosine of 0.5 means y 2.5 and 15
    // degrees. Dividing each by its amplitude compares them without knowing the exact time.
    EXPECT_NEAR(body.GetRotation() / 30.0f, body.GetPosition().y - 2.0f, 1e-3f) << "both follow one cosine";
}

// The joint is added before the suspension script, which finds it on the same object and sets its
// values in the first frame.
TEST_F(RunnerDriven, SpringsHangFromJustAboveTheirAnchors)
{
    Radir::GameObject& lamp = Object("Lamp", 1.0f, 2.0f);
    Body(lamp);
    Box(lamp, 0.5f, 0.5f);
    auto& joint = Add<SpringJoint2D>(lamp, [](SpringJoint2D& spring) { spring.m_Anchor = Vector2f(0.0f, 0.25f); });
    Script<Game::SpringSuspension>(lamp);
    Frames(1);
    EXPECT_NEAR(joint.m_ConnectedAnchor.x, 1.0f, 1e-5f);
    // The lamp's anchor lies at 2 + 0.25 = 2.25 in the world, and the spring's fixed end 0.1 above
    // it.
    EXPECT_NEAR(joint.m_ConnectedAnchor.y, 2.35f, 1e-5f);
    EXPECT_NEAR(joint.m_Frequency, 2.5f, 1e-6f);
    EXPECT_NEAR(joint.m_DampingRatio, 0.4f, 1e-6f);
    EXPECT_NEAR(joint.m_Distance, 0.005f, 1e-6f);
}

// Walks the runner through the three stages of a range centred at x 10: before it, inside it and
// past it. Leaving on the far side switches the body off and also disables the range itself, so it
// does no more work.
TEST_F(RunnerDriven, AnActivationRangeSimulatesOnlyWhileTheRunnerIsNear)
{
    Radir::GameObject& crate = Object("Crate", 10.0f, 5.0f);
    Rigidbody2D& body = Body(crate, 0.0f);
    Radir::GameObject& switcher = Object("Range", 10.0f, 5.0f);
    // The log has to exist before the script is added, since the missing body is reported during
    // that call.
    LogEntries log;
    auto* range = Script<Game::PhysicsActivationRange>(switcher);
    // The body is wired in the scene before the range awakes; here it comes after, so the awake
    // step runs again.
    range->body = Wrapper<RadirEngine::Rigidbody2D>(body);
    EXPECT_TRUE(WasLogged("PhysicsActivationRange: the scene reference 'body' is missing."));
    range->Awake();
    // The body is off right after Awake, before a frame has run, so a crate far from the runner
    // isn't simulated at the start.
    EXPECT_FALSE(body.IsSimulated());
    Frames(2);
    EXPECT_FALSE(body.IsSimulated());
    // 4 units away is within the range, while the 10 units at the start were not.
    m_Runner->SetPosition(Vector2f(6.0f, 5.0f));
    Frames(2);
    EXPECT_TRUE(body.IsSimulated());
    // 5 units beyond the centre, the runner has left the range.
    m_Runner->SetPosition(Vector2f(15.0f, 5.0f));
    Frames(2);
    EXPECT_FALSE(body.IsSimulated());
    EXPECT_FALSE(range->get_enabled());
}

// Untouched beyond the range, interpolated inside it, and with finishOnPass done for good once
// the runner passes the pivot.
TEST_F(RunnerDriven, AnApproachRotationTurnsOnlyWithinRangeAndFinishesOnPass)
{
    Radir::GameObject& gate = Object("Gate", 10.0f, 0.0f);
    auto* rotation = Script<Game::ApproachRotation>(gate);
    rotation->toAngles = RadirEngine::Vector3 {0.0f, 0.0f, 90.0f};
    rotation->curve = nullptr; // linear in t
    rotation->finishOnPass = true;
    // Pivot 10 - 0.5 = 9.5, range 5: at x 2 the runner is 7.5 away.
    m_Runner->SetPosition(Vector2f(2.0f, 5.0f));
    Frames(2);
    EXPECT_NEAR(Wrapper<RadirEngine::Transform>(*gate.GetTransform())->get_localEulerAngles().z, 0.0f, 1e-3f);
    m_Runner->SetPosition(Vector2f(7.0f, 5.0f)); // t = 1 - 2.5 / 5 = 0.5
    Frames(1);
    EXPECT_NEAR(Wrapper<RadirEngine::Transform>(*gate.GetTransform())->get_localEulerAngles().z, 45.0f, 1e-3f);
    // 0.1 past the pivot. By distance alone t would be 1 - 0.1 / 5 = 0.98 and the angle 88.2, so
    // reading 90 shows that finishing sets the full angle.
    m_Runner->SetPosition(Vector2f(9.6f, 5.0f));
    Frames(1);
    EXPECT_NEAR(Wrapper<RadirEngine::Transform>(*gate.GetTransform())->get_localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_FALSE(rotation->get_enabled());
    // The component is disabled by now, so the growing distance no longer turns the gate back.
    m_Runner->SetPosition(Vector2f(12.0f, 5.0f));
    Frames(1);
    EXPECT_NEAR(Wrapper<RadirEngine::Transform>(*gate.GetTransform())->get_localEulerAngles().z, 90.0f, 1e-3f);
}

// A follower starts at its target plus the offset and is pulled back when the target moves.
TEST_F(RunnerDriven, ARigidbodyFollowerStartsAtItsTargetAndIsPulledAfterIt)
{
    Radir::GameObject& target = Object("Leader", 4.0f, 2.0f);
    Radir::GameObject& object = Object("Follower", 0.0f, 0.0f);
    Body(object, 0.0f);
    auto* follow = Script<Game::RigidbodyFollow>(object);
    follow->target = Wrapper<RadirEngine::Transform>(*target.GetTransform());
    follow->offset = RadirEngine::Vector3 {1.0f, 0.0f, 0.0f};
    Frames(1);
    // The follower was created at 0 and is placed at 4 + 1 = 5 in one frame, without being pulled
    // there.
    EXPECT_NEAR(object.GetTransform()->GetPosition().x, 5.0f, 1e-4f);
    // The goal is now 8 + 1 = 9. The bounds below are wide on purpose: after 30 frames the body
    // must have clearly left 5, may still be on its way, and may overshoot by at most 0.5.
    target.GetTransform()->SetPosition(Vector3f(8.0f, 2.0f, 0.0f));
    Frames(30);
    const float x = object.GetTransform()->GetPosition().x;
    EXPECT_GT(x, 5.5f);
    EXPECT_LT(x, 9.0f + 0.5f);
}

// Both visibility-driven components start disabled; the rotator then jumps to the time-based
// angle, the look-at turns toward its point near the target.
TEST_F(RunnerDriven, VisibilityDrivenComponentsWaitUntilTheyAreSeen)
{
    Radir::GameObject& wheel = Object("Wheel", 0.0f, 0.0f);
    auto* rotator = Script<Game::VisibleRotator>(wheel);
    rotator->axis = RadirEngine::Vector3 {0.0f, 0.0f, 1.0f};
    rotator->speed = 90.0f;
    Radir::GameObject& eye = Object("Eye", 0.0f, 0.0f);
    auto* look = Script<Game::LookAtOffset>(eye);
    Radir::GameObject& target = Object("Seen", 0.0f, 10.0f);
    look->target = Wrapper<RadirEngine::Transform>(*target.GetTransform());
    // Ten frames give the time-based angle a chance to show; an angle still at 0 proves that the
    // rotator did nothing while unseen.
    Frames(10);
    EXPECT_FALSE(rotator->get_enabled());
    EXPECT_FALSE(look->get_enabled());
    EXPECT_NEAR(Wrapper<RadirEngine::Transform>(*wheel.GetTransform())->get_localEulerAngles().z, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(look->localOffset.z, 0.1f);

    // No renderer is added to these objects, so the test sends the visibility messages itself.
    wheel.DispatchMessage(kBecameVisible);
    eye.DispatchMessage(kBecameVisible);
    Frames(1);
    // The angle comes from the level time and not from the time spent visible: at 5 s it would be
    // 90 x 5 = 450, which wraps to 90. Summing up single frames since the message would give a far
    // smaller angle.
    const float expected = std::fmod(90.0f * RadirEngine::Time::get_timeSinceLevelLoad(), 360.0f);
    EXPECT_NEAR(
        std::fmod(Wrapper<RadirEngine::Transform>(*wheel.GetTransform())->get_localEulerAngles().z + 360.0f, 360.0f),
        expected, 0.5f);
    // Looking up the y axis from the origin: the forward axis turns to +y.
    const Vector3f forward = RotateVectorByQuat(eye.GetTransform()->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
    // The look-at point is 0.1 beside a target 10 units away, which leaves y at about 0.99995,
    // well inside the tolerance.
    EXPECT_NEAR(forward.y, 1.0f, 1e-3f);
    wheel.DispatchMessage(kBecameInvisible);
    EXPECT_FALSE(rotator->get_enabled());
}

// The runner is put at y -3, far under the floor of 0.2, to draw the camera target down as hard as
// possible.
TEST_F(RunnerDriven, TheCameraTargetNeverGoesBelowItsFloor)
{
    Radir::GameObject& object = Object("Camera target", 0.0f, 1.0f);
    Body(object, 0.0f);
    auto* follower = Script<Game::CameraTargetFollower>(object);
    follower->target = Wrapper<RadirEngine::Rigidbody2D>(*m_Runner);
    m_Runner->SetPosition(Vector2f(0.0f, -3.0f));
    Frames(1);
    // Checks both the wanted point and the object's real position in each frame, because a body
    // pulled toward the floor could dip below it for a moment even if the wanted point never did.
    for (int i = 0; i < 30; ++i)
    {
        Frames(1);
        ASSERT_GE(follower->desired.y, 0.2f);
        ASSERT_GE(object.GetTransform()->GetPosition().y, 0.2f - 1e-5f);
    }
    // A runner standing still puts the point half a unit behind it.
    EXPECT_NEAR(follower->desired.x, -0.5f, 1e-5f);
}

// When the level starts the property holds four components drawn from [0, 1].
TEST_F(LevelParts, ARandomGlobalColourFillsItsGlobalPropertyWhenTheLevelStarts)
{
    const int32_t id
        = RadirEngine::Shader::PropertyToID(managed::String::NewFromUTF8(Game::RandomGlobalColour::kPropertyName));
    ShaderPropertySheet& sheet = GetDefaultPassContext().properties;
    // Fills the property with -1, outside the expected range, so a component the script failed to
    // write would be caught below.
    sheet.SetVector(id, Vector4f(-1.0f, -1.0f, -1.0f, -1.0f), false);
    auto* colour = Script<Game::RandomGlobalColour>(Object("Colour", 0.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(colour->propertyId, id);
    const Vector4f value = sheet.GetVector(sheet.FindVector(id));
    for (float component : {value.x, value.y, value.z, value.w})
    {
        EXPECT_GE(component, 0.0f);
        EXPECT_LE(component, 1.0f);
    }
}

// The limits differ by side: -10 for a target above and 5 for one below. The angle is checked in
// each frame on the way, so an overshoot fails as well as a wrong end value.
TEST_F(LevelParts, TheTiltStaysWithinItsLimits)
{
    struct Case
    {
        float targetY;
        float limit;
    };
    for (const Case& c : {Case {1000.0f, -10.0f}, Case {-1000.0f, 5.0f}})
    {
        Radir::GameObject& target = Object("Target", 0.0f, c.targetY);
        // Object takes just x and y, so the target is placed again to put it 1 unit ahead in z. At
        // 1000 units up or down, the direction is close to 90 degrees and far beyond either limit.
        target.GetTransform()->SetPosition(Vector3f(0.0f, c.targetY, 1.0f));
        auto* tilt = Script<Game::TiltTowardTarget>(Object("Tilted", 0.0f, 0.0f));
        tilt->target = Wrapper<RadirEngine::Transform>(*target.GetTransform());
        for (int i = 0; i < 200; ++i)
        {
            Frames(1);
            ASSERT_GE(-tilt->currentAngle, -10.0f - 1e-4f);
            ASSERT_LE(-tilt->currentAngle, 5.0f + 1e-4f);
        }
        // The angle approaches its limit over the frames, hence the 200 of them and the wider
        // tolerance. The field has the opposite sign to the limits.
        EXPECT_NEAR(-tilt->currentAngle, c.limit, 0.05f);
    }
}

// A scene's own offset is set after construction: the tilt starts from it, not from the default.
TEST_F(LevelParts, TheTiltStartsAtTheScenesOffset)
{
    Radir::GameObject& target = Object("Target", 0.0f, 0.0f);
    // Straight ahead at the same height, the target asks for no tilt, so with an offset of 0 the
    // angle should be 0 from the first frame. Starting from another value and easing toward 0
    // would leave a remainder.
    target.GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 1.0f));
    auto* tilt = Script<Game::TiltTowardTarget>(Object("Tilted", 0.0f, 0.0f));
    tilt->target = Wrapper<RadirEngine::Transform>(*target.GetTransform());
    tilt->angleOffset = 0.0f;
    Frames(1);
    EXPECT_NEAR(tilt->currentAngle, 0.0f, 1e-5f);
}

// With one link the spacing i / (n - 1) divides by zero; the link hangs at the anchor point.
// The chain follows its target only while its visibility source is in view.
TEST_F(LevelParts, AChainFollowsWhileItsSourceIsVisibleAndOneLinkHangsAtTheAnchor)
{
    Radir::GameObject& target = Object("Lamp", 0.0f, 0.0f);
    Radir::GameObject& link = Object("Link", 5.0f, 5.0f);
    Radir::GameObject& chainObject = Object("Chain", 0.0f, 3.0f);
    Radir::GameObject& sourceObject = Object("Lamp Sight", 0.0f, 0.0f);
    auto* chain = Script<Game::HangingChain>(chainObject);
    auto* source = Script<Game::BehaviourToggleGroup>(sourceObject);
    chain->links = managed::ArrayOf<RadirEngine::Transform*>::New(1);
    (*chain->links)[0] = Wrapper<RadirEngine::Transform>(*link.GetTransform());
    // The test never fills the source's own list of behaviours; attaching is what lets the source
    // switch the chain on and off.
    chain->Attach(Wrapper<RadirEngine::Transform>(*target.GetTransform()), source);
    Frames(1);
    const Vector3f at = link.GetTransform()->GetPosition();
    EXPECT_NEAR(at.x, 0.0f, 1e-5f);
    // The link started at (5, 5) and now hangs under the chain's object at y 3: 3 - 0.2 - 0.1 =
    // 2.7.
    EXPECT_NEAR(at.y, 3.0f - 0.2f - 0.1f, 1e-5f);
    // With more links the spacing applies: link 1 of 3 sits at 1 / (3 - 1) = 0.5 of the way from y
    // 0 to 2, which is 1.
    const RadirEngine::Vector3 middle = Game::HangingChain::LinkPosition({0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, 1, 3);
    EXPECT_EQ(middle.y, 1.0f);

    // Out of view the chain stops, and the link stays where it was put.
    source->DisableAll();
    EXPECT_FALSE(chain->get_enabled());
    // Moves the link away by hand, so that a chain still running would show by pulling it back to
    // x 0, as it does once enabled again.
    link.GetTransform()->SetPosition(Vector3f(5.0f, 5.0f, 0.0f));
    Frames(1);
    EXPECT_NEAR(link.GetTransform()->GetPosition().x, 5.0f, 1e-5f);
    source->EnableAll();
    EXPECT_TRUE(chain->get_enabled());
    Frames(1);
    EXPECT_NEAR(link.GetTransform()->GetPosition().x, 0.0f, 1e-5f);
}

// The group's behaviours start off and switch together.
TEST_F(LevelParts, AToggleGroupStartsItsBehavioursOffAndSwitchesThemTogether)
{
    Radir::GameObject& holder = Object("Lamp Sight", 0.0f, 0.0f);
    Radir::GameObject& spinner = Object("Spinner", 0.0f, 0.0f);
    auto* rotator = Script<Game::VisibleRotator>(spinner);
    auto* group = Script<Game::BehaviourToggleGroup>(holder);
    group->behaviours = managed::ArrayOf<RadirEngine::Behaviour*>::New(1);
    (*group->behaviours)[0] = rotator;
    // No frame has run yet, so the rotator hasn't switched itself off. Without this check, the
    // test couldn't tell the group's work from the rotator's own.
    ASSERT_TRUE(rotator->get_enabled());
    // The first Awake ran inside Script, when the list was still unset, so it runs again now that
    // the list has its entry.
    group->Awake();
    EXPECT_FALSE(rotator->get_enabled());
    group->EnableAll();
    EXPECT_TRUE(rotator->get_enabled());
    group->DisableAll();
    EXPECT_FALSE(rotator->get_enabled());
}
} // namespace GameTests

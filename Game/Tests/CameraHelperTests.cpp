/*
 * Runs the camera scripts in a test level for a counted number of frames and compares the fields
 * of view, positions, angles and time scale with values worked out by hand. Where a test adds a
 * script itself, it fills in the fields before the first frame, because the script starts up in
 * that frame. Moving the target afterwards and running another frame then shows the following at
 * work, apart from the placing at start. The vertical angle formula is also checked alone, without
 * a level.
 */
#include "Game/Play/Camera/CopyRotation.h"
#include "Game/Play/Camera/FinishCameraSequence.h"
#include "Game/Play/Camera/FollowTarget.h"
#include "Game/Play/Camera/FovFromHorizontal.h"
#include "Game/Play/Camera/SmoothFollow.h"
#include "Game/Play/Level/LevelLayout.h"
#include "Game/Play/Motion/CameraTargetFollower.h"
#include "Game/Tests/SessionLevel.h"
#include "Runtime/Cameras/Camera/Camera.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Widgets/Graphics/Image.h"

#include <cmath>

namespace GameTests
{
using RadirEngine::Vector3;

class CameraHelpers : public SessionLevelTest
{
protected:
    // Script fields hold the script-side objects, while the fixture builds native ones, so
    // references pass through these two helpers before they are assigned.
    RadirEngine::Transform* TransformOf(Radir::GameObject& gameObject)
    {
        return Wrapper<RadirEngine::Transform>(*gameObject.GetTransform());
    }
    RadirEngine::GameObject* ScriptObject(Radir::GameObject& gameObject)
    {
        return Wrapper<RadirEngine::GameObject>(gameObject);
    }
};

TEST(FovFromHorizontalAngle, KeepsTheHorizontalAngleAcrossScreenShapes)
{
    struct Case
    {
        float horizontal, aspect, vertical;
    };
    // The height follows from tan(vertical / 2) = tan(horizontal / 2) / aspect: for 60 degrees at
    // 16:9 that is 0.5774 / 1.7778 = 0.3248, half of 35.98 degrees. At aspect 1 both angles are
    // equal.
    const Case cases[] = {{60.0f, 16.0f / 9.0f, 35.98f}, {60.0f, 4.0f / 3.0f, 46.83f}, {90.0f, 1.0f, 90.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Game::FovFromHorizontal::VerticalFov(c.horizontal, c.aspect), c.vertical, 0.01f) << c.aspect;
}

TEST_F(CameraHelpers, FovFromHorizontalSetsItsCameraAtStart)
{
    Radir::GameObject& cameraObject = Object("Wide camera", 0.0f, 0.0f);
    auto* camera = Wrapper<RadirEngine::Camera>(Add<::Camera>(cameraObject, [](::Camera&) {}));
    // The aspect is fixed by hand so that the result is the first row of the table above, whatever
    // the size of the screen.
    camera->set_aspect(16.0f / 9.0f);
    Script<Game::FovFromHorizontal>(cameraObject)->horizontalFov = 60.0f;
    Frames(1);
    EXPECT_NEAR(camera->get_fieldOfView(), 35.98f, 0.01f);
}

// Duration 2 under a time-scale curve of 0.2: the sequence still takes 2 s of real time, drives
// the camera, the overlay and the finish line while it runs, and calls back on opaque white.
TEST_F(CameraHelpers, TheFinishingSequenceRunsOnRealTimeAndEndsOnWhite)
{
    BuildLevel();
    Frames(1);
    // Read before Play, because the sequence changes the field of view and the later check is
    // relative to this value.
    const float baseFov = m_Camera->get_fieldOfView();
    m_Finish->Play(PlayListener::Handler<Game::FinishCameraSequence::Callback>("done", "OnEvent", 0));
    EXPECT_TRUE(m_Finish->overlayRoot->get_activeSelf());
    EXPECT_EQ(m_Follower->offset.x, -0.3f);
    EXPECT_EQ(m_Follower->offset.z, -1.3f);
    // No frame has run since Play, so the follower must have been moved by the call itself and not
    // by its own update.
    EXPECT_NEAR(m_Follower->get_transform()->get_position().z, -1.3f, 1e-5f) << "placed at once";

    // 50 frames are about half of the sequence, which is why the overlay's alpha is expected
    // around the middle and the callback has not come yet.
    Frames(50);
    EXPECT_FLOAT_EQ(RadirEngine::Time::get_timeScale(), 0.2f);
    EXPECT_NEAR(m_Camera->get_fieldOfView(), baseFov * 1.5f, 1e-3f);
    EXPECT_NEAR(m_Camera->get_transform()->get_localEulerAngles().z, 90.0f, 0.01f);
    const Vector3 scale = m_Layout->finishTrigger->get_transform()->get_localScale();
    EXPECT_FLOAT_EQ(scale.x, 2.0f);
    EXPECT_FLOAT_EQ(scale.y, 2.0f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    const float alpha = m_Finish->overlay->GetColor().a;
    EXPECT_GT(alpha, 0.3f);
    EXPECT_LT(alpha, 0.7f);
    EXPECT_EQ(Logged("done"), 0);

    int frames = 50;
    // The limit of 150 ends the loop if the callback never comes. Two seconds of real time take
    // about 100 frames; counted in time scaled by 0.2 they would take about five times as many and
    // fail the upper bound.
    while (Logged("done") == 0 && frames < 150)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 100);
    EXPECT_LE(frames, 102);
    const RadirEngine::Color white = m_Finish->overlay->GetColor();
    // The four channels add up to 4 when each of them is 1, which is opaque white.
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
    EXPECT_FLOAT_EQ(RadirEngine::Time::get_timeScale(), 1.0f);
}

// At 60 frames a second a speed of 2 closes a thirtieth of the gap each frame; a speed whose
// step reaches 1 lands on the goal; a snapped axis always does.
TEST_F(CameraHelpers, SmoothFollowClosesTheGapByFrameTimeTimesSpeed)
{
    struct Case
    {
        float speed;
        bool snapY;
        float x, y;
    };
    // With the target moved to (10, 5), speed 2 gives a step of 2 / 60 = 1/30, so x reaches 0.333
    // and y 0.167. Snapping changes only y, which goes straight to 5. Speed 60 gives a step of
    // exactly 1.
    const Case cases[]
        = {{2.0f, false, 10.0f / 30.0f, 5.0f / 30.0f}, {2.0f, true, 10.0f / 30.0f, 5.0f}, {60.0f, false, 10.0f, 5.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        Radir::GameObject& target = Object("Target", 0.0f, 0.0f);
        Radir::GameObject& follower = Object("Follower", 3.0f, 3.0f);
        auto* follow = Script<Game::SmoothFollow>(follower);
        follow->target = ScriptObject(target);
        follow->speed = c.speed;
        follow->snapY = c.snapY;
        follow->offset = Vector3 {0.0f, 0.0f, -2.0f};
        m_Frames->Frame(1.0 / 60.0);
        // The follower starts at 3 and must jump to the target in its first frame; easing at speed
        // 2 would leave it at 2.9.
        EXPECT_NEAR(TransformOf(follower)->get_position().x, 0.0f, 1e-3f) << "placed at start";
        TransformOf(target)->set_position(Vector3 {10.0f, 5.0f, 0.0f});
        m_Frames->Frame(1.0 / 60.0);
        const Vector3 at = TransformOf(follower)->get_position();
        EXPECT_NEAR(at.x, c.x, 1e-3f);
        EXPECT_NEAR(at.y, c.y, 1e-3f);
        EXPECT_NEAR(at.z, -2.0f, 1e-5f);
    }
}

TEST_F(CameraHelpers, FollowTargetKeepsALockedAxisAtItsFixedValueAndCopyRotationCopies)
{
    Radir::GameObject& target = Object("Target", 1.0f, 2.0f);
    Radir::GameObject& follower = Object("Follower", 0.0f, 0.0f);
    auto* follow = Script<Game::FollowTarget>(follower);
    follow->target = ScriptObject(target);
    follow->offset = Vector3 {1.0f, 1.0f, -5.0f};
    // Only the locked axis may use its fixed value. The 7 and 9 are there to show up if x or z
    // took theirs by mistake.
    follow->fixedPosition = Vector3 {7.0f, 8.0f, 9.0f};
    follow->lockY = true;
    auto* copy = Script<Game::CopyRotation>(follower);
    copy->source = TransformOf(target);
    Frames(1);
    TransformOf(target)->set_position(Vector3 {4.0f, 6.0f, 1.0f});
    TransformOf(target)->set_localRotation(RadirEngine::Quaternion::FromEulerDegrees(0.0f, 0.0f, 30.0f));
    Frames(1);
    // The target is at (4, 6, 1) and the offset is (1, 1, -5), so x is 5 and z is -4. Without the
    // lock y would be 7 instead of 8.
    const Vector3 at = TransformOf(follower)->get_position();
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    EXPECT_FLOAT_EQ(at.y, 8.0f);
    EXPECT_FLOAT_EQ(at.z, -4.0f);
    EXPECT_NEAR(TransformOf(follower)->get_localEulerAngles().z, 30.0f, 1e-3f);
}
} // namespace GameTests

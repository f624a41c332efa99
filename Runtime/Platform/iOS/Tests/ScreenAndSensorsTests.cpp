/*
 * Checks how reported view sizes, motion samples and attached controllers become the screen,
 * sensor and joystick state the engine reads. Host calls such as HostApiUpdateScreenSize and
 * AddAccelerationEvent push values in, and getters on the engine side read the results back. Much
 * of that state is process-wide, so tests that change it reset it or put back what was there. For
 * the joystick tests an InputManager sits in its manager slot while buttons are reported.
 */
#include "Platform/AppKit/UI/ApplicationInterface.h"
#include "Platform/Sensors/GameController.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/MotionSensors.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Platform/iOS/Tests/ConsoleCapture.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/PlayerLoopServices.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(ScreenManagerIPhone, ReportedViewSizeDecidesTheOrientation)
{
    // The shape of the view picks the pair, 3 or 4 when it is wider than high and 1 or 2 when it
    // is not; the reported orientation selects within that pair. So 2048 x 1536 reported as 1
    // gives 3 and as 2 gives 4, while 1536 x 2048 reported as 4 gives 1 and as 3 gives 2.
    struct Case
    {
        int width, height, orientation;
        int inEffect;
    } cases[] = {
        {2048, 1536, 1, 3},
        {2048, 1536, 3, 3},
        {1536, 2048, 4, 1},
        {1536, 2048, 2, 2},
        {2048, 1536, 2, 4},
        {1536, 2048, 3, 2},
    };
    for (const Case& entry : cases)
    {
        ScreenManagerIPhone::ResetState();
        ScreenManagerIPhone::RequestHostOrientation(5);
        EXPECT_EQ(HostApiUpdateScreenSize(entry.width, entry.height, entry.orientation), entry.inEffect);
        EXPECT_EQ(ScreenManagerIPhone::GetCurrentOrientation(), entry.inEffect);
        EXPECT_EQ(ScreenManagerIPhone::RenderingWidth(), entry.width);
    }

    // A fixed request follows what the view shows; a report without orientation changes nothing.
    ScreenManagerIPhone::ResetState();
    ScreenManagerIPhone::RequestHostOrientation(2);
    // The fixed request of 2 is rewritten to 4, the value in effect on the landscape view, so the
    // request read back next is 4 and no longer 2.
    EXPECT_EQ(HostApiUpdateScreenSize(2048, 1536, 2), 4);
    EXPECT_EQ(HostApiGetRequestedOrientation(), 4);
    EXPECT_EQ(HostApiUpdateScreenSize(100, 50, 0), 0);
    EXPECT_EQ(ScreenManagerIPhone::RenderingWidth(), 2048);
    ScreenManagerIPhone::ResetState();
}

TEST(ScreenManagerIPhone, RequestedResolutionTurnsWithTheOrientation)
{
    ScreenManagerIPhone::ResetState();
    ScreenManagerIPhone::RequestHostOrientation(1);
    // With orientation 1 requested, 1024 x 768 is stored swapped, as 768 x 1024.
    ScreenManagerIPhone::RequestHostResolution(1024, 768, true, 60);
    EXPECT_EQ(ScreenManagerIPhone::State().requestedWidth, 768);
    EXPECT_EQ(ScreenManagerIPhone::State().requestedHeight, 1024);
    HostApiUpdateScreenSize(1536, 2048, 1);
    int width = 0, height = 0;
    // The rendering size comes from the request, not from the 1536 x 2048 the view reports.
    HostApiGetRenderingSize(width, height);
    EXPECT_EQ(width, 768);
    EXPECT_EQ(height, 1024);

    ScreenManagerIPhone::SetIdleSleepTimeout(30);
    EXPECT_EQ(ScreenManagerIPhone::IdleSleepTimeout(), 15);
    ScreenManagerIPhone::SetIdleSleepTimeout(-1);
    EXPECT_EQ(ScreenManagerIPhone::IdleSleepTimeout(), -1);
    ScreenManagerIPhone::SetIdleSleepTimeout(15);
    ScreenManagerIPhone::ResetState();
}

TEST(ScreenManagerIPhone, IsTheEngineScreenManagerAnsweringFromTheHost)
{
    ScreenManagerIPhone::ResetState();
    // A copy of the service table, put back at the end, because the installation replaces
    // process-wide entries that later tests would otherwise see.
    const PlayerLoopServices saved = GetPlayerLoopServices();
    InstallScreenManagerServices();
    ScreenManager& screen = GetScreenManager();
    ASSERT_NE(dynamic_cast<ScreenManagerIPhone*>(&screen), nullptr);
    HostApiUpdateScreenSize(750, 1334, 1);
    EXPECT_EQ(screen.GetWidth(), 750);
    EXPECT_EQ(screen.GetHeight(), 1334);
    EXPECT_EQ(screen.GetCurrentResolution().refreshRate, 60);
    EXPECT_FLOAT_EQ(GetPlayerLoopServices().screenWidth(), 750.0f);

    EXPECT_FALSE(GetPlayerLoopServices().applyPendingResolutionChange()); // nothing requested
    screen.RequestResolution(1334, 750, 1, -1); // recorded for the host, turned to the portrait view
    EXPECT_EQ(ScreenManagerIPhone::State().requestedWidth, 750);
    EXPECT_TRUE(GetPlayerLoopServices().applyPendingResolutionChange());

    const int attempts = RotationAttemptCount();
    screen.EnableOrientations(ScreenManager::kAllowLandscapeLeft | ScreenManager::kAllowPortrait, true);
    EXPECT_EQ(ScreenManagerIPhone::GetEnabledOrientationMask(), 1 | 4);
    EXPECT_EQ(RotationAttemptCount(), attempts + 1) << "the controllers are asked to rotate once the mask changed";
    screen.SetScreenOrientation(3); // the view controllers' to change
    EXPECT_EQ(screen.GetScreenOrientation(), 1);
    SetScreenManager(nullptr);
    SetPlayerLoopServices(saved);
    ScreenManagerIPhone::ResetState();
}

TEST(MotionSensors, VectorsTurnToTheContentOrientation)
{
    // The x unit vector shows each turn: 1 leaves it, 2 negates it, 3 moves it to +y and 4 to -y,
    // while 0 acts like 1. The comparisons are exact, so a result that is off by a rounding error
    // fails.
    struct Case
    {
        int orientation;
        Vector3f expected;
    } cases[] = {
        {1, Vector3f(1, 0, 0)},
        {2, Vector3f(-1, 0, 0)},
        {3, Vector3f(0, 1, 0)},
        {4, Vector3f(0, -1, 0)},
        {0, Vector3f(1, 0, 0)},
    };
    for (const Case& entry : cases)
    {
        const Vector3f turned = CompensateForOrientation(Vector3f(1, 0, 0), entry.orientation);
        EXPECT_EQ(turned.x, entry.expected.x) << entry.orientation;
        EXPECT_EQ(turned.y, entry.expected.y) << entry.orientation;
        EXPECT_EQ(turned.z, entry.expected.z) << entry.orientation;
    }
    // The identity attitude turned for orientation 3 becomes a quarter turn about z: the half
    // angle is 45 degrees, so both parts have the size sqrt(1/2). Negating all four parts would
    // describe the same rotation, but the test fixes the sign with w negative.
    const float upright[4] = {0, 0, 0, 1};
    float attitude[4];
    CompensateAttitude(upright, 3, attitude);
    EXPECT_FLOAT_EQ(attitude[2], 0.70710677f);
    EXPECT_FLOAT_EQ(attitude[3], -0.70710677f);
}

TEST(MotionSensors, QueueHoldsOneFrameOfAtMost120Samples)
{
    ResetInput();
    // Samples carry x = i and times 0.01 apart, so 130 calls end with x = 129 while the queue
    // holds indexes 0 to 119.
    for (int i = 0; i < 130; ++i)
        AddAccelerationEvent(float(i), 0, 0, 1.0 + i * 0.01);
    EXPECT_EQ(GetAccelerationEventCount(), 120);
    EXPECT_EQ(GetLastAcceleration().x, 129.0f) << "dropped samples still become the last sample";
    AccelerationEvent event;
    ASSERT_TRUE(GetAccelerationEvent(1, event));
    EXPECT_NEAR(event.deltaTime, 0.01f, 1e-5f);
    EXPECT_FALSE(GetAccelerationEvent(120, event));

    ProcessInputFrame(); // a new touch-table frame
    AddAccelerationEvent(5, 0, 0, 3.0);
    EXPECT_EQ(GetAccelerationEventCount(), 1) << "the first sample of a frame clears the earlier ones";
    ClearAccelerationEvents();
    EXPECT_EQ(GetAccelerationEventCount(), 0);
}

TEST(MotionSensors, ControllerButtonsReachTheirJoystickKeysAndAnOutOfRangeButtonOnlyAsserts)
{
    // The manager is a local object registered by its address, so the slot has to be set back to
    // null before the test returns.
    InputManager input {kMemBaseObject, kCreateObjectDefault};
    SetGameManager(kInputManagerSlot, &input);
    CapturedConsole().clear();
    SetConsoleHandler(&CaptureConsole);

    ReportAggregatedJoystickButton(2, 5, true);
    EXPECT_TRUE(input.GetKey(KeyNameToCode("joystick 2 button 5")));
    EXPECT_FALSE(input.GetKey(KeyNameToCode("joystick 1 button 5")));
    ReportAggregatedJoystickButton(2, 5, false);
    input.ClearFrameState();
    EXPECT_FALSE(input.GetKey(KeyNameToCode("joystick 2 button 5")));
    // Button 5 lies in the valid range 0 to 16, so nothing may have been asserted so far; 17 and
    // -1 below are the first values outside either end.
    EXPECT_EQ(CapturedConsole().find("BTN_COUNT"), std::string::npos);

    // Past the 17 aggregated buttons: asserted, and nothing is stored for it.
    ReportAggregatedJoystickButton(1, 17, true);
    ReportAggregatedJoystickButton(1, -1, true);
    EXPECT_NE(CapturedConsole().find("buttonNum < BTN_COUNT"), std::string::npos) << CapturedConsole();

    UpdateGameControllers();
    EXPECT_FALSE(input.GetKey(KeyNameToCode("joystick button 5"))) << "no controller holds it at the update";
    SetConsoleHandler(nullptr);
    SetGameManager(kInputManagerSlot, nullptr);
}
// The walk of the attached controllers: joystick n is the n-th in the list, its sticks and
// buttons land on the axes and keys of the mapping, a pause press is button 0 for one frame.
TEST(MotionSensors, EachFrameWalksTheAttachedControllersIntoJoystickAxesAndKeys)
{
    InputManager input {kMemBaseObject, kCreateObjectDefault};
    SetGameManager(kInputManagerSlot, &input);
    const auto held = [&](const char* key) { return input.GetKey(KeyNameToCode(key)); };
    const auto frame = [&]
    {
        input.ClearFrameState();
        UpdateGameControllers();
    };

    // Connection order sets the joystick number: this controller is joystick 1, the next one
    // joystick 2.
    const GameControllerRef extended = ConnectGameController(true, true);
    const GameControllerRef gamepad = ConnectGameController(false, false);
    extended->leftThumbstickX = 0.5f;
    extended->leftThumbstickY = 0.25f;
    extended->rightThumbstickX = -1.0f;
    extended->rightThumbstickY = 1.0f;
    extended->dpadX = 1.0f;
    // Half a deflection still counts as a full press: -0.5 gives 1.0 on axis 6, and the trigger at
    // 0.3 gives 1.0 on axis 10.
    extended->dpadY = -0.5f;
    extended->buttons[int(GamepadButton::kA)] = 1.0f;
    extended->buttons[int(GamepadButton::kLeftTrigger)] = 0.3f;
    extended->motion.gravity = {0.0, -1.0, 0.0};
    // These parts do not form a unit quaternion, yet 0.5 and 0.75 are expected unchanged on axes
    // 26 and 27, so nothing may normalise them on the way.
    extended->motion.attitude = {0.0, 0.0, 0.5, 0.75};
    gamepad->dpadX = -1.0f;
    gamepad->dpadY = 1.0f;
    gamepad->buttons[int(GamepadButton::kRightTrigger)] = 1.0f; // a gamepad has none to report
    frame();

    // A button's axis shares its number with its key, so A is both axis 14 and button 14. The
    // gamepad's d-pad also drives axes 0 and 1, with y turned down as well: x -1 and y 1 give -1
    // and -1.
    const struct
    {
        int joystick, axis;
        float value;
    } axes[] = {
        {1, 0, 0.5f}, {1, 1, -0.25f}, {1, 2, -1.0f}, {1, 3, -1.0f}, // thumbsticks, y turned down
        {1, 5, 1.0f}, {1, 6, 1.0f}, {1, 4, 0.0f}, {1, 7, 0.0f}, // d-pad right and down
        {1, 10, 1.0f}, {1, 14, 1.0f}, {1, 15, 0.0f}, // left trigger, A
        {1, 16, -1.0f}, {1, 26, 0.5f}, {1, 27, 0.75f}, // gravity y, attitude z and w
        {2, 0, -1.0f}, {2, 1, -1.0f}, {2, 4, 1.0f}, {2, 7, 1.0f}, // the gamepad's d-pad
        {2, 11, 0.0f}, {2, 16, 0.0f}, // no trigger, no motion
    };
    for (const auto& entry : axes)
        EXPECT_EQ(input.GetJoystickAxis(entry.joystick, entry.axis), entry.value)
            << "joystick " << entry.joystick << " axis " << entry.axis;
    EXPECT_TRUE(held("joystick 1 button 14"));
    EXPECT_TRUE(held("joystick 1 button 10"));
    EXPECT_TRUE(held("joystick 2 button 4"));
    EXPECT_FALSE(held("joystick 2 button 11"));
    EXPECT_TRUE(held("joystick button 14")) << "any controller's A";
    EXPECT_TRUE(held("joystick button 4"));
    EXPECT_FALSE(held("joystick button 0"));

    // The first walk gave every controller its paused handler.
    PressGameControllerPause(gamepad);
    // The press is delivered between two walks and picked up by the next one, both for its own
    // joystick and for the key that stands for any joystick.
    frame();
    EXPECT_TRUE(held("joystick 2 button 0"));
    EXPECT_TRUE(held("joystick button 0"));
    EXPECT_FALSE(held("joystick 1 button 0"));
    frame();
    EXPECT_FALSE(held("joystick button 0")) << "a pause press lasts one frame";

    // The controller that leaves takes its place with it: the gamepad is joystick 1 now.
    DisconnectGameController(extended);
    extended->buttons[int(GamepadButton::kA)] = 0.0f;
    frame();
    EXPECT_TRUE(held("joystick 1 button 4"));
    EXPECT_FALSE(held("joystick button 14")) << "nobody holds A now";
    EXPECT_FALSE(held("joystick 2 button 4")) << "no controller is joystick 2 any more";
    // This axis was -1 one frame ago; a place whose controller is gone has to fall back to 0.
    EXPECT_EQ(input.GetJoystickAxis(2, 0), 0.0f);
    PressGameControllerPause(gamepad);
    frame();
    EXPECT_TRUE(held("joystick 1 button 0"));

    // Past the fourth controller a pause press is not kept.
    for (int i = 0; i < 4; ++i)
        ConnectGameController(false, false);
    frame();
    // The gamepad and the four new ones make five controllers, so index 4 is joystick 5. The frame
    // before this press lets the new ones get their paused handlers.
    PressGameControllerPause(GetGameControllers()[4]);
    frame();
    EXPECT_FALSE(held("joystick 5 button 0"));
    EXPECT_FALSE(held("joystick button 0"));

    DisconnectAllGameControllers();
    SetGameManager(kInputManagerSlot, nullptr);
}
} // namespace

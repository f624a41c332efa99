/*
 * Feeds scripts to the parser and compares its error texts and events field by field, then plays
 * parsed scripts and watches what motion managers and the controller list show. The parsing tests
 * need no device state. The playing tests turn text into events with Parsed and hand them to a
 * SensorScriptPlayer, whose constructor sets the device's sensors, so it comes before the managers
 * that look for them. They then call Play with rising times. Hardware flags and controllers are
 * shared by the whole process, so the fixture resets them after each test.
 */
#include "Platform/Sensors/SensorScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One row of the table. The last line of the script is the one at fault; lines before it only set
// up what it needs, such as a connected controller or an earlier time.
struct Refusal
{
    const char* script;
    const char* error;
};

// Every line a script may get wrong is refused with its line and reason, never taken in part.
const Refusal kRefusals[] = {
    {"0.1", "line 1: wants '<seconds> <sensor or controller> ...', the seconds a number of 0 or more"},
    {"-1 gyroscope 0 0 0", "line 1: wants '<seconds> <sensor or controller> ...', the seconds a number of 0 or more"},
    {"nan gyroscope 0 0 0", "line 1: wants '<seconds> <sensor or controller> ...', the seconds a number of 0 or more"},
    {"\x01\xff\xfe accelerometer",
        "line 1: wants '<seconds> <sensor or controller> ...', the seconds a number of 0 or more"},
    {"0.1 compass 0 0 0", "line 1: unknown sensor 'compass'"},
    {"# note\n\n0.1 accelerometer 1 2", "line 3: wants 3 numbers after 'accelerometer'"},
    {"0.1 accelerometer 1 2 3 4", "line 1: wants 3 numbers after 'accelerometer'"},
    {"0.1 accelerometer 1 nan 3", "line 1: 'nan' is not a number"},
    {"0.1 accelerometer 1 inf 3", "line 1: 'inf' is not a number"},
    {"0.1 gyroscope 1 2x 3", "line 1: '2x' is not a number"},
    {"0.1 gyroscope 1 1e400 3", "line 1: '1e400' is not a number"},
    {"0.1 motion spin 0 0 0", "line 1: wants rotation, gravity, user-acceleration or attitude after 'motion'"},
    {"0.1 motion", "line 1: wants rotation, gravity, user-acceleration or attitude after 'motion'"},
    {"0.1 motion attitude 0 0 1", "line 1: wants 4 numbers after 'attitude'"},
    {"0.2 gyroscope 0 0 0\n0.1 gyroscope 0 0 0", "line 2: time goes back"},
    {"0.1 controller x connect gamepad", "line 1: wants 'controller <number> <what>'"},
    {"0.1 controller 99999999999 connect gamepad", "line 1: wants 'controller <number> <what>'"},
    {"0.1 controller 1", "line 1: wants 'controller <number> <what>'"},
    {"0.1 controller 1 connect", "line 1: wants 'connect gamepad|extended [motion]'"},
    {"0.1 controller 1 connect joystick", "line 1: wants 'connect gamepad|extended [motion]'"},
    {"0.1 controller 1 connect extended wheel", "line 1: wants 'connect gamepad|extended [motion]'"},
    {"0.1 controller 1 connect extended motion more", "line 1: wants 'connect gamepad|extended [motion]'"},
    {"0 controller 1 connect gamepad\n0 controller 1 connect extended", "line 2: controller 1 is already connected"},
    {"0.1 controller 1 dpad 0 0", "line 1: controller 1 is not connected"},
    {"0 controller 1 connect gamepad\n1 controller 1 disconnect\n2 controller 1 pause",
        "line 3: controller 1 is not connected"},
    {"0 controller 1 connect gamepad\n0 controller 2 pause", "line 2: controller 2 is not connected"},
    {"0 controller 1 connect gamepad\n0 controller 1 pause now", "line 2: wants nothing after 'pause'"},
    {"0 controller 1 connect gamepad\n0 controller 1 wiggle", "line 2: unknown controller event 'wiggle'"},
    {"0 controller 1 connect gamepad\n0 controller 1 thumbstick left 0 0",
        "line 2: controller 1 is a gamepad, which has no thumbsticks"},
    {"0 controller 1 connect extended\n0 controller 1 thumbstick up 0 0",
        "line 2: wants left or right after 'thumbstick'"},
    {"0 controller 1 connect extended\n0 controller 1 thumbstick left 0", "line 2: wants 2 numbers after 'left'"},
    {"0 controller 1 connect extended\n0 controller 1 thumbstick left 1.5 0", "line 2: '1.5' is outside -1 to 1"},
    {"0 controller 1 connect gamepad\n0 controller 1 dpad 0 -2", "line 2: '-2' is outside -1 to 1"},
    {"0 controller 1 connect gamepad\n0 controller 1 button a 2", "line 2: '2' is outside 0 to 1"},
    {"0 controller 1 connect gamepad\n0 controller 1 button a -0.5", "line 2: '-0.5' is outside 0 to 1"},
    {"0 controller 1 connect gamepad\n0 controller 1 button start 1",
        "line 2: wants a button of a, b, x, y, left-shoulder, right-shoulder, left-trigger, right-trigger"},
    {"0 controller 1 connect gamepad\n0 controller 1 button left-trigger 1",
        "line 2: controller 1 is a gamepad, which has no triggers"},
    {"0 controller 1 connect extended\n0 controller 1 motion gravity 0 -1 0",
        "line 2: controller 1 was connected without motion"},
    {"0 controller 1 connect extended motion\n0 controller 1 motion attitude 0 0 0",
        "line 2: wants 4 numbers after 'attitude'"},
};

// Uses EXPECT because ASSERT macros can't be used in a function that returns a value. A refused
// script therefore fails the test but still returns whatever events were stored, so callers check
// sizes before they index.
std::vector<ScriptedSensorEvent> Parsed(const std::string& script)
{
    std::vector<ScriptedSensorEvent> events;
    std::string error;
    EXPECT_TRUE(ParseSensorScript(script, events, error)) << error;
    return events;
}
} // namespace

TEST(SensorScript, MalformedLinesAreRefusedWithTheirLineAndReason)
{
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // script tells which row failed.
    for (const Refusal& refusal : kRefusals)
    {
        // Fresh for each row, so an error left by the row before can't pass for this one's.
        std::vector<ScriptedSensorEvent> events;
        std::string error;
        EXPECT_FALSE(ParseSensorScript(refusal.script, events, error)) << refusal.script;
        EXPECT_EQ(error, refusal.error) << refusal.script;
    }
}

TEST(SensorScript, EveryKindOfLineIsTakenWithItsValues)
{
    // Eight lines give six events: the comment and the line of spaces yield none. The text mixes
    // both kinds of line ending, uses a negative controller number, repeats times (0.5 and 1 occur
    // twice) and connects controller -3 again right after its disconnect.
    const std::vector<ScriptedSensorEvent> events = Parsed("# a device on its back\r\n"
                                                           "0 accelerometer 0 0 -1\r\n"
                                                           "   \n"
                                                           "0.5 motion attitude 0 0 0.5 -0.5\n"
                                                           "0.5 controller -3 connect extended motion\n"
                                                           "0.75 controller -3 button right-trigger 0.25\n"
                                                           "1 controller -3 disconnect\n"
                                                           "1 controller -3 connect gamepad\n");
    // Stops the test here on a wrong count, since the checks below index up to events[5].
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].kind, SensorEventKind::kAccelerometer);
    // This number stands last on a line ending in "\r\n", so the check also shows that the
    // carriage return isn't read as part of it. The fractions used here are exact in binary, which
    // is why plain equality works.
    EXPECT_EQ(events[0].values[2], -1.0);
    EXPECT_EQ(events[1].kind, SensorEventKind::kMotion);
    EXPECT_EQ(events[1].element, int(MotionField::kAttitude));
    EXPECT_EQ(events[1].values[3], -0.5);
    EXPECT_EQ(events[2].kind, SensorEventKind::kConnect);
    EXPECT_EQ(events[2].controller, -3);
    EXPECT_TRUE(events[2].withMotion);
    // For a button line `element` holds the button and values[0] how far it is pressed.
    EXPECT_EQ(events[3].element, int(GamepadButton::kRightTrigger));
    EXPECT_EQ(events[3].values[0], 0.25);
    EXPECT_EQ(events[5].time, 1.0);
    EXPECT_EQ(events[5].element, 0) << "a plain gamepad";

    // One accelerometer line and one device motion line set two of the flags; the gyroscope has no
    // line and stays off.
    const SensorHardware hardware = SensorHardwareOf(events);
    EXPECT_TRUE(hardware.accelerometer);
    EXPECT_FALSE(hardware.gyroscope) << "no gyroscope line";
    EXPECT_TRUE(hardware.deviceMotion);
}

class SensorScriptPlay : public testing::Test
{
protected:
    // Runs even when an ASSERT has ended the test body early, so the next test starts with no
    // controllers and no sensors.
    void TearDown() override
    {
        DisconnectAllGameControllers();
        SetMotionHardware(false, false, false);
    }
};

// The sensors exist only where the script has lines for them; samples reach only a manager whose
// updates run, at the time they are due.
TEST_F(SensorScriptPlay, SamplesReachRunningUpdatesWhenDue)
{
    // Constructing the player is what gives the device its accelerometer and gyroscope; nothing
    // has been played when the manager is asked about them below.
    SensorScriptPlayer player(Parsed("0.1 accelerometer 1 2 3\n"
                                     "0.2 accelerometer 4 5 6\n"
                                     "0.2 gyroscope 0.5 0 0\n"));
    MotionManager manager;
    EXPECT_TRUE(manager.IsAccelerometerAvailable());
    EXPECT_TRUE(manager.IsGyroAvailable());
    EXPECT_FALSE(manager.IsDeviceMotionAvailable());
    // The script has no motion line, so this start must leave the updates inactive.
    manager.StartDeviceMotionUpdates();
    EXPECT_FALSE(manager.IsDeviceMotionActive()) << "no device motion to start";

    std::vector<AccelerometerData> samples;
    manager.StartAccelerometerUpdates([&](const AccelerometerData& data) { samples.push_back(data); });
    // Earlier than the first event at 0.1, so nothing is due yet.
    player.Play(0.05);
    EXPECT_TRUE(samples.empty());
    // An event is due when its time equals `now`, not only once it has passed. The text "0.1" and
    // the literal 0.1 give the same double, so the timestamp can be compared exactly.
    player.Play(0.1);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].acceleration.y, 2.0);
    EXPECT_EQ(samples[0].timestamp, 0.1);

    // Started after the player has reached 0.1 but before the gyroscope event at 0.2, which leaves
    // a moment where updates run without a reading.
    manager.StartGyroUpdates();
    EXPECT_EQ(manager.GetGyroData(), nullptr) << "no reading before the first sample";
    // Jumps past both events at 0.2 in one call: the accelerometer sample brings the count to 2,
    // the gyroscope gets its first reading, and no event is left.
    player.Play(1.0);
    ASSERT_EQ(samples.size(), 2u);
    ASSERT_NE(manager.GetGyroData(), nullptr);
    EXPECT_EQ(manager.GetGyroData()->rotationRate.x, 0.5);
    EXPECT_TRUE(player.Finished());
    manager.StopGyroUpdates();
    EXPECT_EQ(manager.GetGyroData(), nullptr) << "a stopped gyroscope gives no reading";

    // A device without the script's sensors: nothing starts, nothing arrives.
    SetMotionHardware(false, false, false);
    // Made after the sensors were taken away, so its start must be refused although the same call
    // worked for `manager` above.
    MotionManager bare;
    bare.StartAccelerometerUpdates([&](const AccelerometerData& data) { samples.push_back(data); });
    EXPECT_FALSE(bare.IsAccelerometerActive());
}

TEST_F(SensorScriptPlay, ControllersJoinAndLeaveTheListInTheScriptsOrder)
{
    // Controller 5 connects before controller 2, so a list sorted by number instead of by
    // connection would fail the checks below.
    SensorScriptPlayer player(Parsed("0 controller 5 connect gamepad\n"
                                     "0 controller 2 connect extended motion\n"
                                     "0.1 controller 2 thumbstick right 0.5 -1\n"
                                     "0.1 controller 2 motion gravity 0 -1 0\n"
                                     "0.2 controller 5 pause\n"
                                     "0.3 controller 5 disconnect\n"
                                     "0.4 controller 5 connect gamepad\n"));
    player.Play(0.0);
    // A reference to the live list, not a copy: the size and order checks after later Play calls
    // see the list as it is then.
    const std::vector<GameControllerRef>& controllers = GetGameControllers();
    ASSERT_EQ(controllers.size(), 2u);
    // Taken out by value because positions shift: once controller 5 leaves, controllers[0] is the
    // other one, while `plain` still names the controller that left.
    const GameControllerRef plain = controllers[0];
    const GameControllerRef extended = controllers[1];
    EXPECT_FALSE(plain->extendedGamepad);
    EXPECT_TRUE(extended->extendedGamepad && extended->hasMotion);
    int pauses = 0;
    // Set before the Play call that reaches the pause at 0.2. It checks that the handler is given
    // the controller it was set on, and counts the calls so that a repeated one would show.
    plain->pausedHandler = [&](GameController& pressed)
    {
        EXPECT_EQ(&pressed, plain.get());
        ++pauses;
    };
    // Plays the lines at 0.1 and 0.2 together. The disconnect at 0.3 stays pending, so both
    // controllers are still connected for these checks.
    player.Play(0.2);
    EXPECT_EQ(extended->rightThumbstickX, 0.5f);
    EXPECT_EQ(extended->rightThumbstickY, -1.0f);
    EXPECT_EQ(extended->motion.gravity.y, -1.0);
    EXPECT_EQ(pauses, 1);

    player.Play(0.3);
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_EQ(controllers[0], extended) << "the later controller moved up";
    // The script reuses number 5, but the new connection goes to the end of the list, behind the
    // controller that stayed.
    player.Play(0.4);
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_NE(controllers[1], plain) << "a new connection is a new controller";
}

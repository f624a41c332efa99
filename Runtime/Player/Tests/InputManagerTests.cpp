/*
 * Drives the input manager by hand, as a player frame would: key, mouse and joystick changes are
 * fed in, the axes are updated, then the per-frame state is cleared. Axis values outlive that
 * clearing and carry over to the next update, which is what lets key axes climb and fall over
 * time. Several tests reach axes by their position in the default list, so they depend on the
 * order checked first. Expected numbers follow from the default axis settings and a step of 1/60
 * second.
 */
#include "Runtime/Player/InputManager.h"

#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRight = 275;
constexpr int kLeft = 276;
constexpr int kSpace = 32;

class InputManagerTest : public testing::Test
{
protected:
    // One player frame: the platform layer has fed its changes, the axes update, the frame ends.
    void Frame(float deltaTime = kFrame)
    {
        input.UpdateJoystickAxes(deltaTime);
        input.ClearFrameState();
    }

    const InputAxis& Axis(size_t index) const { return input.GetAxes()[index]; }

    InputManager input {kMemBaseObject, kCreateObjectDefault};
};

// Key-axis state after each of a run of frames.
std::vector<float> Values(InputManager& input, const InputAxis& axis, int frames)
{
    std::vector<float> values;
    for (int i = 0; i < frames; ++i)
    {
        input.UpdateJoystickAxes(kFrame);
        input.ClearFrameState();
        values.push_back(axis.value);
    }
    return values;
}
} // namespace

TEST_F(InputManagerTest, DefaultAxesInTheirOrder)
{
    // Names repeat on purpose: "Horizontal" is a key axis at 0 and a joystick axis at 9, and
    // lookups by name combine them.
    const char* names[] = {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y",
        "Mouse ScrollWheel", "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Submit", "Submit", "Cancel"};
    ASSERT_EQ(input.GetAxes().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_STREQ(Axis(i).GetName().c_str(), names[i]) << i;

    const InputAxis& horizontal = Axis(0);
    EXPECT_EQ(horizontal.positiveButton, kRight);
    EXPECT_EQ(horizontal.negativeButton, kLeft);
    EXPECT_EQ(horizontal.altPositiveButton, 'd');
    EXPECT_EQ(horizontal.altNegativeButton, 'a');
    EXPECT_TRUE(horizontal.snap);
    EXPECT_EQ(horizontal.GetNameHash(), HashString32("Horizontal"));
    EXPECT_EQ(Axis(2).altPositiveButton, 323);
    EXPECT_EQ(Axis(8).axis, 2);
    EXPECT_EQ(Axis(10).type, InputAxis::kJoystickAxis);
    EXPECT_TRUE(Axis(10).invert);
    EXPECT_FLOAT_EQ(Axis(10).dead, 0.19f);
    EXPECT_EQ(Axis(14).positiveButton, 333);
    EXPECT_EQ(Axis(16).positiveButton, 271);
    EXPECT_EQ(Axis(16).altPositiveButton, kSpace);
    EXPECT_EQ(Axis(17).altPositiveButton, 331);
    EXPECT_TRUE(input.GetEmulateMouseWithTouches());
    EXPECT_FALSE(input.IsQuitRequested());
}

TEST_F(InputManagerTest, KeyAxisClimbsSnapsOnReversalAndFalls)
{
    input.SetKeyState(kRight, true);
    const std::vector<float> climbing = Values(input, Axis(0), 6);
    // The axis moves 3 units per second, so 0.05 a frame and 0.3 after six. The raw value skips
    // the ramp and is 1 at once.
    for (size_t i = 0; i < climbing.size(); ++i)
        EXPECT_NEAR(climbing[i], 3.0f * kFrame * float(i + 1), 1e-6f);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-6f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);

    input.SetKeyState(kRight, false);
    input.SetKeyState(kLeft, true);
    const std::vector<float> reversed = Values(input, Axis(0), 3);
    // With snap set, the first frame in the other direction only drops the value to 0; climbing to
    // -0.05 and -0.1 takes the next two.
    EXPECT_EQ(reversed[0], 0.0f);
    EXPECT_NEAR(reversed[1], -3.0f * kFrame, 1e-6f);
    EXPECT_NEAR(reversed[2], -6.0f * kFrame, 1e-6f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);

    // Released: gravity brings it back and stops at 0.
    input.SetKeyState(kLeft, false);
    const std::vector<float> released = Values(input, Axis(0), 3);
    EXPECT_NEAR(released[0], -3.0f * kFrame, 1e-6f);
    // The fall from -0.1 goes by 0.05 a frame and must stop at 0 instead of swinging to the
    // positive side, so the third frame stays there.
    EXPECT_EQ(released[2], 0.0f);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);

    // Climbing is capped at 1.
    input.SetKeyState(kRight, true);
    // A step of one second would add 3, which the limit cuts to 1.
    Frame(1.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputManagerTest, BothDirectionsHeldKeepTheValue)
{
    input.SetKeyState('d', true);
    Frame();
    Frame();
    const float held = Axis(0).value;
    input.SetKeyState('a', true);
    Frame();
    // Opposite keys cancel in the raw value, but the smoothed value neither climbs nor falls: it
    // stays at the 0.1 reached in two frames.
    EXPECT_EQ(Axis(0).value, held);
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
}

// The stored value is the inverted one, so each update has to undo the inversion before stepping.
// Otherwise -0.05 from the last frame would look like a push the other way, and snap would reset
// it to 0.
TEST_F(InputManagerTest, InvertIsAppliedBeforeAndAfterSoTheStateStaysUninverted)
{
    InputAxis& axis = input.GetAxes()[0];
    axis.invert = true;
    input.SetKeyState(kRight, true);
    const std::vector<float> values = Values(input, axis, 3);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], -3.0f * kFrame * float(i + 1), 1e-6f);
    EXPECT_EQ(axis.rawValue, -1.0f);
}

TEST_F(InputManagerTest, AxesSharingANameAnswerTheStrongestValue)
{
    dynamic_array<InputAxis>& axes = input.GetAxes();
    // The values are written directly and no update follows, since one would overwrite them. The
    // largest magnitude wins with its sign kept, so -0.7 beats 0.4.
    axes[0].value = 0.4f;
    axes[9].value = -0.7f;
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.7f);
    axes[9].value = -0.4f;
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.4f); // the earlier axis wins a tie
    // Raw values: key axes answer their raw value, the others their value.
    axes[0].rawValue = 1.0f;
    axes[9].value = -0.9f;
    // Axis 0 offers its raw 1 and the joystick axis its value -0.9, so 1 is the stronger.
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    // Names are matched by case, and an unknown name reads as 0 or false.
    EXPECT_EQ(input.GetAxis("horizontal"), 0.0f);
    EXPECT_EQ(input.GetAxis("Nothing"), 0.0f);
    EXPECT_FALSE(input.GetButton("Nothing"));
}

TEST_F(InputManagerTest, JoystickValuesLoseTheirDeadZone)
{
    const struct
    {
        float stick;
        float horizontal;
    } cases[] = {
        {0.1f, 0.0f},
        {-0.18f, 0.0f},
        {0.6f, (0.6f - 0.19f) / 0.81f},
        {-0.6f, -((0.6f - 0.19f) / 0.81f)},
        {1.5f, 1.0f},
        {-1.5f, -1.0f},
    };
    for (const auto& c : cases)
    {
        input.SetJoystickAxis(1, 0, c.stick);
        Frame();
        EXPECT_FLOAT_EQ(Axis(9).value, c.horizontal) << c.stick;
        EXPECT_EQ(Axis(9).rawValue, c.stick);
    }
    // The last case left the stick at -1.5, which outweighs the idle key axis of the same name.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);

    // The default vertical stick axis is inverted.
    input.SetJoystickAxis(1, 1, 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -(0.5f - 0.19f) / 0.81f);

    // A dead zone over the whole range reads 0 instead of dividing by 0.
    input.GetAxes()[9].dead = 1.0f;
    input.SetJoystickAxis(1, 0, 1.0f);
    Frame();
    EXPECT_EQ(Axis(9).value, 0.0f);
}

TEST_F(InputManagerTest, RowZeroMergesTheStrongestJoystick)
{
    input.SetJoystickAxis(3, 0, 0.3f);
    input.SetJoystickAxis(5, 0, -0.8f);
    input.SetJoystickAxis(2, 4, 0.5f);
    input.SetJoystickAxis(4, 4, -0.5f);
    input.SetJoystickAxis(0, 7, 0.9f); // row 0 is rebuilt each update
    Frame();
    // The largest size wins here too, and on a tie the lower joystick: 0.5 of joystick 2 is kept
    // over -0.5 of joystick 4.
    EXPECT_EQ(input.GetJoystickAxis(0, 0), -0.8f);
    EXPECT_EQ(input.GetJoystickAxis(0, 4), 0.5f);
    EXPECT_EQ(input.GetJoystickAxis(0, 7), 0.0f);

    // Outside the table nothing is written and 0 is read.
    input.SetJoystickAxis(12, 0, 1.0f);
    input.SetJoystickAxis(1, 28, 1.0f);
    input.SetJoystickAxis(-1, 0, 1.0f);
    EXPECT_EQ(input.GetJoystickAxis(12, 0), 0.0f);
    EXPECT_EQ(input.GetJoystickAxis(1, -1), 0.0f);

    // A joystick axis of one joystick only reads its own row.
    InputAxis& axis = input.GetAxes()[9];
    axis.joyNum = 3;
    Frame();
    // Joystick 3 alone gives 0.11 / 0.81, although joystick 5 is pushed further. A joystick number
    // outside the table reads as 0.
    EXPECT_FLOAT_EQ(axis.value, (0.3f - 0.19f) / 0.81f);
    axis.joyNum = 40;
    Frame();
    EXPECT_EQ(axis.value, 0.0f);
}

TEST_F(InputManagerTest, MouseAxesScaleThisFramesMovement)
{
    input.SetMouseDelta({5.0f, -2.0f});
    input.SetMouseScrollDelta({1.0f, 3.0f});
    input.SetMousePosition({100.0f, 40.0f});
    // The update is called without the clearing step, because the same movement is read again
    // below. The scale is 0.1: a movement of 5 gives 0.5, and the scroll axis takes the vertical 3
    // as 0.3.
    input.UpdateJoystickAxes(kFrame);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.5f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -0.2f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.3f);
    // Axis 3 is the horizontal scroll, so the 1 fed in above now arrives as 0.1.
    input.GetAxes()[6].axis = 3;
    input.UpdateJoystickAxes(kFrame);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.1f);

    input.ClearFrameState();
    input.UpdateJoystickAxes(kFrame);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.0f);
    // The position is lasting state, unlike the movement, and survives the clearing.
    EXPECT_EQ(input.GetMousePosition().x, 100.0f);
}

TEST_F(InputManagerTest, APressAndReleaseWithinOneFrameCountsForThatFrame)
{
    input.SetKeyState(kSpace, true);
    input.SetKeyState(kSpace, false);
    // The key is already up, yet it reads as held until the frame is cleared; a tap shorter than a
    // frame would otherwise be lost.
    EXPECT_TRUE(input.GetKey(kSpace));
    EXPECT_TRUE(input.GetKeyDown(kSpace));
    EXPECT_TRUE(input.GetKeyUp(kSpace));
    EXPECT_TRUE(input.GetAnyKey());
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButtonDown("Submit")); // the second "Submit" axis has space
    input.ClearFrameState();
    EXPECT_FALSE(input.GetKey(kSpace));
    EXPECT_FALSE(input.GetKeyDown(kSpace));
    EXPECT_FALSE(input.GetKeyUp(kSpace));
    EXPECT_FALSE(input.GetAnyKey());
    EXPECT_FALSE(input.GetButton("Jump"));
}

TEST_F(InputManagerTest, HeldKeysGoDownOnceAndUpOnce)
{
    input.SetKeyState(323, true);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    input.ClearFrameState();
    // Feeding the same state again is no new press, so no second down mark is set. Releases work
    // alike: the one at the start of the third frame finds the key already up.
    input.SetKeyState(323, true);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetButton("Fire1"));
    EXPECT_FALSE(input.GetButtonDown("Fire1"));
    input.ClearFrameState();
    input.SetKeyState(323, false);
    input.SetKeyState(323, false);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    input.ClearFrameState();
    input.SetKeyState(323, false);
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(7));

    // No key is code 0 and codes outside the table do nothing.
    input.SetKeyState(0, true);
    input.SetKeyState(570, true);
    input.SetKeyState(-3, true);
    EXPECT_FALSE(input.GetAnyKey());
    EXPECT_FALSE(input.GetKey(570));
}

TEST_F(InputManagerTest, ButtonDownAsksKeyAxesOnly)
{
    InputAxis& mouse = input.GetAxes()[6];
    mouse.positiveButton = 'q';
    input.SetKeyState('q', true);
    // GetButton looks at the keys of a mouse axis too, while GetButtonDown skips axes that are not
    // key axes.
    EXPECT_TRUE(input.GetButton("Mouse X"));
    EXPECT_FALSE(input.GetButtonDown("Mouse X"));
}

TEST_F(InputManagerTest, ConsistencyCheckClearsEverythingButTheMousePosition)
{
    input.SetKeyState(kRight, true);
    input.SetJoystickAxis(2, 3, 0.5f);
    input.SetMousePosition({7.0f, 8.0f});
    input.SetMouseDelta({1.0f, 1.0f});
    // Updating first gives the axis a value and a raw value other than 0, so the check has
    // something to clear.
    input.UpdateJoystickAxes(kFrame);
    input.CheckConsistency();
    EXPECT_FALSE(input.GetKey(kRight));
    EXPECT_EQ(input.GetJoystickAxis(2, 3), 0.0f);
    EXPECT_EQ(Axis(0).value, 0.0f);
    EXPECT_EQ(Axis(0).rawValue, 0.0f);
    EXPECT_EQ(input.GetMouseDelta().x, 0.0f);
    EXPECT_EQ(input.GetMousePosition().y, 8.0f);
}

TEST_F(InputManagerTest, ResetRestoresTheDefaultAxes)
{
    input.GetAxes().clear();
    input.GetAxes().emplace_back("Custom");
    input.Reset();
    EXPECT_EQ(input.GetAxes().size(), 18u);
    EXPECT_EQ(input.GetAxes()[0].GetName(), "Horizontal");
}

TEST_F(InputManagerTest, TheFrameUpdateTakesTheTimeManagersDelta)
{
    TimeManager time(kMemBaseObject, kCreateObjectDefault);
    // The update without an argument finds its time step through the manager table, so both
    // managers have to be registered before the call.
    SetGameManager(kTimeManagerSlot, &time);
    SetGameManager(kInputManagerSlot, &input);
    GetInputManager().SetKeyState(kRight, true);
    GetInputManager().UpdateJoystickAxes();
    EXPECT_FLOAT_EQ(Axis(0).value, 3.0f * time.GetDeltaTime());
    EXPECT_GT(Axis(0).value, 0.0f);
    // Both objects end with this test; a slot left set would hand later code a dangling pointer.
    SetGameManager(kTimeManagerSlot, nullptr);
    SetGameManager(kInputManagerSlot, nullptr);
}

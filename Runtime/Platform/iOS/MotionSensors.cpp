#include "Runtime/Platform/iOS/MotionSensors.h"

#include "Platform/Sensors/GameController.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"

#include <iterator>
#include <mutex>

namespace
{
// Guards the queue, the last sample and its frame stamp; recursive because a clear runs inside
// an add.
std::recursive_mutex gAccelerationMutex;
AccelerationEvent gAccelerationEvents[kMaxAccelerationEvents];
int gAccelerationEventCount = 0;
Vector3f gLastAcceleration;
double gLastAccelerationTimestamp = 0.0;
uint32_t gLastAccelerationFrame = 0;

// Main thread.
Vector3f gRotationRate;
Vector3f gRotationRateUnbiased;
Vector3f gGravity;
Vector3f gUserAcceleration;
float gAttitude[4] = {0.0f, 0.0f, 0.0f, 1.0f};

constexpr int kAggregatedJoystickButtonCount = 17;
// Whether any controller holds each button this frame; main thread.
bool gAggregatedJoystickButtons[kAggregatedJoystickButtonCount] = {};
} // namespace

void ClearAccelerationEvents()
{
    std::lock_guard<std::recursive_mutex> lock(gAccelerationMutex);
    gAccelerationEventCount = 0;
    gLastAcceleration = Vector3f(0.0f, 0.0f, 0.0f);
}

void AddAccelerationEvent(float x, float y, float z, double timestamp)
{
    std::lock_guard<std::recursive_mutex> lock(gAccelerationMutex);
    const uint32_t frame = GetTouchFrameCounter();
    if (frame != gLastAccelerationFrame)
        ClearAccelerationEvents();
    if (gAccelerationEventCount < kMaxAccelerationEvents)
    {
        const float deltaTime = gLastAccelerationTimestamp > 0.0 ? float(timestamp - gLastAccelerationTimestamp) : 0.0f;
        gAccelerationEvents[gAccelerationEventCount++] = {x, y, z, deltaTime};
    }
    gLastAcceleration = Vector3f(x, y, z);
    gLastAccelerationTimestamp = timestamp;
    gLastAccelerationFrame = frame;
}

int GetAccelerationEventCount()
{
    std::lock_guard<std::recursive_mutex> lock(gAccelerationMutex);
    return gAccelerationEventCount;
}

bool GetAccelerationEvent(int index, AccelerationEvent& out)
{
    std::lock_guard<std::recursive_mutex> lock(gAccelerationMutex);
    if (index < 0 || index >= gAccelerationEventCount)
        return false;
    out = gAccelerationEvents[index];
    return true;
}

Vector3f GetLastAcceleration()
{
    std::lock_guard<std::recursive_mutex> lock(gAccelerationMutex);
    return gLastAcceleration;
}

Vector3f CompensateForOrientation(const Vector3f& v, int contentOrientation)
{
    switch (contentOrientation)
    {
    case 2:
        return Vector3f(-v.x, -v.y, v.z);
    case 3:
        return Vector3f(-v.y, v.x, v.z);
    case 4:
        return Vector3f(v.y, -v.x, v.z);
    default:
        return v;
    }
}

void CompensateAttitude(const float a[4], int contentOrientation, float out[4])
{
    static constexpr float kOrientationQuaternions[4][4] = {
        {0.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 1.0f, 0.0f},
        {0.0f, 0.0f, 0.70710677f, -0.70710677f},
        {0.0f, 0.0f, -0.70710677f, -0.70710677f},
    };
    if (contentOrientation < 1 || contentOrientation > 4)
    {
        for (int i = 0; i < 4; ++i)
            out[i] = a[i];
        return;
    }
    const float* q = kOrientationQuaternions[contentOrientation - 1];
    out[0] = a[3] * q[0] + a[0] * q[3] + a[1] * q[2] - a[2] * q[1];
    out[1] = a[3] * q[1] - a[0] * q[2] + a[1] * q[3] + a[2] * q[0];
    out[2] = a[3] * q[2] + a[0] * q[1] - a[1] * q[0] + a[2] * q[3];
    out[3] = a[3] * q[3] - a[0] * q[0] - a[1] * q[1] - a[2] * q[2];
}

void HostApiSetGyroRotationRate(float x, float y, float z)
{
    gRotationRate = Vector3f(x, y, z);
}

void HostApiSetGyroRotationRateUnbiased(float x, float y, float z)
{
    gRotationRateUnbiased = Vector3f(x, y, z);
}

void HostApiSetGravity(float x, float y, float z)
{
    gGravity = Vector3f(x, y, z);
}

void HostApiSetUserAcceleration(float x, float y, float z)
{
    gUserAcceleration = Vector3f(x, y, z);
}

void HostApiSetAttitude(float x, float y, float z, float w)
{
    gAttitude[0] = x;
    gAttitude[1] = y;
    gAttitude[2] = z;
    gAttitude[3] = w;
}

void HostApiAddAccelerationEvent(float x, float y, float z, double timestamp)
{
    AddAccelerationEvent(x, y, z, timestamp);
}

Vector3f GetGyroRotationRate()
{
    return gRotationRate;
}

Vector3f GetGyroRotationRateUnbiased()
{
    return gRotationRateUnbiased;
}

Vector3f GetGravity()
{
    return gGravity;
}

Vector3f GetUserAcceleration()
{
    return gUserAcceleration;
}

void GetAttitude(float out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = gAttitude[i];
}

namespace
{
// The pause button of the first four controllers, toggled by their paused handlers.
bool gControllerPaused[4] = {};

void InstallPausedHandler(GameController& controller)
{
    controller.pausedHandler = [](GameController& pressed)
    {
        const std::vector<GameControllerRef>& controllers = GetGameControllers();
        for (size_t i = 0; i < controllers.size() && i < std::size(gControllerPaused); ++i)
        {
            if (controllers[i].get() == &pressed)
                gControllerPaused[i] = !gControllerPaused[i];
        }
    };
}

// A button both as its key and as the axis of its number, 0 or 1.
void ReportControllerButton(int joystick, int button, float value)
{
    const bool pressed = value != 0.0f;
    ReportAggregatedJoystickButton(joystick, button, pressed);
    HostApiSetJoystickAxis(joystick, button, pressed ? 1.0f : 0.0f);
}

void ReportGamepadButtons(int joystick, const GameController& controller)
{
    ReportControllerButton(joystick, 4, controller.DpadUp());
    ReportControllerButton(joystick, 5, controller.DpadRight());
    ReportControllerButton(joystick, 6, controller.DpadDown());
    ReportControllerButton(joystick, 7, controller.DpadLeft());
    ReportControllerButton(joystick, 8, controller.buttons[int(GamepadButton::kLeftShoulder)]);
    ReportControllerButton(joystick, 9, controller.buttons[int(GamepadButton::kRightShoulder)]);
    if (controller.extendedGamepad)
    {
        ReportControllerButton(joystick, 10, controller.buttons[int(GamepadButton::kLeftTrigger)]);
        ReportControllerButton(joystick, 11, controller.buttons[int(GamepadButton::kRightTrigger)]);
    }
    ReportControllerButton(joystick, 12, controller.buttons[int(GamepadButton::kY)]);
    ReportControllerButton(joystick, 13, controller.buttons[int(GamepadButton::kB)]);
    ReportControllerButton(joystick, 14, controller.buttons[int(GamepadButton::kA)]);
    ReportControllerButton(joystick, 15, controller.buttons[int(GamepadButton::kX)]);
}

void ReportControllerMotion(int joystick, const DeviceMotion& motion)
{
    const MotionVector* vectors[] = {&motion.gravity, &motion.userAcceleration, &motion.rotationRate};
    int axis = 15;
    for (const MotionVector* vector : vectors)
    {
        HostApiSetJoystickAxis(joystick, axis++, float(vector->x));
        HostApiSetJoystickAxis(joystick, axis++, float(vector->y));
        HostApiSetJoystickAxis(joystick, axis++, float(vector->z));
    }
    const MotionQuaternion& attitude = motion.attitude;
    HostApiSetJoystickAxis(joystick, 24, float(attitude.x));
    HostApiSetJoystickAxis(joystick, 25, float(attitude.y));
    HostApiSetJoystickAxis(joystick, 26, float(attitude.z));
    HostApiSetJoystickAxis(joystick, 27, float(attitude.w));
}

// A joystick number no controller has any more lets go of everything it held: otherwise the keys
// of an unplugged controller would stay down for good.
void ReleaseJoystick(int joystick)
{
    for (int button = 0; button < kAggregatedJoystickButtonCount; ++button)
        HostApiSetKeyState(
            HostApiGetKeyCodeForName(FormatString("joystick %d button %d", joystick, button).c_str()), false);
    for (int axis = 0; axis < InputManager::kJoystickAxisCount; ++axis)
        HostApiSetJoystickAxis(joystick, axis, 0.0f);
}

void ReportController(int index, GameController& controller)
{
    const int joystick = index + 1;
    if (controller.pausedHandler == nullptr)
        InstallPausedHandler(controller);
    if (controller.extendedGamepad)
    {
        HostApiSetJoystickAxis(joystick, 0, controller.leftThumbstickX);
        HostApiSetJoystickAxis(joystick, 1, -controller.leftThumbstickY);
        HostApiSetJoystickAxis(joystick, 2, controller.rightThumbstickX);
        HostApiSetJoystickAxis(joystick, 3, -controller.rightThumbstickY);
    }
    else
    {
        HostApiSetJoystickAxis(joystick, 0, controller.dpadX);
        HostApiSetJoystickAxis(joystick, 1, -controller.dpadY);
    }
    ReportGamepadButtons(joystick, controller);
    if (controller.hasMotion)
        ReportControllerMotion(joystick, controller.motion);
    const bool firstFour = index < int(std::size(gControllerPaused));
    ReportAggregatedJoystickButton(joystick, 0, firstFour && gControllerPaused[index]);
    if (firstFour)
        gControllerPaused[index] = false;
}
} // namespace

void UpdateGameControllers()
{
    // The aggregated keys' codes are looked up once.
    static int codes[kAggregatedJoystickButtonCount] = {};
    static bool looked = false;
    if (!looked)
    {
        for (int button = 0; button < kAggregatedJoystickButtonCount; ++button)
            codes[button] = HostApiGetKeyCodeForName(FormatString("joystick button %d", button).c_str());
        looked = true;
    }
    for (bool& pressed : gAggregatedJoystickButtons)
        pressed = false;
    const std::vector<GameControllerRef>& controllers = GetGameControllers();
    for (size_t i = 0; i < controllers.size(); ++i)
        ReportController(int(i), *controllers[i]);
    static size_t walked = 0;
    for (size_t i = controllers.size(); i < walked; ++i)
        ReleaseJoystick(int(i) + 1);
    walked = controllers.size();
    for (int button = 0; button < kAggregatedJoystickButtonCount; ++button)
        HostApiSetKeyState(codes[button], gAggregatedJoystickButtons[button]);
}

int HostApiGetAccelerometerFrequency()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->accelerometerFrequency : 0;
}

void ReportAggregatedJoystickButton(int joystick, int button, bool pressed)
{
    HostApiSetKeyState(
        HostApiGetKeyCodeForName(FormatString("joystick %d button %d", joystick, button).c_str()), pressed);
    if (button < 0 || button >= kAggregatedJoystickButtonCount)
    {
        WriteLogEntry("buttonNum < BTN_COUNT", 0, __FILE_NAME__, __LINE__, kLogModeAssert, 0);
        return;
    }
    gAggregatedJoystickButtons[button] = gAggregatedJoystickButtons[button] || pressed;
}

#include "Runtime/Platform/iOS/MotionSensors.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Platform/iOS/HostApi.h"
#include "Runtime/Platform/iOS/TouchTable.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"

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

void UpdateGameControllers()
{
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    // The key codes are looked up once; a frame allocates nothing.
    static int codes[kAggregatedJoystickButtonCount] = {};
    static bool looked = false;
    if (!looked)
    {
        for (int button = 0; button < kAggregatedJoystickButtonCount; ++button)
            codes[button] = KeyNameToCode(FormatString("joystick button %d", button).c_str());
        looked = true;
    }
    for (bool& pressed : gAggregatedJoystickButtons)
        pressed = false;
    for (int button = 0; button < kAggregatedJoystickButtonCount; ++button)
        input->SetKeyState(codes[button], gAggregatedJoystickButtons[button]);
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

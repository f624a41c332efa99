#include "Classes/iPhoneSensors.h"

#include "Runtime/Platform/iOS/MotionSensors.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"

namespace
{
bool gMotionSensorsStarted = false;

int ContentOrientation()
{
    return ScreenManagerIPhone::GetCurrentOrientation();
}
} // namespace

void StartHostMotionSensors()
{
    // No accelerometer, gyroscope or device motion to start updates of.
    gMotionSensorsStarted = true;
}

void StopHostMotionSensors()
{
    gMotionSensorsStarted = false;
}

void PushHostMotionValues()
{
    const int orientation = ContentOrientation();
    const Vector3f none(0.0f, 0.0f, 0.0f);
    const Vector3f rate = CompensateForOrientation(none, orientation);
    HostApiSetGyroRotationRate(rate.x, rate.y, rate.z);
    HostApiSetGyroRotationRateUnbiased(rate.x, rate.y, rate.z);
    HostApiSetUserAcceleration(rate.x, rate.y, rate.z);
    HostApiSetGravity(rate.x, rate.y, rate.z);
    const float upright[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float attitude[4];
    CompensateAttitude(upright, orientation, attitude);
    HostApiSetAttitude(attitude[0], attitude[1], attitude[2], attitude[3]);
}

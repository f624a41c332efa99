/*
 * Feeds motion readings to the engine along two paths. Accelerometer samples arrive by callback
 * and are queued with their timestamps, while PushHostMotionValues polls the current gyroscope and
 * device-motion readings. Both paths turn their vectors by the content orientation. The shared
 * motion manager ties the functions together: start creates it, stop destroys it, and a push
 * without it sends resting values.
 */
#include "Classes/iPhoneSensors.h"

#include "Classes/HostState.h"
#include "Classes/RadirAppController.h"
#include "Platform/Sensors/MotionManager.h"
#include "Runtime/Platform/iOS/MotionSensors.h"

#include <memory>

namespace
{
std::unique_ptr<MotionManager> gMotionManager;
// Nothing sets it: the gyroscope and device motion run at the hardware's own rate.
float gGyroUpdateInterval = 0.0f;

// The view's, not the screen manager's: during a rotation the view turns first and the screen
// manager follows only at the next layout.
int ContentOrientation()
{
    return GetAppContentOrientation();
}

Vector3f Compensated(const MotionVector& vector)
{
    return CompensateForOrientation(Vector3f(float(vector.x), float(vector.y), float(vector.z)), ContentOrientation());
}

// The stand-in's samples arrive on the main thread, where the host plays the sensors.
void HandleAccelerometerSample(const AccelerometerData& data)
{
    const Vector3f turned = Compensated(data.acceleration);
    HostApiAddAccelerationEvent(turned.x, turned.y, turned.z, data.timestamp);
}
} // namespace

void StartHostMotionSensors()
{
    // Noted before the manager is made: a repeated start goes through the gyroscope and device
    // motion again but leaves the accelerometer as it was.
    const bool created = gMotionManager == nullptr;
    if (created)
        gMotionManager = std::make_unique<MotionManager>();
    if (GetHostState().gyroscopeFeature)
    {
        if (gMotionManager->IsGyroAvailable())
        {
            gMotionManager->StartGyroUpdates();
            gMotionManager->SetGyroUpdateInterval(gGyroUpdateInterval);
        }
        if (gMotionManager->IsDeviceMotionAvailable())
        {
            gMotionManager->StartDeviceMotionUpdates();
            gMotionManager->SetDeviceMotionUpdateInterval(gGyroUpdateInterval);
        }
    }
    const int frequency = HostApiGetAccelerometerFrequency();
    if (created && gMotionManager->IsAccelerometerAvailable() && frequency > 0)
    {
        gMotionManager->StartAccelerometerUpdates(&HandleAccelerometerSample);
        // The frequency is in samples per second and the interval in seconds, so 60 becomes about
        // 0.0167. The test above keeps zero out of the division.
        gMotionManager->SetAccelerometerUpdateInterval(1.0 / frequency);
    }
}

void StopHostMotionSensors()
{
    if (gMotionManager == nullptr)
        return;
    gMotionManager->StopGyroUpdates();
    gMotionManager->StopDeviceMotionUpdates();
    gMotionManager->StopAccelerometerUpdates();
    // With the manager gone, the next start counts as a first one and sets up the accelerometer
    // again.
    gMotionManager.reset();
}

void PushHostMotionValues()
{
    // Without a reading: no rotation, no acceleration, upright.
    static const GyroData kStill;
    static const DeviceMotion kAtRest;
    // A reading can be null even while the manager exists, for instance before the first sample.
    // The defaults are then sent, so an old rotation doesn't linger after a stop.
    const GyroData* gyro = gMotionManager != nullptr ? gMotionManager->GetGyroData() : nullptr;
    const DeviceMotion* reading = gMotionManager != nullptr ? gMotionManager->GetDeviceMotion() : nullptr;
    const DeviceMotion& motion = reading != nullptr ? *reading : kAtRest;
    const Vector3f rate = Compensated((gyro != nullptr ? *gyro : kStill).rotationRate);
    HostApiSetGyroRotationRate(rate.x, rate.y, rate.z);
    const Vector3f unbiased = Compensated(motion.rotationRate);
    HostApiSetGyroRotationRateUnbiased(unbiased.x, unbiased.y, unbiased.z);
    const Vector3f user = Compensated(motion.userAcceleration);
    HostApiSetUserAcceleration(user.x, user.y, user.z);
    const Vector3f gravity = Compensated(motion.gravity);
    HostApiSetGravity(gravity.x, gravity.y, gravity.z);
    const MotionQuaternion& q = motion.attitude;
    // The attitude is a quaternion, here in x, y, z, w order, and can't be turned like a vector,
    // so it has its own compensation.
    const float device[4] = {float(q.x), float(q.y), float(q.z), float(q.w)};
    float attitude[4];
    CompensateAttitude(device, ContentOrientation(), attitude);
    HostApiSetAttitude(attitude[0], attitude[1], attitude[2], attitude[3]);
}

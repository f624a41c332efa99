/*
 * Models the device's motion sensors as one global hardware state that all managers read, plus a
 * list of the live managers. SetMotionHardware decides which sensors exist; a missing one cannot
 * be started and its readings are dropped. Gyroscope and device-motion readings are polled, while
 * accelerometer samples are pushed to each manager's handler.
 */
#include "Platform/Sensors/MotionManager.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
struct MotionHardware
{
    bool accelerometer = false;
    bool gyroscope = false;
    bool deviceMotion = false;
    // Empty until a reading arrives, which tells "no reading yet" from a reading of zero.
    std::optional<GyroData> gyro;
    std::optional<DeviceMotion> motion;
};

MotionHardware gHardware;
std::vector<MotionManager*> gManagers;
} // namespace

MotionManager::MotionManager()
{
    // The list holds raw pointers, so the destructor must take this one out again.
    gManagers.push_back(this);
}

MotionManager::~MotionManager()
{
    gManagers.erase(std::remove(gManagers.begin(), gManagers.end(), this), gManagers.end());
}

bool MotionManager::IsAccelerometerAvailable() const
{
    return gHardware.accelerometer;
}

bool MotionManager::IsGyroAvailable() const
{
    return gHardware.gyroscope;
}

bool MotionManager::IsDeviceMotionAvailable() const
{
    return gHardware.deviceMotion;
}

void MotionManager::StartAccelerometerUpdates(AccelerometerHandler handler)
{
    // Without the sensor the new handler is dropped and m_AccelerometerHandler stays as it was.
    if (gHardware.accelerometer)
        m_AccelerometerHandler = std::move(handler);
}

void MotionManager::StartGyroUpdates()
{
    m_GyroActive = gHardware.gyroscope;
}

void MotionManager::StartDeviceMotionUpdates()
{
    m_DeviceMotionActive = gHardware.deviceMotion;
}

void MotionManager::StopAccelerometerUpdates()
{
    m_AccelerometerHandler = nullptr;
}

void MotionManager::StopGyroUpdates()
{
    m_GyroActive = false;
}

void MotionManager::StopDeviceMotionUpdates()
{
    m_DeviceMotionActive = false;
}

const GyroData* MotionManager::GetGyroData() const
{
    // Points into the global state: a later reading changes the value seen through the pointer,
    // and SetMotionHardware ends its validity.
    return m_GyroActive && gHardware.gyro ? &*gHardware.gyro : nullptr;
}

const DeviceMotion* MotionManager::GetDeviceMotion() const
{
    return m_DeviceMotionActive && gHardware.motion ? &*gHardware.motion : nullptr;
}

void MotionManager::DeliverAccelerometerSample(const AccelerometerData& data)
{
    if (!gHardware.accelerometer)
        return;
    // A handler may stop its manager's updates; walk a copy of the list.
    const std::vector<MotionManager*> managers = gManagers;
    for (MotionManager* manager : managers)
    {
        if (manager->m_AccelerometerHandler != nullptr)
        {
            // Called through a copy, since stopping the updates from inside the handler clears the
            // stored function while it runs.
            const AccelerometerHandler handler = manager->m_AccelerometerHandler;
            handler(data);
        }
    }
}

void SetMotionHardware(bool accelerometer, bool gyroscope, bool deviceMotion)
{
    // Replacing the whole struct empties both readings; the managers' active flags and handlers
    // are not touched.
    gHardware = MotionHardware {accelerometer, gyroscope, deviceMotion, std::nullopt, std::nullopt};
}

void SetGyroReading(const GyroData& reading)
{
    if (gHardware.gyroscope)
        gHardware.gyro = reading;
}

void SetDeviceMotionReading(const DeviceMotion& reading)
{
    if (gHardware.deviceMotion)
        gHardware.motion = reading;
}

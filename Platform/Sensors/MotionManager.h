#pragma once

#include <functional>

// The device's motion sensors as a manager object reads them: availability, updates started and
// stopped, the latest gyroscope and device-motion readings, accelerometer samples handed to a
// handler. This machine has no motion hardware; a sensor script (SensorScript.h) stands it in.
// Main thread: the stand-in delivers samples on the thread that plays the script.
struct MotionVector
{
    double x = 0.0, y = 0.0, z = 0.0;
};

struct MotionQuaternion
{
    double x = 0.0, y = 0.0, z = 0.0, w = 1.0;
};

struct AccelerometerData
{
    MotionVector acceleration; // in g
    double timestamp; // seconds
};

struct GyroData
{
    MotionVector rotationRate; // radians a second
};

struct DeviceMotion
{
    MotionVector rotationRate;
    MotionVector gravity;
    MotionVector userAcceleration;
    MotionQuaternion attitude;
};

class MotionManager
{
public:
    using AccelerometerHandler = std::function<void(const AccelerometerData& data)>;

    MotionManager();
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool IsAccelerometerAvailable() const;
    bool IsGyroAvailable() const;
    bool IsDeviceMotionAvailable() const;

    void SetAccelerometerUpdateInterval(double seconds) { m_AccelerometerInterval = seconds; }
    void SetGyroUpdateInterval(double seconds) { m_GyroInterval = seconds; }
    void SetDeviceMotionUpdateInterval(double seconds) { m_DeviceMotionInterval = seconds; }
    double GetAccelerometerUpdateInterval() const { return m_AccelerometerInterval; }

    // Each sample the hardware takes from now on goes to the handler. Nothing without the sensor.
    void StartAccelerometerUpdates(AccelerometerHandler handler);
    void StartGyroUpdates();
    void StartDeviceMotionUpdates();
    void StopAccelerometerUpdates();
    void StopGyroUpdates();
    void StopDeviceMotionUpdates();
    bool IsAccelerometerActive() const { return m_AccelerometerHandler != nullptr; }
    bool IsGyroActive() const { return m_GyroActive; }
    bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }

    // The latest reading while the updates run; null before the first reading or when stopped.
    const GyroData* GetGyroData() const;
    const DeviceMotion* GetDeviceMotion() const;

    // The hardware's side: a sample to every manager whose accelerometer updates run.
    static void DeliverAccelerometerSample(const AccelerometerData& data);

private:
    AccelerometerHandler m_AccelerometerHandler;
    bool m_GyroActive = false;
    bool m_DeviceMotionActive = false;
    double m_AccelerometerInterval = 0.0;
    double m_GyroInterval = 0.0;
    double m_DeviceMotionInterval = 0.0;
};

// Which sensors the device has; none at start.
void SetMotionHardware(bool accelerometer, bool gyroscope, bool deviceMotion);
// The hardware's readings, kept until the next one; cleared by SetMotionHardware.
void SetGyroReading(const GyroData& reading);
void SetDeviceMotionReading(const DeviceMotion& reading);

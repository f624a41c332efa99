#pragma once

#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

// The engine's side of the motion sensors: the acceleration queue (the samples of the current
// frame, at most 120) and the last motion values the host pushed. Samples may arrive on any
// thread; the queue is under its own recursive mutex. Values are already turned to the screen's
// content orientation.
struct AccelerationEvent
{
    float x, y, z;
    float deltaTime; // seconds since the previous sample, 0 for the first
};

inline constexpr int kMaxAccelerationEvents = 120;

// The first sample of a new touch-table frame clears the samples of earlier frames.
void AddAccelerationEvent(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
int GetAccelerationEventCount();
bool GetAccelerationEvent(int index, AccelerationEvent& out);
Vector3f GetLastAcceleration();

// A device vector turned to the content orientation (1 portrait, 2 upside down, 3 landscape
// left, 4 landscape right).
Vector3f CompensateForOrientation(const Vector3f& vector, int contentOrientation);
// The attitude (x, y, z, w) turned by the content orientation's quaternion (Hamilton product).
void CompensateAttitude(const float attitude[4], int contentOrientation, float out[4]);

// The stores the host fills each frame.
void HostApiSetGyroRotationRate(float x, float y, float z);
void HostApiSetGyroRotationRateUnbiased(float x, float y, float z);
void HostApiSetGravity(float x, float y, float z);
void HostApiSetUserAcceleration(float x, float y, float z);
void HostApiSetAttitude(float x, float y, float z, float w);
void HostApiAddAccelerationEvent(float x, float y, float z, double timestamp);
Vector3f GetGyroRotationRate();
Vector3f GetGyroRotationRateUnbiased();
Vector3f GetGravity();
Vector3f GetUserAcceleration();
void GetAttitude(float out[4]);

// Game controllers, once per frame at the end of the input step: each attached controller
// (Platform/Sensors/GameController.h) n = 1, 2, ... reports its sticks as the axes of joystick
// n and its buttons as the keys "joystick <n> button <b>" and the axes of their numbers, its
// motion as axes 15-27, and a pause press as button 0 for one frame; then the aggregated
// "joystick button <b>" keys (0-16) take whether any controller held them.
void UpdateGameControllers();
// The player setting the accelerometer samples at, per second; 0 before the settings load.
int HostApiGetAccelerometerFrequency();
// A controller's button, reported during the controller update: the key "joystick <n> button <b>"
// takes the state, and a press also holds the aggregated "joystick button <b>" (0-16) that the
// update writes at its end.
void ReportAggregatedJoystickButton(int joystick, int button, bool pressed);

#pragma once

#include "Platform/Sensors/GameController.h"

#include <map>
#include <string>
#include <vector>

// Motion readings and game controllers played from a text, as touches are (TouchScript.h): one
// event per line, seconds since the application became active first, then what happens:
//   <s> accelerometer X Y Z                  an accelerometer sample, in g
//   <s> gyroscope X Y Z                      the gyroscope's rotation rate from then on
//   <s> motion rotation|gravity|user-acceleration X Y Z
//   <s> motion attitude X Y Z W              the device-motion readings from then on
//   <s> controller N connect gamepad|extended [motion]
//   <s> controller N disconnect
//   <s> controller N thumbstick left|right X Y          (extended; -1 to 1)
//   <s> controller N dpad X Y                            (-1 to 1)
//   <s> controller N button a|b|x|y|left-shoulder|right-shoulder|left-trigger|right-trigger V
//                                                        (0 to 1; triggers extended only)
//   <s> controller N pause
//   <s> controller N motion rotation|gravity|user-acceleration X Y Z | attitude X Y Z W
// N is a number of the script's choosing. Blank lines and lines starting with '#' are skipped;
// times never go back. The device has the accelerometer, the gyroscope or device motion only when
// the script has lines of that kind.
enum class SensorEventKind
{
    kAccelerometer,
    kGyroscope,
    kMotion,
    kConnect,
    kDisconnect,
    kThumbstick,
    kDpad,
    kButton,
    kPause,
    kControllerMotion,
};

enum class MotionField
{
    kRotation,
    kGravity,
    kUserAcceleration,
    kAttitude,
};

struct ScriptedSensorEvent
{
    double time;
    SensorEventKind kind;
    // The script's number of the controller (controller lines only); the MotionField, the
    // GamepadButton, the thumbstick (0 left, 1 right) or the profile on connect (1 extended).
    int controller;
    int element;
    bool withMotion; // connect only
    double values[4];
};

struct SensorHardware
{
    bool accelerometer = false;
    bool gyroscope = false;
    bool deviceMotion = false;
};

// False with "line <n>: <reason>" in `error` for the first malformed line, and for a line that
// does not fit the controllers connected by the lines before it.
bool ParseSensorScript(const std::string& text, std::vector<ScriptedSensorEvent>& events, std::string& error);
// The sensors a device playing the events has.
SensorHardware SensorHardwareOf(const std::vector<ScriptedSensorEvent>& events);

// Plays the events on the motion hardware and the controller list; the device's sensors are the
// events' from construction on. Main thread.
class SensorScriptPlayer
{
public:
    explicit SensorScriptPlayer(std::vector<ScriptedSensorEvent> events);
    // Every event due at `now` (seconds since the application became active), in order.
    void Play(double now);
    bool Finished() const { return m_Next >= m_Events.size(); }

private:
    void Apply(const ScriptedSensorEvent& event);

    std::vector<ScriptedSensorEvent> m_Events;
    size_t m_Next = 0;
    DeviceMotion m_Motion;
    std::map<int, GameControllerRef> m_Controllers;
};

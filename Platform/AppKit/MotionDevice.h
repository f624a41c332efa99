#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

// The device's motion sensors and game controllers as this machine has them: none, until a sensor
// script gives them. Like the touch script, one event per line, "<seconds> <what> <values...>",
// seconds since the application became active, times never going back, '#' lines and blank ones
// skipped:
//   accel X Y Z                one accelerometer sample (the accelerometer exists once named)
//   gyro X Y Z                 the gyroscope's rotation rate from then on
//   rate X Y Z | user X Y Z | gravity X Y Z | attitude X Y Z W
//                              device motion's unbiased rate, user acceleration, gravity and
//                              attitude quaternion from then on (device motion exists once named)
//   controller N extended|gamepad|gone   controller N (0-based) connects with that profile or goes
//   stick N left|right X Y     an extended controller's thumbstick
//   dpad N X Y                 the direction pad (-1 to 1 each)
//   button N NAME down|up      NAME: up right down left l1 r1 l2 r2 y b a x
//   pause N                    a press of the controller's pause button
//   cmotion N gravity|user|rate X Y Z, cmotion N attitude X Y Z W   the controller's own motion
// Vectors are the device's, before any turn to the screen. Main thread.
struct ScriptedSensorEvent
{
    double time = 0.0;
    std::string what;
    int controller = -1;
    std::string element;
    std::array<float, 4> values {};
};

// False with "line <n>: <reason>" in `error` for the first malformed line.
bool ParseSensorScript(const std::string& text, std::vector<ScriptedSensorEvent>& events, std::string& error);

class MotionDevice
{
public:
    using AccelerationHandler = std::function<void(float x, float y, float z, double timestamp)>;

    enum class Profile
    {
        kGone,
        kGamepad,
        kExtended
    };
    // A controller's elements as its profile reports them; buttons in the order of the script's
    // names.
    struct Controller
    {
        Profile profile = Profile::kGone;
        float leftStick[2] = {};
        float rightStick[2] = {};
        float dpad[2] = {};
        std::array<bool, 12> buttons {};
        bool hasMotion = false;
        float gravity[3] = {};
        float userAcceleration[3] = {};
        float rotationRate[3] = {};
        float attitude[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // The controller's pause handler, once the walk gave it one; each press calls it.
        std::function<void()> pausedHandler;
    };

    // Replaces the script and the device's state (none loaded: no hardware).
    static void Load(std::vector<ScriptedSensorEvent> events);
    // Plays the events due at `seconds`; samples go to the accelerometer handler while it runs,
    // with `timestamp` the device's clock for them.
    static void Advance(double seconds, double timestamp);

    static bool IsAccelerometerAvailable();
    static bool IsGyroAvailable();
    static bool IsDeviceMotionAvailable();
    static void StartAccelerometerUpdates(AccelerationHandler handler);
    static void StartGyroUpdates();
    static void StartDeviceMotionUpdates();
    static void StopUpdates();
    // False while the updates are off or the hardware is missing.
    static bool GyroRotationRate(float out[3]);
    struct Motion
    {
        float rotationRate[3] = {};
        float userAcceleration[3] = {};
        float gravity[3] = {};
        float attitude[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    };
    static bool DeviceMotion(Motion& out);

    // The connected controllers in connection order (gone ones left out).
    static std::vector<Controller*> Controllers();
};

#pragma once

#include "Platform/Sensors/MotionManager.h"

#include <functional>
#include <memory>
#include <vector>

// The attached game controllers as the controller framework lists them, in the order they
// connected: a controller's profile (a gamepad, or the extended gamepad with thumbsticks and
// triggers), its element values, its motion readings when it has motion, and the handler the
// framework calls when its pause button is pressed. This machine has no controller; a sensor
// script (SensorScript.h) connects them. Main thread.
enum class GamepadButton
{
    kA,
    kB,
    kX,
    kY,
    kLeftShoulder,
    kRightShoulder,
    kLeftTrigger, // extended gamepad only
    kRightTrigger, // extended gamepad only
    kCount,
};

struct GameController
{
    bool extendedGamepad = false;
    bool hasMotion = false;
    // Thumbsticks (extended gamepad) and the d-pad, each axis -1 to 1, y up.
    float leftThumbstickX = 0.0f, leftThumbstickY = 0.0f;
    float rightThumbstickX = 0.0f, rightThumbstickY = 0.0f;
    float dpadX = 0.0f, dpadY = 0.0f;
    // Pressure, 0 to 1.
    float buttons[int(GamepadButton::kCount)] = {};
    DeviceMotion motion;
    std::function<void(GameController& controller)> pausedHandler;

    // The d-pad's direction buttons follow its axes: up is the positive part of y, and so on.
    float DpadUp() const { return dpadY > 0.0f ? dpadY : 0.0f; }
    float DpadDown() const { return dpadY < 0.0f ? -dpadY : 0.0f; }
    float DpadRight() const { return dpadX > 0.0f ? dpadX : 0.0f; }
    float DpadLeft() const { return dpadX < 0.0f ? -dpadX : 0.0f; }
};

using GameControllerRef = std::shared_ptr<GameController>;

const std::vector<GameControllerRef>& GetGameControllers();
GameControllerRef ConnectGameController(bool extendedGamepad, bool hasMotion);
// The later controllers move up one place in the list.
void DisconnectGameController(const GameControllerRef& controller);
void DisconnectAllGameControllers();
// A press of the pause button: the controller's paused handler runs, when it has one.
void PressGameControllerPause(const GameControllerRef& controller);

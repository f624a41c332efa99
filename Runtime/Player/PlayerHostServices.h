#pragma once

// The host's steps inside the engine's start-up and shut-down: the hardware report, the player
// preferences and the touch table live in the host layer above the player. Each is installed by
// the layer that owns it before start-up; a missing one is skipped. Main thread only.
struct PlayerHostServices
{
    void (*initializeHardwareReport)() = nullptr; // after the GPU check of the graphics start
    void (*savePlayerPreferences)() = nullptr;    // shut-down, once the loading thread stopped
    void (*resetTouchState)() = nullptr;          // shut-down, after the scripting runtime
    void (*shutdownHardwareReport)() = nullptr;   // shut-down, the last step
    void (*hideOnScreenKeyboard)() = nullptr; // a single or first-scene load, before it unloads
};

const PlayerHostServices& GetPlayerHostServices();
void SetPlayerHostServices(const PlayerHostServices& services);

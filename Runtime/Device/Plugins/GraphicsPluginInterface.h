#pragma once

#include "Runtime/Device/Plugins/PluginInterfaceRegistry.h"

// Device events of native plug-ins: 0 the device was initialised, 1 it is shutting down.
using GraphicsDeviceEventCallback = void (*)(int eventType, int renderer);

// The graphics interface native plug-ins look up in the registry, in this order: the renderer
// id of the device (as its initialise event announced it; 4 before that), and the registration
// of device-event callbacks (at most 64; the 65th logs an error and is dropped).
struct GraphicsPluginInterface
{
    int (*GetRenderer)();
    void (*RegisterDeviceEventCallback)(GraphicsDeviceEventCallback callback);
    void (*UnregisterDeviceEventCallback)(GraphicsDeviceEventCallback callback);
};

constexpr PluginInterfaceGUID kGraphicsPluginInterfaceGUID {0x7CBA0A9CA4DDB544ull, 0x8C5AD4926EB17B11ull};

// A start-up entry: fills the table and registers it under its identifier.
void RegisterGraphicsInterface();

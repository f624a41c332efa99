/*
 * Publishes the graphics function table that native plug-ins look up by identifier. A start-up
 * entry fills the table and registers it, and its functions forward to the engine's renderer type
 * and device-event callback list.
 */
#include "Runtime/Device/Plugins/GraphicsPluginInterface.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Player/ModuleInterfaces.h"

namespace
{
int GraphicsPluginRenderer()
{
    return GetPluginRendererType();
}

void RegisterGraphicsPluginDeviceEvent(GraphicsDeviceEventCallback callback)
{
    GetGlobalCallbacks().graphicsDeviceEvent.Register(callback);
}

void UnregisterGraphicsPluginDeviceEvent(GraphicsDeviceEventCallback callback)
{
    GetGlobalCallbacks().graphicsDeviceEvent.Unregister(callback);
}

// The registry keeps only this address, so the table needs static storage.
GraphicsPluginInterface s_GraphicsPluginInterface {};

void RegisterGraphicsInterfaceAtStartup(void*)
{
    RegisterGraphicsInterface();
}

// Order 0 runs after the interface registry's own entry at -1; registering before that registry
// exists would have no effect.
const StartupShutdownRegistration s_GraphicsPluginInterfaceRegistration(&RegisterGraphicsInterfaceAtStartup, nullptr, 0);
} // namespace

void RegisterGraphicsInterface()
{
    s_GraphicsPluginInterface.GetRenderer = &GraphicsPluginRenderer;
    s_GraphicsPluginInterface.RegisterDeviceEventCallback = &RegisterGraphicsPluginDeviceEvent;
    s_GraphicsPluginInterface.UnregisterDeviceEventCallback = &UnregisterGraphicsPluginDeviceEvent;
    RegisterInterface(kGraphicsPluginInterfaceGUID, &s_GraphicsPluginInterface);
}

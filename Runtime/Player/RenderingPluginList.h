#pragma once

#include <span>

// A native plug-in that draws with the engine's device: told of device events and of the render
// events scripts issue. Either function may be null.
struct RenderingPlugin
{
    void (*deviceEvent)(int event);
    void (*renderEvent)(int eventID);
};

// Nothing in this engine registers native plug-ins, so the list stays empty; the walks over it
// are kept so the device events and render events reach plug-ins the same way once one exists.
using RenderingPluginList = std::span<const RenderingPlugin>;
RenderingPluginList GetRenderingPluginList();
int GetNativePluginCount();
// Calls each plug-in's render-event function with the event id.
void InvokePluginRenderEvents(int eventID);

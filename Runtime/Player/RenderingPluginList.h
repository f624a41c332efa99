#pragma once

#include <span>

struct AudioEffectDefinition;

// A native plug-in: told of device events and of the render events scripts issue, and asked for
// the audio effects it defines (the count, the array through the argument). Any function may be
// null.
struct RenderingPlugin
{
    void (*deviceEvent)(int renderer, int event);
    void (*renderEvent)(int eventID);
    int (*getAudioEffectDefinitions)(AudioEffectDefinition*** definitions);
};

// The game links no native plug-ins, so the list stays empty; the walks over it are kept so
// device events, render events and audio effects reach plug-ins the same way once one exists.
// Main thread; registration before the engine starts or between frames.
using RenderingPluginList = std::span<const RenderingPlugin>;
RenderingPluginList GetRenderingPluginList();
int GetNativePluginCount();
void RegisterNativePlugin(const RenderingPlugin& plugin);
// Removes the first entry whose functions equal the plug-in's.
void UnregisterNativePlugin(const RenderingPlugin& plugin);
// The audio effect definitions of plug-in `index` (0 and no array for an index out of range or a
// plug-in without audio effects).
int GetNativePluginAudioEffectDefinitions(int index, AudioEffectDefinition*** definitions);
// Calls each plug-in's render-event function with the event id.
void InvokePluginRenderEvents(int eventID);

#pragma once

#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstdint>

// The plug-in render callbacks that command streams may call. A stream names a callback by the id
// it was registered under, never by its address: a stream is plain data (copied, stored, possibly
// corrupt), and an address read from it would be a jump to wherever the bytes point. Ids start
// at 1 and are never reused, so a stream naming an unregistered callback finds nothing.
//
// Threads: main thread (registration and command-buffer execution).
uint64_t RegisterPluginRenderCallback(PluginRenderEventCallback callback);
void UnregisterPluginRenderCallback(uint64_t id);
// The callback registered under `id`, or null.
PluginRenderEventCallback FindPluginRenderCallback(uint64_t id);

#pragma once

// What the host's views and view controllers ask of the engine. Main thread only.

// The settings the main rendering surface is built with: the quality level's anti-aliasing
// clamped to 0-4 samples, whether the linear colour space is active, and whether the player
// settings turn depth and stencil buffers off. Defaults (0, false, false) before the settings load.
struct HostSurfaceSettings
{
    int sampleCount = 0;
    bool srgb = false;
    bool noDepthAndStencil = false;
};
HostSurfaceSettings HostApiGetSurfaceSettings();

// The device's finish-rendering operation; nothing without a device.
void HostApiFinishRendering();

// The player setting that lets the system animate rotations; true before the settings load.
bool HostApiUseOSAutorotation();

#pragma once

// Hands the cameras' classes (Camera, GraphicsSettings, the render and lightmap settings, light
// probes) and their player-loop services, render-texture hooks and culling set-up to the
// program; call before the engine starts.
void RegisterCameras();

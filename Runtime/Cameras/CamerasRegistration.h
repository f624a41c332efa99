#pragma once

// Hands the cameras' classes (Camera, GraphicsSettings) and their player-loop services, render
// texture hooks and culling set-up to the program; call before the engine starts.
void RegisterCameras();

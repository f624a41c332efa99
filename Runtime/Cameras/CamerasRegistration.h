#pragma once

// Hands the camera, render-loop and renderer classes to the program's registration lists (the
// engine's class list cannot name libraries above the player). Call before start-up.
void RegisterCameras();

#pragma once

// The internal calls of the script classes RadirEngine.Camera and RadirEngine.GUILayer. Added to
// the runtime's list by RegisterCameras.
void RegisterCameraBindingCalls();

#pragma once

// The internal calls of the script class RadirEngine.Camera. Added to the runtime's list by
// RegisterCameras.
void RegisterCameraBindingCalls();

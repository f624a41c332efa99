#pragma once

#include <cstdint>

// The engine's record of one capturing camera: the texture id the engine samples and the native
// texture the host's capture controller made from the latest frame. Main thread only.
struct CameraFrameRecord
{
    int32_t textureID;
    int32_t newFrame; // set to 1 by each frame; the consumer clears it
    uintptr_t nativeTexture;
};

// The engine's camera-frame callback: keeps the handle, marks a new frame and binds the native
// texture to the record's texture id as a 2D texture on the graphics device. The record must
// not be null; callers without one drop the frame.
void ReceiveCameraFrame(uintptr_t nativeTexture, CameraFrameRecord* record);

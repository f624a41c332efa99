#include "Runtime/Platform/iOS/CameraFrameRecord.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"

void ReceiveCameraFrame(uintptr_t nativeTexture, CameraFrameRecord* record)
{
    record->nativeTexture = nativeTexture;
    record->newFrame = 1;
    // The device's native registration is the 2D kind (dimension 2).
    if (GfxDevice* device = GetGfxDeviceNoCheck())
        device->RegisterNativeTexture(record->textureID, reinterpret_cast<void*>(nativeTexture));
}

#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"

class GfxDevice;

// Keeps the device's view and projection matrices for a block and puts them back (and the clip
// planes with them) at its end.
class DeviceViewProjectionScope
{
public:
    DeviceViewProjectionScope();
    ~DeviceViewProjectionScope();
    DeviceViewProjectionScope(const DeviceViewProjectionScope&) = delete;
    DeviceViewProjectionScope& operator=(const DeviceViewProjectionScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

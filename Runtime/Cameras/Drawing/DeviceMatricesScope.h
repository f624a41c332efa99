#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4f.h"

class GfxDevice;

// Keeps the device's world, view and projection matrices for a block and puts them back (and
// the clip planes with them) at its end.
class DeviceMatricesScope
{
public:
    DeviceMatricesScope();
    ~DeviceMatricesScope();
    DeviceMatricesScope(const DeviceMatricesScope&) = delete;
    DeviceMatricesScope& operator=(const DeviceMatricesScope&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

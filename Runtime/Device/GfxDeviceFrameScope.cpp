/*
 * Brackets work in a device frame; one that leaves the device invalid ends in the constructor,
 * with m_Began unset, so the destructor skips it.
 */
#include "Runtime/Device/GfxDeviceFrameScope.h"

#include "Runtime/Device/GfxDevice.h"

GfxDeviceFrameScope::GfxDeviceFrameScope(GfxDevice& device)
    : m_Device(device)
{
    if (device.IsInsideFrame())
        return;
    device.BeginFrame();
    if (device.IsValidState())
    {
        m_Began = true;
        return;
    }
    device.EndFrame();
    m_Valid = false;
}

GfxDeviceFrameScope::~GfxDeviceFrameScope()
{
    if (m_Began)
        m_Device.EndFrame();
}

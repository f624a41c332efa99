/*
 * Saves and restores view and projection by value, updating the clip planes after both are back; a
 * world matrix set inside the block stays on the device.
 */
#include "Runtime/Cameras/Drawing/DeviceViewProjectionScope.h"

#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"

DeviceViewProjectionScope::DeviceViewProjectionScope()
    : m_Device(*GetGfxDevice())
    , m_View(m_Device.GetViewMatrix())
    , m_Projection(m_Device.GetProjectionMatrix())
{
}

DeviceViewProjectionScope::~DeviceViewProjectionScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    UpdateCameraClipPlanes(m_Device);
}

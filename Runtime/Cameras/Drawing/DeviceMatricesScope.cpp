/*
 * Copies the three matrices by value on construction; the destructor writes them back and updates
 * the clip planes last, once the device holds the restored matrices again.
 */
#include "Runtime/Cameras/Drawing/DeviceMatricesScope.h"

#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"

DeviceMatricesScope::DeviceMatricesScope()
    : m_Device(*GetGfxDevice())
    , m_World(m_Device.GetWorldMatrix())
    , m_View(m_Device.GetViewMatrix())
    , m_Projection(m_Device.GetProjectionMatrix())
{
}

DeviceMatricesScope::~DeviceMatricesScope()
{
    m_Device.SetProjectionMatrix(m_Projection);
    m_Device.SetViewMatrix(m_View);
    m_Device.SetWorldMatrix(m_World);
    UpdateCameraClipPlanes(m_Device);
}

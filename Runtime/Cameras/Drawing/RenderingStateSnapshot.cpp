/*
 * Records device and camera state at construction and writes it back in Restore, which can run
 * more than once because it changes nothing in the snapshot. Restore works from the broad to the
 * specific: current camera and its setup, then the render target, then the individual device
 * values, then the global depth textures. Later steps overwrite what the camera setup left, so the
 * saved values win.
 */
#include "Runtime/Cameras/Drawing/RenderingStateSnapshot.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Drawing/GraphicsHelper.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderTexture.h"

namespace
{
void SaveGlobalTexture(const char* name, int32_t& propertyID, bool& present, TexEnvData& data)
{
    FastPropertyName::Init(propertyID, name);
    // A negative offset means the texture is not published; that absence is recorded too, so that
    // Restore can undo a later publication.
    const int offset = GetDefaultPassContext().properties.FindTexture(propertyID);
    present = offset >= 0;
    if (present)
        data = GetDefaultPassContext().properties.GetTexEnvData(offset);
}
} // namespace

RenderingStateSnapshot::RenderingStateSnapshot()
{
    GfxDevice& device = *GetGfxDevice();
    m_Viewport = device.GetViewport();
    const RenderTexture* active = RenderTexture::GetActive(0);
    // Id 0 stands for no render texture, and Restore then activates null.
    m_ActiveRenderTexture = active != nullptr ? active->GetInstanceID() : 0;
    m_SRGBWrite = device.GetSRGBWrite();
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        const Camera* current = manager->GetCurrentCamera();
        m_CurrentCamera = current != nullptr ? current->GetInstanceID() : 0;
    }
    m_World = device.GetWorldMatrix();
    m_View = device.GetViewMatrix();
    m_Projection = device.GetProjectionMatrix();
    SaveGlobalTexture("_CameraDepthTexture", m_DepthTexture.propertyID, m_DepthTexture.present, m_DepthTexture.data);
    SaveGlobalTexture("_CameraDepthNormalsTexture", m_DepthNormalsTexture.propertyID, m_DepthNormalsTexture.present,
        m_DepthNormalsTexture.data);
}

void RenderingStateSnapshot::Restore() const
{
    // The id is resolved again here, so a camera that no longer exists gives null: the manager
    // then has no current camera and the camera setup below is skipped.
    Camera* camera = m_CurrentCamera != 0 ? Object::DynamicCast<Camera>(Object::IDToPointer(m_CurrentCamera)) : nullptr;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(camera);
    ShaderPassContext& context = GetDefaultPassContext();
    if (camera != nullptr)
        Camera::SetupRenderFromCurrent(*camera, context, 0);
    RenderTexture* active = m_ActiveRenderTexture != 0
        ? Object::DynamicCast<RenderTexture>(Object::IDToPointer(m_ActiveRenderTexture))
        : nullptr;
    RenderTexture::SetActive(active, 0, -1);
    GfxDevice& device = *GetGfxDevice();
    device.SetSRGBWrite(m_SRGBWrite);
    // Set after the target is activated, so that the saved rectangle is the one left in force,
    // whatever the target switch did to the viewport.
    device.SetViewport(m_Viewport);
    device.SetProjectionMatrix(m_Projection);
    device.SetViewMatrix(m_View);
    device.SetWorldMatrix(m_World);
    // Computed from the device's projection and view, so it has to follow the matrix calls above.
    UpdateCameraClipPlanes(device);
    // A depth texture published only by the render in between went back to the pool with it.
    for (const SavedTexture* saved : {&m_DepthTexture, &m_DepthNormalsTexture})
    {
        if (saved->present)
            context.properties.SetTexEnvData(saved->propertyID, saved->data);
        else if (context.properties.FindTexture(saved->propertyID) >= 0)
            context.properties.SetTextureID(saved->propertyID, 0, kTexDimNone);
    }
}

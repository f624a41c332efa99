// A camera rendered once per eye through the VR module: one combined cull for both eyes when the
// device can give one, else a cull per eye, then a render per eye with that eye's matrices.
#include "Runtime/Cameras/Camera/Camera.h"

#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Modules/IVRModule.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderTexture.h"

namespace
{
void SetExplicitMatrices(Camera& camera, const Matrix4x4f& view, const Matrix4x4f& projection)
{
    camera.SetWorldToCameraMatrix(view);
    camera.SetProjectionMatrix(projection);
}
} // namespace

void Camera::ApplyEyeMatrices(const IVRModule& vr, int eye, CameraRenderParams& params)
{
    Matrix4x4f view;
    Matrix4x4f projection;
    vr.GetEyeMatrices(eye, view, projection);
    SetExplicitMatrices(*this, view, projection);
    BuildRenderParams(params);
}

void Camera::RenderStereo(Camera& camera, uint32_t flags)
{
    IVRModule* vr = GetVRModule();
    if (vr == nullptr)
        return;
    camera.m_IsRenderingStereo = true;
    CameraMatrixState saved;
    camera.SaveMatrices(saved);
    const Rectf viewport = camera.GetNormalizedViewportRect();
    vr->BeginStereoRendering();

    // Mirror mode renders the left eye alone; otherwise bit 0 of the target eye asks for the left
    // eye and bit 1 for the right one.
    int firstEye = 0;
    int lastEye = 0;
    if (!camera.m_StereoMirrorMode)
    {
        firstEye = (camera.m_TargetEye & 1) != 0 ? 0 : 1;
        lastEye = (camera.m_TargetEye & 2) != 0 ? 1 : 0;
    }
    const bool combinedCull = camera.m_StereoMirrorMode
        || (vr->IsStereoEnabled() && saved.implicitWorldToCamera && saved.implicitProjection
            && camera.m_TargetEye == 3);
    CullingOutput outputs[2];
    Matrix4x4f view;
    Matrix4x4f projection;
    if (combinedCull)
    {
        vr->GetCullingMatrices(view, projection);
        SetExplicitMatrices(camera, view, projection);
        Cull(camera, outputs[0]);
    }
    else
    {
        for (int eye = firstEye; eye <= lastEye; ++eye)
        {
            vr->GetEyeMatrices(eye, view, projection);
            SetExplicitMatrices(camera, view, projection);
            Cull(camera, outputs[eye]);
        }
    }

    for (int eye = firstEye; eye <= lastEye; ++eye)
    {
        vr->SetStereoEye(eye);
        CameraRenderParams params;
        camera.ApplyEyeMatrices(*vr, eye, params);
        const uint32_t eyeFlags = eye != lastEye ? (flags | kRenderFlagKeepIntermediateRenderers) : flags;
        Render(camera, outputs[combinedCull ? 0 : eye], GetDefaultPassContext(), &params, eyeFlags);
        vr->FinishStereoEye(eye);
        camera.UpdateImplicitAspect();
    }

    vr->SetStereoEye(0);
    // The device ends stereo with the back buffer bound; the camera's own target comes back after.
    RenderTexture::SetBackBufferActive();
    vr->EndStereoRendering();
    RenderTexture::SetActive(camera.GetTargetTexture());
    camera.ActivateTarget();
    camera.GetShadowMapCache().Clear();
    camera.UpdateImplicitAspect();
    camera.RestoreMatrices(saved);
    camera.SetNormalizedViewportRect(viewport);
    camera.m_IsRenderingStereo = false;
    for (CullingOutput& output : outputs)
        output.FinishRender();
}

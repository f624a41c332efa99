// A camera rendered into the six faces of a cubemap or a cube render texture: one square
// 90-degree view per face through a temporary target, copied into the face afterwards.
#include "Runtime/Cameras/Camera/Camera.h"

#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Drawing/RenderingStateSnapshot.h"
#include "Runtime/Cameras/ImageEffects/GraphicsBlit.h"
#include "Runtime/Cameras/Probes/ReflectionProbeCapture.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceFrameScope.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

namespace
{
// What the target is and the colour format its faces are rendered in; false (logged) for a
// texture that cannot be rendered into.
bool ClassifyCubeTarget(
    const Camera& camera, Texture* texture, Cubemap*& cubemap, RenderTexture*& cubeTexture, int& format)
{
    // At most one of the two outputs is non-null. After a true result exactly one is, and
    // RenderToCubemap relies on that when it picks the copy routine.
    cubemap = Object::DynamicCast<Cubemap>(texture);
    cubeTexture = cubemap == nullptr ? Object::DynamicCast<RenderTexture>(texture) : nullptr;
    if (cubemap != nullptr)
    {
        if (!cubemap->m_IsReadable)
        {
            RADIR_LOG_ERROR("Unable to render to cubemap, make sure it's marked as'Readable'");
            return false;
        }
        const bool noData = cubemap->GetTextureData() == nullptr;
        const TextureFormat stored = cubemap->GetTextureFormat();
        // A cubemap with no data and a stored format of -1 is let through whatever its texture
        // format says. Any other must be ARGB32 or RGB24.
        if (!(noData && cubemap->GetStoredFormat() == -1) && stored != kTexFormatARGB32 && stored != kTexFormatRGB24)
        {
            WriteLogEntry("Unsupported cubemap format - needs to be ARGB32 or RGB24", 0, __FILE_NAME__, __LINE__,
                kLogModeError, camera.GetInstanceID());
            return false;
        }
        // The faces are drawn in the device's default format, not the cubemap's own, since their
        // pixels are read back into the cubemap afterwards.
        format = GetGfxDevice()->GetDefaultRenderTextureFormat();
        return true;
    }
    if (cubeTexture != nullptr)
    {
        if (cubeTexture->GetDimension() != RenderTexture::kDimensionCube)
        {
            RADIR_LOG_ERROR("Render texture must be a cubemap");
            return false;
        }
        format = cubeTexture->GetColorFormat();
        return true;
    }
    RADIR_LOG_ERROR("A valid Cubemap texture or render texture must be provided");
    return false;
}

// The camera settings the faces override, put back when the render ends.
struct CubeRenderCameraState
{
    // Has no destructor that restores anything: RenderToCubemap puts the values back by hand. A
    // return added between the overrides and that block would leave the camera changed.
    explicit CubeRenderCameraState(Camera& camera)
        : path(camera.GetStoredRenderingPath())
        , fov(camera.GetFov())
        , aspect(camera.GetAspect())
        , implicitFov(camera.IsImplicitFov())
        , implicitAspect(camera.IsImplicitAspect())
        , target(camera.GetTargetTexture())
    {
    }
    int32_t path;
    float fov;
    float aspect;
    bool implicitFov;
    bool implicitAspect;
    RenderTexture* target;
};

void CopyFaceIntoCubemap(RenderTexture& temporary, Cubemap& cubemap, int face, int size)
{
    // ReadPixels is given no source texture, so the temporary has to be the active target first.
    RenderTexture::SetActive(&temporary);
    const bool flip = GetGfxDevice()->GetInvertProjectionMatrix();
    cubemap.ReadPixels(face, 0, 0, size, size, 0, 0, flip, false);
}

void CopyFaceIntoCubeTexture(RenderTexture& temporary, RenderTexture& cube, int face)
{
    // Does nothing when there is no copy material, leaving that face as it was.
    if (Radir::Material* copy = GetBlitCopyMaterial())
        BlitWithMaterial(&temporary, &cube, *copy, -1, true, face);
}
} // namespace

// Bit n of faceMask selects face n, so 0x5 draws faces 0 and 2 and leaves the others alone. The
// false returns all come before the camera is altered. The afterCull callback, when given, sees
// each face's culling result before it is drawn.
bool Camera::RenderToCubemap(Camera& camera, Texture* texture, uint32_t faceMask, CustomRenderFunction custom,
    void* customData, void (*afterCull)(CullingOutput& output))
{
    Cubemap* cubemap = nullptr;
    RenderTexture* cubeTexture = nullptr;
    int format = 0;
    if (!ClassifyCubeTarget(camera, texture, cubemap, cubeTexture, format))
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.supportsRenderTextures || !caps.supportsRenderToCubemap)
        return false;

    GfxDevice& device = *GetGfxDevice();
    // Lives until the function returns, so all device work below, including the restore and
    // upload, happens inside it.
    const GfxDeviceFrameScope frame(device);
    if (!frame.IsValid())
        return false;
    // Renderers changed since the frame's update must be in the scene before the faces cull.
    if (void (*updateRenderers)() = GetPlayerLoopServices().updatePendingRenderers)
        updateRenderers();
    const int size = texture->GetDataWidth();
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    // Matches the samples of a cube render texture; a plain cubemap is drawn with one.
    const int antiAliasing = cubeTexture != nullptr ? cubeTexture->GetAntiAliasing() : 1;
    RenderTexture* temporary
        = pool != nullptr ? pool->GetTempBuffer(size, size, 2, format, 0, 0, antiAliasing) : nullptr;
    if (temporary == nullptr)
    {
        RADIR_LOG_ERROR("Error while rendering to cubemap - failed to get temporary render texture");
        return false;
    }

    // Taken before the current camera and the active target change, so restoring it brings back
    // the state the caller had.
    const RenderingStateSnapshot snapshot;
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(&camera);
    const CubeRenderCameraState saved(camera);
    // Six square views of 90 degrees meet exactly at their edges and cover every direction once.
    camera.SetFov(90.0f);
    camera.SetAspect(1.0f);
    camera.SetTargetTexture(temporary);
    // Paths 2 and 3 are lowered to 1 for the faces. The test uses the resolved path while the
    // saved value is the stored one, so a camera set to -1 gets -1 back, not 1.
    if (camera.GetRenderingPath() > 1)
        camera.SetRenderingPath(1);

    // Stays on for all faces and is switched off after the loop, so the loop must not return
    // early.
    device.SetInvertCulling(true);
    // Read once, before the view matrix is overridden, so that the faces share one centre.
    const Vector3f position = camera.GetPosition();
    for (int face = 0; face < 6; ++face)
    {
        if ((faceMask & (1u << face)) == 0)
            continue;
        // Set again for each face, because rendering or copying the previous one may have left
        // another target active.
        RenderTexture::SetActive(temporary);
        // Has to precede culling, which must see this face's view and not the previous one's.
        camera.SetWorldToCameraMatrix(GetCubeFaceWorldToCamera(face, position));
        CullingOutput output;
        CullWithReplacement(camera, nullptr, "", output);
        if (afterCull != nullptr)
            afterCull(output);
        output.customRender = custom;
        output.customRenderData = customData;
        Render(camera, output, GetDefaultPassContext(), nullptr, kRenderFlagStandalone | kRenderFlagSetTarget);
        // The single temporary is reused, so a face must be copied out before the next one is
        // drawn.
        if (cubemap != nullptr)
            CopyFaceIntoCubemap(*temporary, *cubemap, face, size);
        else
            CopyFaceIntoCubeTexture(*temporary, *cubeTexture, face);
        output.FinishRender();
    }

    camera.SetRenderingPath(saved.path);
    // The fields are written directly together with their implicit flags, so the saved pairs
    // return exactly as they were. The matrices are marked dirty below because no setter ran for
    // these values.
    camera.m_FieldOfView = saved.fov;
    camera.m_ImplicitFieldOfView = saved.implicitFov;
    camera.m_Aspect = saved.aspect;
    camera.m_ImplicitAspect = saved.implicitAspect;
    camera.SetTargetTexture(saved.target);
    camera.ResetWorldToCameraMatrix();
    camera.MarkMatricesDirty();
    if (saved.implicitAspect)
        camera.UpdateImplicitAspect();
    snapshot.Restore();
    device.SetInvertCulling(false);
    // Released only after the camera has its old target back and no longer points at the
    // temporary. A non-null temporary implies a non-null pool.
    pool->ReleaseTempBuffer(temporary);
    // Only the plain cubemap needs this step: its faces were read back as pixels, while a cube
    // render texture was drawn into directly.
    if (cubemap != nullptr)
    {
        cubemap->SetStoredColorSpace(1);
        cubemap->UploadTexture(true);
    }
    return true;
}

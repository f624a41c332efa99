/*
 * Turns a game object's transform plus lens and viewport settings into view, projection and clip
 * matrices, and tracks which surfaces the camera draws into. Setters store an input and raise
 * dirty flags; the const matrix getters rebuild their cached result on the next read. Each of
 * view, projection and aspect is either implicit, derived from the settings, or explicit, given by
 * a caller and kept until it is reset. The target feeds back into this: its pixel size gives the
 * implicit aspect, which feeds the projection. Changes to depth, target or loaded data also remove
 * the camera from the render manager and add it again.
 */
#include "Runtime/Cameras/Camera/Camera.h"

#include "Runtime/Cameras/Camera/CameraRenderLoop.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingJobs.h"
#include "Runtime/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Cameras/Shadows/ShadowMapCache.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"
#include "Runtime/ShaderSystem/ShaderKeywordRegistry.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/ScreenManager.h"

#include <algorithm>
#include <cmath>

RADIR_IMPLEMENT_OBJECT_CLASS(Camera)
RADIR_IMPLEMENT_RUN_TRANSFER(Camera)

namespace
{
// The three keyword ids stay -1 until InitializeClass has run, so the getters below are meaningful
// only after class registration.
int32_t gHDRKeyword = -1;
int32_t gGammaKeyword = -1;
int32_t gSoftParticlesKeyword = -1;
constexpr uint16_t kMainCameraTag = 5;

void CameraTransformChanged(Object* receiver, int /*messageID*/, MessageArgument& /*argument*/)
{
    // The cast is unchecked; it holds because InitializeClass registers this callback for the
    // Camera class id.
    static_cast<Camera*>(receiver)->OnTransformChanged();
}
} // namespace

// Members are initialised in declaration order, so the createContext hook receives this camera
// before its shadow map cache, retained cull, image filters and command buffers exist. A hook may
// keep the reference but must not use those members yet. With no hook installed the context stays
// null, and GetRenderLoopContext, which dereferences it, must not be called.
Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_RenderLoopContext(
          GetRenderLoopHooks().createContext != nullptr ? GetRenderLoopHooks().createContext(*this) : nullptr)
    , m_ShadowMapCache(new ShadowMapCache())
    , m_RetainedSceneCull(new RetainedSceneCull())
{
}

Camera::~Camera()
{
    delete m_RetainedSceneCull;
    delete m_ShadowMapCache;
    if (m_RenderLoopContext != nullptr && GetRenderLoopHooks().deleteContext != nullptr)
        GetRenderLoopHooks().deleteContext(m_RenderLoopContext);
}

Camera* Camera::GetMain()
{
    const Radir::ActiveGameObjectLists* lists = Radir::GetActiveGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    for (const ListNode<Radir::GameObject>* node = lists->tagged.First(); node != lists->tagged.End();
         node = node->GetNext())
    {
        Radir::GameObject& gameObject = *node->GetOwner();
        if (gameObject.GetTag() != kMainCameraTag)
            continue;
        // A tagged object without a camera, or with a disabled one, does not end the search; the
        // walk goes on to the next tagged object.
        auto* camera = static_cast<Camera*>(gameObject.GetComponentByClass(kClassID));
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

void Camera::InitializeClass()
{
    // Data stored under the older field name is read into "orthographic", which must stay
    // identical to the name used in Transfer.
    TypeTreeReadTransfer::RegisterFieldRename("Camera", "is ortho graphic", "orthographic");
    RegisterMessageCallback(kClassID, kTransformChanged, &CameraTransformChanged, kMessageParameterInt);
    gSoftParticlesKeyword = ShaderKeywordRegistry::GetOrCreate("SOFTPARTICLES_ON");
    gHDRKeyword = ShaderKeywordRegistry::GetOrCreate("RADIR_HDR_ON");
    gGammaKeyword = ShaderKeywordRegistry::GetOrCreate("RADIR_COLORSPACE_GAMMA");
}

int32_t Camera::GetHDRKeyword()
{
    return gHDRKeyword;
}

int32_t Camera::GetGammaKeyword()
{
    return gGammaKeyword;
}

int32_t Camera::GetSoftParticlesKeyword()
{
    return gSoftParticlesKeyword;
}

// The field initialisers leave the clip planes, field of view and orthographic size at 0, so a new
// camera gets usable values only from here or from loaded data. Explicit matrices and an explicit
// aspect are not touched.
void Camera::Reset()
{
    Super::Reset();
    m_ClearFlags = kClearSkybox;
    m_BackgroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_RenderingPath = -1;
    m_TargetDisplay = 0;
    m_TargetEye = 3;
    m_HDR = false;
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
}

// Brings stored values into a range from which a projection can be built. The setters do not call
// this, so they accept values that it would correct.
void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, -1, 3);
    // A perspective near plane must lie in front of the eye, while an orthographic one may be at
    // zero or behind it.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    // Runs after the near plane is corrected, because it depends on it: near 5 with far 2 gives
    // far 5.01. Equal planes would make the depth range zero and the projection divide by it.
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
}

void Camera::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    // A camera that is already registered is taken out and put back, so that the manager sees it
    // with the values just loaded.
    if ((static_cast<int>(mode) & 1) == 0 && IsAddedToManager())
    {
        if (RenderManager* manager = GetRenderManagerPtr())
        {
            manager->RemoveCamera(this);
            manager->AddCamera(this);
        }
    }
    // Loading writes the fields directly and bypasses the setters, so the flags they would have
    // raised are raised here.
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = true;
    if (m_ImplicitAspect)
        RecomputeAspect();
}

void Camera::AddToManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->AddCamera(this);
    // The target or screen size may have changed while the camera was not registered; an explicit
    // aspect is left alone.
    if (m_ImplicitAspect)
        RecomputeAspect();
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    // Only the main display exists on this platform.
    if (m_TargetDisplay >= 1)
        SetEnabled(false);
}

void Camera::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->RemoveCamera(this);
}

void Camera::CleanupBeforeDestroy()
{
    m_CommandBuffers.ReleaseAll();
    if (LODGroupManager* lod = GetLODGroupManagerPtr())
        lod->RemoveCamera(*this);
    if (RenderTexture* target = GetTargetTexture())
        target->Release();
    CleanupAfterRender(nullptr);
    Super::CleanupBeforeDestroy();
}

void Camera::ApplyRenderManagerChange()
{
    // Without this check, changing a setting on an unregistered camera would register it.
    if (!IsAddedToManager())
        return;
    if (RenderManager* manager = GetRenderManagerPtr())
    {
        manager->RemoveCamera(this);
        manager->AddCamera(this);
    }
}

// ---- Settings --------------------------------------------------------------------------------

void Camera::SetFov(float fov)
{
    // The value is stored unclamped, and the field of view counts as explicit from here on.
    m_FieldOfView = fov;
    m_ImplicitFieldOfView = false;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::SetNear(float value)
{
    m_NearClip = value;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::SetOrthographicSize(float value)
{
    m_OrthographicSize = value;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::SetOrthographic(bool value)
{
    m_Orthographic = value;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

// Fixes the aspect: later viewport or target changes no longer alter it until ResetAspect or
// RecomputeAspect makes it implicit again.
void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_ImplicitAspect = false;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

void Camera::ResetAspect()
{
    RecomputeAspect();
}

void Camera::UpdateImplicitAspect()
{
    if (m_ImplicitAspect)
        RecomputeAspect();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    Radir::GameObject* gameObject = GetGameObjectPtr();
    // Only an active, enabled camera needs to be placed again by the manager; otherwise the stored
    // depth is enough.
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy() && GetEnabled())
        ApplyRenderManagerChange();
}

void Camera::SetLayerCullDistances(const float* distances)
{
    // The caller must pass a valid array of at least kLayerCount (32) floats, as exactly that many
    // are read.
    std::copy(distances, distances + kLayerCount, m_LayerCullDistances);
}

Shader* Camera::GetReplacementShader() const
{
    return m_ReplacementShader;
}

void Camera::SetReplacementShader(Shader* shader, const std::string& tag)
{
    m_ReplacementShader = PPtr<Shader>(shader);
    m_ReplacementTag = tag;
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    // A viewport of another shape changes the implicit aspect: the left half of a 1600 by 800
    // target is 800 by 800, so the aspect goes from 2 to 1.
    UpdateImplicitAspect();
}

// Scales the normalized viewport by the size of the first target found: the target texture, then
// the first colour surface, then the screen. With none of them the size is 0 by 0 and the result
// is an empty rectangle.
Rectf Camera::GetPixelRect() const
{
    float width = 0.0f;
    float height = 0.0f;
    if (RenderTexture* target = GetTargetTexture())
    {
        width = float(target->GetWidth());
        height = float(target->GetHeight());
    }
    else if (m_TargetColorSurfaces[0] != nullptr)
    {
        width = float(m_TargetColorSurfaces[0]->width);
        height = float(m_TargetColorSurfaces[0]->height);
    }
    else if (ScreenManager* screen = GetScreenManagerPtr())
    {
        width = float(screen->GetWidth());
        height = float(screen->GetHeight());
    }
    const Rectf& v = m_NormalizedViewPortRect;
    Rectf rect(v.x * width, v.y * height, v.width * width, v.height * height);
    // Clip to the target: the origin moves up to 0 and the far edges stay inside.
    const float xMax = std::min(rect.x + rect.width, width);
    // The far edges are taken before the origin moves, otherwise the rectangle would slide instead
    // of being cut. On a width of 800, x -0.25 and width 1 give -200 to 600; the origin becomes 0
    // and the width 600.
    const float yMax = std::min(rect.y + rect.height, height);
    rect.x = std::max(rect.x, 0.0f);
    rect.y = std::max(rect.y, 0.0f);
    // A viewport lying wholly outside the target would come out negative here, so it becomes
    // empty.
    rect.width = std::max(xMax - rect.x, 0.0f);
    rect.height = std::max(yMax - rect.y, 0.0f);
    return rect;
}

RectInt Camera::GetPixelRectInt() const
{
    return RectfToRectInt(GetPixelRect());
}

void Camera::RecomputeAspect()
{
    const Rectf rect = GetPixelRect();
    // An empty rectangle would divide by zero, hence the fallback to 1.
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_ImplicitAspect = true;
    m_DirtyProjection = m_DirtyWorldToClip = true;
}

// ---- Matrices --------------------------------------------------------------------------------

Vector3f Camera::GetPosition() const
{
    Radir::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // A camera without a game object or transform counts as standing at the world origin.
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

// Rebuilds the view matrix only while it is implicit. An explicit matrix is returned as set, even
// when the transform has moved and raised the dirty flag.
const Matrix4x4f& Camera::GetWorldToCameraMatrix() const
{
    if (m_ImplicitWorldToCamera && m_DirtyWorldToCamera)
    {
        // View space looks down -z while the camera looks down its transform's +z.
        Matrix4x4f flip;
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f inverseTR;
        Radir::GameObject* gameObject = GetGameObjectPtr();
        Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        // The transform's scale is left out, so scaling the game object does not stretch the view.
        if (transform != nullptr)
            inverseTR = transform->GetWorldToLocalMatrixNoScale();
        else
            inverseTR.SetIdentity();
        // The flip is on the left and so applies after the move into local space: a point 10 units
        // ahead has local z +10 and view z -10.
        MultiplyMatrices4x4(flip, inverseTR, m_WorldToCamera);
        m_DirtyWorldToCamera = false;
    }
    return m_WorldToCamera;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCamera = matrix;
    m_ImplicitWorldToCamera = false;
    // The clip matrix is cached separately and would otherwise still hold the old view.
    m_DirtyWorldToClip = true;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCamera = true;
    m_DirtyWorldToCamera = m_DirtyWorldToClip = true;
}

// For an orthographic camera the half height is the orthographic size and the half width is that
// times m_Aspect, so size 5 with aspect 2 covers -10 to 10 by -5 to 5. The field of view plays no
// part there.
Matrix4x4f Camera::BuildProjectionMatrix(float zNear, float zFar, float fov, float aspect) const
{
    Matrix4x4f m;
    if (m_Orthographic)
        m.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
            m_OrthographicSize, zNear, zFar);
    else
        m.SetPerspective(fov, aspect, zNear, zFar);
    return m;
}

const Matrix4x4f& Camera::GetProjectionMatrix() const
{
    if (m_ImplicitProjection && m_DirtyProjection)
    {
        m_Projection = BuildProjectionMatrix(m_NearClip, m_FarClip, GetFov(), GetAspect());
        m_DirtyProjection = false;
    }
    return m_Projection;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_ImplicitProjection = false;
    m_DirtyWorldToClip = true;
    // Only a projection with an untilted near plane serves other near distances.
    if (matrix.m_Data[2] == 0.0f && matrix.m_Data[6] == 0.0f)
    {
        // These two elements are the x and y terms of clip-space depth, and both are zero when the
        // near plane faces straight ahead. For a tilted one, the earlier non-oblique matrix and
        // its implicit flag are kept, so ProjectionForNearPlane continues from those.
        m_NonObliqueProjection = matrix;
        m_ImplicitNonObliqueProjection = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ImplicitProjection = true;
    m_ImplicitNonObliqueProjection = true;
    m_DirtyProjection = m_DirtyNonObliqueProjection = m_DirtyWorldToClip = true;
}

const Matrix4x4f& Camera::GetWorldToClipMatrix() const
{
    if (m_DirtyWorldToClip)
    {
        // The projection is on the left, so points go through the view first. Both getters refresh
        // their own caches, which is why every change to view or projection must also raise
        // m_DirtyWorldToClip.
        MultiplyMatrices4x4(GetProjectionMatrix(), GetWorldToCameraMatrix(), m_WorldToClip);
        m_DirtyWorldToClip = false;
    }
    return m_WorldToClip;
}

// Inverts the view matrix in use, explicit or not. The result includes the z flip, so it differs
// from the transform's own local-to-world matrix: the camera looks along its -z. A general inverse
// is used because an explicit view may contain scale.
Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    InvertMatrixGeneral(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

// Gives the camera's projection with another near distance, keeping m_FarClip and the side planes.
// It avoids a tilted near plane by working from the settings or from the last untilted explicit
// matrix.
Matrix4x4f Camera::ProjectionForNearPlane(float zNear) const
{
    if (m_ImplicitNonObliqueProjection)
    {
        if (m_DirtyNonObliqueProjection)
        {
            m_NonObliqueProjection = BuildProjectionMatrix(m_NearClip, m_FarClip, GetFov(), GetAspect());
            m_DirtyNonObliqueProjection = false;
        }
        // Built afresh, since the cached matrix holds m_NearClip rather than the requested
        // distance.
        return BuildProjectionMatrix(zNear, m_FarClip, GetFov(), GetAspect());
    }
    const float* m = m_NonObliqueProjection.m_Data;
    // The frustum's cross-section grows in proportion to distance, so scaling by this ratio keeps
    // the side planes at the same slope: near 0.3 and zNear 0.6 double the extents.
    const float scale = zNear / m_NearClip;
    // Element 0 of a frustum matrix is 2 * near / (right - left), so this recovers the width at
    // m_NearClip. The division assumes that the explicit matrix was made with that near distance.
    const float width = 2.0f * m_NearClip / m[0];
    const float height = 2.0f * m_NearClip / m[5];
    // Element 8 is (right + left) / (right - left), so half of u is the right edge as a share of
    // the width. A centred frustum has element 8 at 0 and u at 1, giving edges at minus and plus
    // half the width.
    const float u = m[8] + 1.0f;
    const float v = m[9] + 1.0f;
    Matrix4x4f result;
    result.SetFrustum(scale * width * (u * 0.5f - 1.0f), scale * width * u * 0.5f, scale * height * v * 0.5f,
        scale * height * (v * 0.5f - 1.0f), zNear, m_FarClip);
    return result;
}

namespace
{
// An explicit projection whose upper-left block is diagonal carries its clip distances.
bool ProjectionHasPlainPlanes(const Matrix4x4f& m)
{
    // An off-centre frustum fails as well, because its shift sits in the third column. The callers
    // then fall back to the stored clip settings.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            if (row != column && m.Get(row, column) != 0.0f)
                return false;
    return true;
}
} // namespace

// Returns the near distance the projection really uses, which for an explicit matrix can differ
// from m_NearClip.
float Camera::EffectiveNear() const
{
    if (m_ImplicitProjection || !ProjectionHasPlainPlanes(m_Projection))
        return m_NearClip;
    const float* m = m_Projection.m_Data;
    // Adding the depth row to the w row gives the near plane, and dividing by the normal's length
    // turns its offset into a distance. A perspective matrix for near 1 and far 3 has m[10] -2,
    // m[11] -1 and m[14] -3: the normal is (0, 0, -3) and the result 3 / 3 = 1.
    const Vector3f normal(m[3] + m[2], m[7] + m[6], m[11] + m[10]);
    return -(m[15] + m[14]) / Magnitude(normal);
}

float Camera::EffectiveFar() const
{
    if (m_ImplicitProjection || !ProjectionHasPlainPlanes(m_Projection))
        return m_FarClip;
    const float* m = m_Projection.m_Data;
    // The far plane is the w row minus the depth row. With the same near 1, far 3 matrix, the
    // normal is (0, 0, 1) and the result 3 / 1 = 3.
    const Vector3f normal(m[3] - m[2], m[7] - m[6], m[11] - m[10]);
    return (m[15] - m[14]) / Magnitude(normal);
}

// Copies the matrices without refreshing them, so an implicit one may be out of date in the saved
// state. That does no harm, as RestoreMatrices marks everything dirty and implicit matrices are
// then rebuilt.
void Camera::SaveMatrices(CameraMatrixState& state) const
{
    state.worldToCamera = m_WorldToCamera;
    state.projection = m_Projection;
    state.nonObliqueProjection = m_NonObliqueProjection;
    state.implicitWorldToCamera = m_ImplicitWorldToCamera;
    state.implicitProjection = m_ImplicitProjection;
    state.implicitNonObliqueProjection = m_ImplicitNonObliqueProjection;
}

void Camera::RestoreMatrices(const CameraMatrixState& state)
{
    m_WorldToCamera = state.worldToCamera;
    m_Projection = state.projection;
    m_NonObliqueProjection = state.nonObliqueProjection;
    m_ImplicitWorldToCamera = state.implicitWorldToCamera;
    m_ImplicitProjection = state.implicitProjection;
    m_ImplicitNonObliqueProjection = state.implicitNonObliqueProjection;
    // The clip matrix is not part of the saved state, so it has to be recomputed. Restored
    // explicit matrices survive the flags, because their getters rebuild only implicit ones.
    MarkMatricesDirty();
}

void Camera::MarkMatricesDirty()
{
    m_DirtyWorldToCamera = m_DirtyProjection = m_DirtyWorldToClip = m_DirtyNonObliqueProjection = true;
}

void Camera::OnTransformChanged()
{
    // The projection does not depend on the transform, so its cache stays valid.
    m_DirtyWorldToCamera = m_DirtyWorldToClip = true;
}

// ---- Target ----------------------------------------------------------------------------------

RenderTexture* Camera::GetTargetTexture() const
{
    return m_TargetTexture;
}

// Null selects the back buffer. Without a graphics device its surfaces are null, and GetPixelRect
// then takes its size from the screen.
void Camera::SetTargetTexture(RenderTexture* texture)
{
    if (texture != nullptr)
    {
        RenderSurfaceBase* color = texture->GetColorSurface();
        RenderTexture* textures[1] = {texture};
        AssignTargetBuffers(1, &color, texture->GetDepthSurface(), textures, texture);
        return;
    }
    GfxDevice* device = HasGfxDevice() ? GetGfxDevice() : nullptr;
    RenderSurfaceBase* color = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    RenderSurfaceBase* depth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
    RenderTexture* textures[1] = {nullptr};
    AssignTargetBuffers(1, &color, depth, textures, nullptr);
}

// Sets all target fields together, then updates what depends on them. The arrays must hold at
// least as many entries as the clamped count, so a count of 0 still reads one entry.
void Camera::AssignTargetBuffers(int count, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
    RenderTexture* const* textures, RenderTexture* targetTexture)
{
    count = std::clamp(count, 1, kMaxColorSurfaces);
    RenderTexture* current = GetTargetTexture();
    // Passing the current target texture again returns at once, without comparing surfaces.
    if (targetTexture != nullptr && targetTexture == current)
        return;
    // With no target texture on either side, the surfaces themselves decide whether anything
    // changes.
    if (targetTexture == nullptr && current == nullptr && count == m_TargetColorSurfaceCount
        && depthSurface == m_TargetDepthSurface
        && std::equal(colorSurfaces, colorSurfaces + count, m_TargetColorSurfaces))
        return;

    // Both of these describe the state before the change, so they are read before the fields are
    // overwritten and the camera is registered again.
    const bool wasBackBuffer = current == nullptr && m_TargetBuffersOriginatingTextures[0] == nullptr;
    RenderManager* manager = GetRenderManagerPtr();
    const bool wasCurrent = manager != nullptr && manager->GetCurrentCamera() == this;

    m_TargetTexture = PPtr<RenderTexture>(targetTexture);
    for (int i = 0; i < kMaxColorSurfaces; ++i)
    {
        // Unused slots are cleared so that no pointer from a larger earlier set remains.
        m_TargetColorSurfaces[i] = i < count ? colorSurfaces[i] : nullptr;
        m_TargetBuffersOriginatingTextures[i] = i < count ? textures[i] : nullptr;
    }
    m_TargetColorSurfaceCount = count;
    m_TargetDepthSurface = depthSurface;
    // Must follow the assignments above, since the aspect is measured on the new target.
    UpdateImplicitAspect();

    ApplyRenderManagerChange();
    // A camera that was current and moves from one texture-backed target to another texture is
    // made current again.
    if (manager != nullptr && wasCurrent && !wasBackBuffer && targetTexture != nullptr)
        manager->SetCurrentCamera(this);
}

// Called when a surface or texture goes away, so that the camera does not keep pointers to it.
// Releases that do not concern its target are ignored.
void Camera::OnTargetReleased(RenderSurfaceBase* surface, RenderTexture* texture)
{
    RenderTexture* target = GetTargetTexture();
    // The owner of a surface being destroyed may already be unknown: a surface of the target
    // texture names it.
    if (texture == nullptr && target != nullptr && surface != nullptr
        && (surface == target->GetColorSurface() || surface == target->GetDepthSurface()))
        texture = target;
    if (texture != nullptr && texture == target && texture->IsPersistent())
    {
        // An asset's surfaces come back when it is created again: forget them quietly.
        m_TargetColorSurfaces[0] = nullptr;
        // m_TargetTexture itself is kept, so the camera still counts as rendering to that texture
        // and takes its pixel size from it.
        m_TargetDepthSurface = nullptr;
        m_TargetColorSurfaceCount = 1;
        return;
    }
    const bool targetsTexture = texture != nullptr && texture == target;
    const bool targetsSurface
        = surface != nullptr && (surface == m_TargetColorSurfaces[0] || surface == m_TargetDepthSurface);
    if (!targetsTexture && !targetsSurface)
        return;
    // Any other release of the target moves the camera to the back buffer before the error is
    // logged.
    SetTargetTexture(nullptr);
    RADIR_LOG_ERROR_OBJECT("Releasing render texture that is set as Camera.targetTexture!", GetInstanceID());
}

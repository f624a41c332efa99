// The camera's coordinate conversions and the decisions that depend on the device and settings.
#include "Runtime/Cameras/Camera/Camera.h"

#include "Runtime/Cameras/Camera/CameraProjectionMath.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/RenderSurfaceBase.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <cmath>

// The resulting z is the distance in front of the camera in world units, not a depth-buffer value.
// With an 800 pixel wide viewport at x = 0, clip x = 1 and w = 2 give 0.5, which lands at pixel
// 600. A point behind the camera still returns true, with a negative z.
bool ProjectWorldToScreen(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
    const RectInt& viewport, Vector3f& out)
{
    const Vector4f clip = worldToClip.MultiplyVector4(Vector4f(point, 1.0f));
    // Avoids dividing by almost zero, as for a point level with a perspective camera. The output
    // is still set to zero, because WorldToViewportPoint ignores the return value.
    if (std::fabs(clip.w) <= 1e-7f)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    // The camera looks along its negative Z axis, so this axis points backwards and the distance
    // below needs the minus sign.
    const Vector3f back = cameraToWorld.GetAxisZ();
    const Vector3f position = cameraToWorld.GetPosition();
    out.x = float(viewport.x) + (clip.x / clip.w + 1.0f) * float(viewport.width) * 0.5f;
    out.y = float(viewport.y) + (clip.y / clip.w + 1.0f) * float(viewport.height) * 0.5f;
    out.z = -Dot(point - position, back);
    return true;
}

// The inverse of ProjectWorldToScreen, with screen.z as the wanted distance from the camera. It
// first finds some point behind the pixel at a fixed depth, then moves that point along the
// pixel's line to the wanted distance.
bool UnprojectScreenToWorld(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
    const RectInt& viewport, Vector3f& out)
{
    const float nx = (screen.x - float(viewport.x)) * 2.0f / float(viewport.width) - 1.0f;
    const float ny = (screen.y - float(viewport.y)) * 2.0f / float(viewport.height) - 1.0f;
    const Vector4f world = clipToWorld.MultiplyVector4(Vector4f(nx, ny, 0.95f, 1.0f));
    // Set before the early returns, so a failed call leaves a defined zero point.
    out = Vector3f(0.0f, 0.0f, 0.0f);
    if (std::fabs(world.w) <= 1e-7f)
        return false;
    const Vector3f point(world.x / world.w, world.y / world.w, world.z / world.w);
    const Vector3f position = cameraToWorld.GetPosition();
    const Vector3f back = cameraToWorld.GetAxisZ();
    const float distance = -Dot(point - position, back);
    // The perspective branch divides by this distance.
    if (std::fabs(distance) < 1e-6f)
        return false;
    // A last row of (0, 0, 0, 1) keeps w at 1, which means parallel lines of sight. The point then
    // slides along the view axis: from distance 10 to 3 it moves back by 7. In perspective the
    // offset from the camera is scaled by 3 / 10 instead.
    const bool orthographic = clipToWorld.Get(3, 0) == 0.0f && clipToWorld.Get(3, 1) == 0.0f
        && clipToWorld.Get(3, 2) == 0.0f && clipToWorld.Get(3, 3) == 1.0f;
    if (orthographic)
        out = point + back * (distance - screen.z);
    else
        out = position + (point - position) * (screen.z / distance);
    return true;
}

bool Camera::WorldToScreenPoint(const Vector3f& world, Vector3f& screen) const
{
    return ProjectWorldToScreen(world, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), GetPixelRectInt(), screen);
}

bool Camera::ScreenToWorldPoint(const Vector3f& screen, Vector3f& world) const
{
    Matrix4x4f clipToWorld;
    // The inverse is computed anew on each call, so converting many points this way repeats that
    // work.
    InvertMatrixGeneral(GetWorldToClipMatrix(), clipToWorld);
    return UnprojectScreenToWorld(screen, GetCameraToWorldMatrix(), clipToWorld, GetPixelRectInt(), world);
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& world) const
{
    Vector3f screen;
    // The result is not checked. A point that cannot be projected continues as screen (0, 0, 0)
    // and is converted like any other.
    WorldToScreenPoint(world, screen);
    return ScreenToViewportPoint(screen);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& screen) const
{
    const Rectf rect = GetPixelRect();
    return Vector3f((screen.x - rect.x) / rect.width, (screen.y - rect.y) / rect.height, screen.z);
}

// Undoes ScreenToViewportPoint; both leave z alone, so it remains a distance.
Vector3f Camera::ViewportToScreenPoint(const Vector3f& viewport) const
{
    const Rectf rect = GetPixelRect();
    return Vector3f(viewport.x * rect.width + rect.x, viewport.y * rect.height + rect.y, viewport.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& viewport) const
{
    Vector3f world;
    // A failed conversion comes back as the world origin, with no sign of the failure.
    ScreenToWorldPoint(ViewportToScreenPoint(viewport), world);
    return world;
}

// The input z is returned as it came and only feeds the depth used for unprojecting. With near 1
// and far 100, z = 1 maps to -1 and z = 100 to 0.98.
Vector3f Camera::ViewportToCameraPoint(const Vector3f& viewport) const
{
    Matrix4x4f inverse;
    InvertMatrixGeneral(GetProjectionMatrix(), inverse);
    const Vector4f ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f,
        (viewport.z - m_NearClip) / m_FarClip * 2.0f - 1.0f, 1.0f);
    const Vector4f p = inverse.MultiplyVector4(ndc);
    if (std::fabs(p.w) > 1e-7f)
        return Vector3f(p.x / p.w, p.y / p.w, viewport.z);
    return Vector3f(0.0f, 0.0f, viewport.z);
}

Ray Camera::ScreenPointToRay(float x, float y) const
{
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Matrix4x4f clipToWorld;
    InvertMatrixGeneral(GetWorldToClipMatrix(), clipToWorld);
    const RectInt viewport = GetPixelRectInt();
    // Used when the matrices cannot be inverted usefully: it starts at the camera and points along
    // world +Z, not along the view.
    const Ray fallback(GetPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    Vector3f first;
    if (!UnprojectScreenToWorld(Vector3f(x, y, m_NearClip), cameraToWorld, clipToWorld, viewport, first))
        return fallback;
    // Parallel rays share the view direction, so only the start point depends on the pixel.
    if (m_Orthographic)
        return Ray(first, NormalizeSafe(-cameraToWorld.GetAxisZ()));
    Vector3f second;
    // A second point 1000 units further along the same pixel gives the direction. The ray itself
    // starts on the near plane, not at the camera position.
    if (!UnprojectScreenToWorld(Vector3f(x, y, m_NearClip + 1000.0f), cameraToWorld, clipToWorld, viewport, second))
        return fallback;
    return Ray(first, NormalizeSafe(second - first));
}

// Measures between the two lower corners of the pixel rectangle at the far distance. A square
// 90-degree view with far 100 gives 200.
float Camera::ViewWidthAtFarPlane() const
{
    const Rectf rect = GetPixelRect();
    Vector3f left;
    Vector3f right;
    ScreenToWorldPoint(Vector3f(rect.x, rect.y, m_FarClip), left);
    ScreenToWorldPoint(Vector3f(rect.x + rect.width, rect.y, m_FarClip), right);
    return Magnitude(right - left);
}

bool Camera::CanRender() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    if (v.width <= 1e-5f || v.height <= 1e-5f)
        return false;
    // Rejects a viewport wholly outside the unit square; merely touching an edge counts as
    // outside. With x = -0.5 and width 0.5 the sum is 0 and the camera is skipped.
    if (v.x >= 1.0f || v.x + v.width <= 0.0f || v.y >= 1.0f || v.y + v.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    // An orthographic size may be negative but not zero, and the near plane may lie at or behind
    // the camera. Perspective needs a positive near plane.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 1e-6f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 1e-6f;
}

int Camera::GetRenderingPath() const
{
    int path = m_RenderingPath;
    // -1 defers to the player settings, or to path 1 when there are none.
    if (path == -1)
    {
        const PlayerSettings* settings = GetPlayerSettingsPtr();
        path = settings != nullptr ? settings->GetMobileRenderingPath() : 1;
    }
    if (path != 2 && path != 3)
        return path;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool supported = path == 2 ? caps.supportsPrePassLighting : caps.supportsDeferredShading;
    const Matrix4x4f& projection = GetProjectionMatrix();
    // Paths 2 and 3 fall back to 1 when the device or the projection does not suit them. In
    // column-major storage, elements 2 and 6 are the x and y terms of the depth row, which a
    // tilted near plane makes non-zero.
    if (!supported || m_Orthographic || !caps.supportsRenderTextures || projection.m_Data[2] != 0.0f
        || projection.m_Data[6] != 0.0f)
        return 1;
    return path;
}

namespace
{
int CurrentAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}

// No back end here asks for the camera's own MSAA resolve.
constexpr bool kCameraMsaaFlag = false;
} // namespace

bool Camera::CalculateUsingHDR() const
{
    // The device test must come first, since the format is asked of the device below.
    if (!m_HDR || !HasGfxDevice())
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int format = GetGfxDevice()->GetDefaultHDRRenderTextureFormat();
    // The range test guards the array index that follows it.
    if (format < 0 || format >= GraphicsCaps::kRenderTextureFormatSlots || !caps.supportsRenderTextureFormat[format])
        return false;
    const int path = GetRenderingPath();
    // Antialiasing rules out HDR except on paths 2 and 3.
    if (CurrentAntiAliasing() != 0 && path != 2 && path != 3)
        return false;
    return path != 3 || caps.supportsNonES2Features;
}

bool Camera::UsesImageFilterTarget() const
{
    const int path = GetRenderingPath();
    if (path == 2 || path == 3)
        return true;
    // With multisampling active, the answer is false even if the camera has image filters. Paths 2
    // and 3 were already answered above.
    if (GetGraphicsCaps().supportsRenderTextureMSAA && CurrentAntiAliasing() > 1 && !kCameraMsaaFlag)
        return false;
    return m_ImageFilters.HasFilters();
}

// Gives 1, meaning no multisampling, unless there is a target texture, the device supports it and
// the path is neither 2 nor 3.
int Camera::TargetAntiAliasing() const
{
    RenderTexture* target = GetTargetTexture();
    const int path = GetRenderingPath();
    if (target != nullptr && GetGraphicsCaps().supportsRenderTextureMSAA && path != 2 && path != 3)
        return target->GetAntiAliasing();
    return 1;
}

// The caller passes in the answer of UsesImageFilterTarget. A target texture or a colour surface
// other than the back buffer also rules out direct rendering.
bool Camera::RendersDirectly(bool usesImageFilterTarget) const
{
    if (usesImageFilterTarget || GetTargetTexture() != nullptr)
        return false;
    if (m_TargetColorSurfaces[0] != nullptr && !m_TargetColorSurfaces[0]->isBackBuffer)
        return false;
    if (CurrentAntiAliasing() >= 2 && GetGraphicsCaps().supportsRenderTextureMSAA && !kCameraMsaaFlag)
        return true;
    // A camera that does not clear colour builds on what is already in the back buffer, so it
    // draws there directly.
    return m_ClearFlags != kClearSkybox && m_ClearFlags != kClearSolidColor;
}

float Camera::ShadowDistance() const
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    const float distance = quality != nullptr ? quality->GetCurrentShadowDistance() : 0.0f;
    // Shadows never reach past the far plane: far 50 with a setting of 150 gives 50. Without
    // quality settings the distance is at most 0.
    return std::min(m_FarClip, distance);
}

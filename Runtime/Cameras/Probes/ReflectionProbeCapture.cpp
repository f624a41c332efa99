/*
 * Draws a reflection probe's surroundings into a render target, either as a cube or as one flat
 * orthographic view. RenderReflectionProbe picks the path by probe type; both paths aim the shared
 * capture camera, then open scope objects that count the running capture and swap in the probe's
 * camera settings and shadow distance, undoing this on return. The target is the probe's own
 * updateTarget when it has one, otherwise the capture's render target. Position and rotation are
 * not put back, so each capture must set what it relies on. GetCubeFaceWorldToCamera stands apart
 * and builds its matrix from the face table alone.
 */
#include "Runtime/Cameras/Probes/ReflectionProbeCapture.h"

#include "Runtime/Cameras/Camera/Camera.h"
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Culling/CullingOutput.h"
#include "Runtime/Cameras/Drawing/RenderingStateSnapshot.h"
#include "Runtime/Cameras/Probes/ReflectionProbes.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceFrameScope.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
// A plain int without a lock, so captures and the readers of the count have to share one thread.
int gRunningReflectionCaptures = 0;

// Counting by scope lowers the number again on every way out of a capture. Nested captures add up:
// one started inside another reads 2.
struct RunningReflectionCapture
{
    RunningReflectionCapture() { ++gRunningReflectionCaptures; }
    ~RunningReflectionCapture() { --gRunningReflectionCaptures; }
    // A copy would lower the count a second time for a single raise.
    RunningReflectionCapture(const RunningReflectionCapture&) = delete;
    RunningReflectionCapture& operator=(const RunningReflectionCapture&) = delete;
};

// Rows of each face's rotation.
constexpr float kCubeFaceRows[6][3][3] = {
    {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}},
    {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
    {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
};

// The sky capture's cull: every renderer found is dropped, so only the sky is drawn.
void ClearCullResultsForSky(CullingOutput& output)
{
    // Zeroing the sizes is enough to empty the lists; their storage is left alone.
    for (IndexList& list : output.results.lists)
        list.size = 0;
    output.visibleNodes.clear();
}

// The probe's background as the device stores it: bytes, opaque.
ColorRGBAf OpaqueProbeBackground(const ColorRGBAf& color)
{
    uint8_t bytes[3];
    // Clamping comes first because a brighter value would not fit a byte: 1.2 * 255 = 306 would
    // wrap to 50. Rounding is to nearest, so 0.5 gives 127.5 and is stored as 128.
    for (int i = 0; i < 3; ++i)
        bytes[i] = uint8_t(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
    // The alpha of the probe's colour is ignored; 255 is written instead.
    return ColorRGBA32(bytes[0], bytes[1], bytes[2], 255).ToColorRGBAf();
}

// The camera's settings a capture overrides, put back when it ends.
class CaptureCameraState
{
public:
    // Reads the settings at construction, so it has to be created before the first override.
    explicit CaptureCameraState(Camera& camera)
        : m_Camera(camera)
        , m_ClearFlags(camera.GetClearFlags())
        , m_Background(camera.GetBackgroundColor())
        , m_Near(camera.GetNear())
        , m_Far(camera.GetFar())
        , m_CullingMask(camera.GetCullingMask())
        , m_Occlusion(camera.GetUseOcclusionCulling())
    {
    }
    ~CaptureCameraState()
    {
        // Viewport, aspect, target texture and projection kind are not covered here;
        // CaptureFlatReflection, which changes them, deals with them itself.
        m_Camera.SetClearFlags(m_ClearFlags);
        m_Camera.SetBackgroundColor(m_Background);
        m_Camera.SetNear(m_Near);
        m_Camera.SetFar(m_Far);
        m_Camera.SetCullingMask(m_CullingMask);
        m_Camera.SetUseOcclusionCulling(m_Occlusion);
    }
    CaptureCameraState(const CaptureCameraState&) = delete;
    CaptureCameraState& operator=(const CaptureCameraState&) = delete;

private:
    // Held by reference: the camera must outlive the scope.
    Camera& m_Camera;
    uint32_t m_ClearFlags;
    ColorRGBAf m_Background;
    float m_Near;
    float m_Far;
    uint32_t m_CullingMask;
    bool m_Occlusion;
};

// The quality level's shadow distance replaced by the probe's for one capture.
class ProbeShadowDistanceScope
{
public:
    explicit ProbeShadowDistanceScope(float distance)
        : m_Quality(GetQualitySettingsPtr())
    {
        // Without quality settings there is nothing to replace, and the destructor makes the same
        // test.
        if (m_Quality == nullptr)
            return;
        m_Saved = m_Quality->GetCurrentShadowDistance();
        m_Quality->SetCurrentShadowDistance(distance);
    }
    ~ProbeShadowDistanceScope()
    {
        if (m_Quality != nullptr)
            m_Quality->SetCurrentShadowDistance(m_Saved);
    }
    ProbeShadowDistanceScope(const ProbeShadowDistanceScope&) = delete;
    ProbeShadowDistanceScope& operator=(const ProbeShadowDistanceScope&) = delete;

private:
    QualitySettings* m_Quality;
    float m_Saved = 0.0f;
};

// Writes exactly the settings that CaptureCameraState saves, and must be called while one is
// alive. A setting added here needs its pair there, or it stays on the shared camera after the
// capture.
void TakeProbeCameraSettings(Camera& camera, const ReflectionProbeRecord& probe, bool occlusion)
{
    camera.SetNear(probe.nearClip);
    camera.SetFar(probe.farClip);
    camera.SetClearFlags(uint32_t(probe.clearFlags));
    camera.SetBackgroundColor(OpaqueProbeBackground(probe.backgroundColor));
    camera.SetCullingMask(probe.cullingMask);
    camera.SetUseOcclusionCulling(occlusion);
}

// Null when the camera has no game object; both capture paths then draw nothing.
Transform* CaptureCameraTransform(Camera& camera)
{
    Radir::GameObject* gameObject = camera.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void CaptureCubeReflection(
    ReflectionProbeCapture& capture, Camera& camera, const ReflectionProbeRecord* probe, uint32_t faceMask, bool occlusion)
{
    RenderTexture* target = probe != nullptr && probe->updateTarget != nullptr ? probe->updateTarget : capture.renderTarget;
    // Old contents are dropped only when all six faces are redrawn (63 has bits 0 to 5 set). A
    // sliced update passes one bit per call, for example 4 for face 2, and the faces drawn by its
    // earlier calls must survive.
    if ((faceMask & 63u) == 63u)
        RenderTexture::DiscardIfCreated(target, true, true);
    Transform* transform = CaptureCameraTransform(camera);
    if (transform == nullptr)
        return;
    // The probe's own rotation is never read for a cube: only its position moves the capture.
    transform->SetRotation(Quaternionf::identity);
    camera.SetOrthographic(false);
    RunningReflectionCapture running;
    // Must precede the clear flags set just below for the sky. Scopes close in reverse order:
    // shadow distance, camera settings, then the count.
    CaptureCameraState saved(camera);
    if (probe == nullptr)
    {
        transform->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
        camera.SetClearFlags(Camera::kClearSkybox);
        Camera::RenderToCubemap(camera, target, faceMask, nullptr, nullptr, &ClearCullResultsForSky);
        return;
    }
    // A live transform wins over the position stored in the record.
    transform->SetPosition(probe->transform != nullptr ? probe->transform->GetPosition() : probe->position);
    // Opened after the sky branch has returned, so a sky capture leaves the shadow distance alone.
    ProbeShadowDistanceScope shadowDistance(probe->shadowDistance);
    TakeProbeCameraSettings(camera, *probe, occlusion);
    Camera::RenderToCubemap(camera, target, faceMask);
}

void CaptureFlatReflection(ReflectionProbeCapture& capture, Camera& camera, const ReflectionProbeRecord& probe, bool occlusion)
{
    // Used as they stand by a probe without a transform: facing +Z, up +Y, unit scale.
    Vector3f position = probe.position;
    Vector3f forward(0.0f, 0.0f, 1.0f);
    Vector3f up(0.0f, 1.0f, 0.0f);
    Vector3f scale(1.0f, 1.0f, 1.0f);
    if (probe.transform != nullptr)
    {
        // The matrix without scale keeps the axes at unit length, so nearClip below is a true
        // distance; the scale is read separately for the view size.
        const Matrix4x4f world = probe.transform->GetLocalToWorldMatrixNoScale();
        position = world.GetPosition();
        forward = world.GetAxisZ();
        up = world.GetAxisY();
        scale = probe.transform->GetLossyScale();
    }
    Transform* transform = CaptureCameraTransform(camera);
    RenderTexture* target = RenderTexture::EnsureCreated(probe.updateTarget != nullptr ? probe.updateTarget : capture.renderTarget);
    if (transform == nullptr || target == nullptr)
        return;
    // The camera looks back along -forward, so stepping out by nearClip puts its near plane on the
    // probe's position: with nearClip 0.3 and a probe at z = 0 facing +Z, the camera stands at z =
    // 0.3.
    transform->SetPosition(position + forward * probe.nearClip);
    Quaternionf rotation;
    // Negating both directions is a half turn about the probe's X axis, so the picture's
    // horizontal axis still follows that axis.
    if (LookRotationToQuaternion(-forward, -up, rotation))
        transform->SetRotation(rotation);

    RunningReflectionCapture running;
    CaptureCameraState saved(camera);
    ProbeShadowDistanceScope shadowDistance(probe.shadowDistance);
    TakeProbeCameraSettings(camera, probe, occlusion);
    const Rectf viewport = camera.GetNormalizedViewportRect();
    // The lower limit keeps the view from collapsing and the aspect from dividing by zero. A scale
    // of 4 by 2 gives size 2 and aspect 2.
    const float width = std::max(scale.x, 0.01f);
    const float height = std::max(scale.y, 0.01f);
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(height);
    camera.SetAspect(width / height);
    RenderTexture* previousTarget = camera.GetTargetTexture();
    camera.SetTargetTexture(target);
    Camera::StandaloneRender(camera, kRenderFlagSetTarget, nullptr, "");
    // The target belongs to the pool or the caller and may be destroyed later, so the shared
    // camera must not go on holding it.
    camera.SetTargetTexture(previousTarget);
    // Drops the aspect forced above, which would otherwise stay on the shared camera.
    camera.ResetAspect();
    camera.SetOrthographic(false);
    camera.SetNormalizedViewportRect(viewport);
}
} // namespace

Matrix4x4f GetCubeFaceWorldToCamera(int face, const Vector3f& position)
{
    // An index out of range is clamped: -1 gives face 0 and 9 gives face 5.
    const float(&rows)[3][3] = kCubeFaceRows[std::clamp(face, 0, 5)];
    Matrix4x4f rotation = Matrix4x4f::identity;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rotation.Get(row, column) = rows[row][column];
    Matrix4x4f translation;
    translation.SetTranslate(-position);
    Matrix4x4f result;
    // Moves first, then turns. For face 4 at position (0, 0, 5), the world point (0, 0, 8) becomes
    // (0, 0, 3) and then z = -3, so points ahead of the face have negative z.
    MultiplyMatrices4x4(rotation, translation, result);
    return result;
}

// A type other than cube or planar draws nothing; a null probe takes the cube path for the sky.
void RenderReflectionProbe(
    ReflectionProbeCapture& capture, Camera& camera, const ReflectionProbeRecord* probe, uint32_t faceMask, bool occlusion)
{
    if (probe == nullptr || probe->type == ReflectionProbeRecord::kCube)
        CaptureCubeReflection(capture, camera, probe, faceMask, occlusion);
    else if (probe->type == ReflectionProbeRecord::kPlanar)
        CaptureFlatReflection(capture, camera, *probe, occlusion);
}

int GetRunningReflectionCaptureCount()
{
    return gRunningReflectionCaptures;
}

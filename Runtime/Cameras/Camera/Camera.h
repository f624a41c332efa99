#pragma once

#include "Runtime/Cameras/Camera/CommandBufferLists.h"
#include "Runtime/Cameras/ImageEffects/ImageFilters.h"
#include "Runtime/Cameras/Renderers/IntermediateRendererList.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Geometry/Ray.h"
#include "Runtime/CoreServices/Math/Matrix4x4f.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Math/Vector3f.h"
#include "Runtime/Device/PixelRect.h"
#include "Runtime/ObjectModel/Behaviour.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"
#include "Runtime/Serialization/Transfer/MathTransferProxies.h"

#include <cstdint>
#include <string>

struct RenderLoopContext;

class RenderTexture;
class Texture;
class Shader;
class ShadowMapCache;
struct RetainedSceneCull;
class Transform;
class IVRModule;
struct RenderSurfaceBase;
struct CullingOutput;
struct ShaderPassContext;

// What render loops save around passes that set explicit matrices.
struct CameraMatrixState
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Matrix4x4f nonObliqueProjection;
    bool implicitWorldToCamera;
    bool implicitProjection;
    bool implicitNonObliqueProjection;
};

// The view, projection and target of one render; built from the camera or given per eye.
struct CameraRenderParams
{
    Matrix4x4f worldToCamera;
    Matrix4x4f projection;
    Vector3f position;
};

// Bits of the render flags passed through Render, DoRender and SetupRender.
enum CameraRenderFlags : uint32_t
{
    kRenderFlagStandalone = 0x01, // render even when the component is disabled
    kRenderFlagSetTarget = 0x02,
    kRenderFlagPrepareImageFilters = 0x04,
    kRenderFlagDontRestoreState = 0x08,
    kRenderFlagSecondImageFilterTexture = 0x10,
    kRenderFlagReplacement = 0x20, // no pre/post-render messages
    kRenderFlagKeepIntermediateRenderers = 0x40,
    kRenderFlagDontCopyTarget = 0x80,
};

// Bits of a cull request's flags.
enum CullFlags : uint32_t
{
    kCullFlagForceEvenIfDisabled = 1,
    kCullFlagOcclusionCull = 2,
    kCullFlagNeedsLighting = 4,
};

struct CullRequest
{
    class Camera* camera = nullptr;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = -1;
    uint32_t cullFlags = 0;
    void* extra[2] = {nullptr, nullptr};
};

// The component that turns its game object's transform into a view of the scene: view and
// projection settings, a viewport on its target (the screen, a render texture or given surfaces),
// and the per-camera state culling and rendering need. Derived matrices are cached behind dirty
// flags that every input setter raises. Registered with the render manager while it is added.
//
// Threads: main thread only; culling jobs read a copy of the culling parameters, never the camera.
class Camera : public Behaviour
{
    RADIR_OBJECT_CLASS(Camera, Behaviour, 20)

public:
    static constexpr int kClassVersion = 2;
    static constexpr int kLayerCount = 32;
    static constexpr int kMaxColorSurfaces = 8;

    enum ClearFlags : uint32_t
    {
        kClearSkybox = 1,
        kClearSolidColor = 2,
        kClearDepthOnly = 3,
        kClearNothing = 4,
    };

    Camera(MemoryLabel label, ObjectCreationMode mode);
    ~Camera() override;

    static void InitializeClass();
    // The first enabled camera on a game object tagged "MainCamera", in the tagged list's order.
    static Camera* GetMain();
    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    RADIR_DECLARE_RUN_TRANSFER
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    // ---- Settings ----------------------------------------------------------------------------
    float GetFov() const { return m_FieldOfView; }
    void SetFov(float fov);
    float GetNear() const { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const { return m_FarClip; }
    void SetFar(float value);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value);
    float GetAspect() const { return m_Aspect; }
    void SetAspect(float aspect);
    void ResetAspect(); // implicit again
    bool IsImplicitAspect() const { return m_ImplicitAspect; }
    bool IsImplicitFov() const { return m_ImplicitFieldOfView; }
    void UpdateImplicitAspect(); // recompute while implicit
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    uint32_t GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(uint32_t flags) { m_ClearFlags = flags; }
    uint32_t GetCullingMask() const { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    uint32_t GetEventMask() const { return m_EventMask; }
    const ColorRGBAf& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackgroundColor = color; }
    bool GetHDR() const { return m_HDR; }
    void SetHDR(bool hdr) { m_HDR = hdr; }
    bool GetUseOcclusionCulling() const { return m_OcclusionCulling; }
    void SetUseOcclusionCulling(bool value) { m_OcclusionCulling = value; }
    int32_t GetTargetDisplay() const { return m_TargetDisplay; }
    void SetTargetDisplay(int32_t display) { m_TargetDisplay = display; }
    int32_t GetTargetEye() const { return m_TargetEye; }
    int32_t GetStoredRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    int32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int32_t mode) { m_DepthTextureMode = mode; }
    const float* GetLayerCullDistances() const { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float* distances);
    bool GetLayerCullSpherical() const { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool spherical) { m_LayerCullSpherical = spherical; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    bool GetStereoMirrorMode() const { return m_StereoMirrorMode; }
    Shader* GetReplacementShader() const;
    const std::string& GetReplacementTag() const { return m_ReplacementTag; }
    void SetReplacementShader(Shader* shader, const std::string& tag);

    const Rectf& GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    Rectf GetPixelRect() const;
    RectInt GetPixelRectInt() const;
    // pixel width / pixel height (1 for a zero height); sets the aspect implicit.
    void RecomputeAspect();

    // ---- Matrices ----------------------------------------------------------------------------
    const Matrix4x4f& GetWorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    const Matrix4x4f& GetProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    const Matrix4x4f& GetWorldToClipMatrix() const;
    Matrix4x4f GetCameraToWorldMatrix() const;
    bool IsImplicitWorldToCameraMatrix() const { return m_ImplicitWorldToCamera; }
    bool IsImplicitProjectionMatrix() const { return m_ImplicitProjection; }
    Matrix4x4f BuildProjectionMatrix(float zNear, float zFar, float fov, float aspect) const;
    Matrix4x4f ProjectionForNearPlane(float zNear) const;
    float EffectiveNear() const;
    float EffectiveFar() const;
    void SaveMatrices(CameraMatrixState& state) const;
    void RestoreMatrices(const CameraMatrixState& state);
    void MarkMatricesDirty();
    void OnTransformChanged();
    Vector3f GetPosition() const;

    // ---- Conversions -------------------------------------------------------------------------
    bool WorldToScreenPoint(const Vector3f& world, Vector3f& screen) const;
    bool ScreenToWorldPoint(const Vector3f& screen, Vector3f& world) const;
    Vector3f WorldToViewportPoint(const Vector3f& world) const;
    Vector3f ScreenToViewportPoint(const Vector3f& screen) const;
    Vector3f ViewportToScreenPoint(const Vector3f& viewport) const;
    Vector3f ViewportToWorldPoint(const Vector3f& viewport) const;
    Vector3f ViewportToCameraPoint(const Vector3f& viewport) const;
    Ray ScreenPointToRay(float x, float y) const;
    float ViewWidthAtFarPlane() const;

    // ---- Decisions ---------------------------------------------------------------------------
    bool CanRender() const;
    bool IsRendering() const { return m_IsRendering; }
    // Created with the camera, deleted with it.
    RenderLoopContext& GetRenderLoopContext() { return *m_RenderLoopContext; }
    // The lights' shadow data of the current render; emptied when the render ends.
    ShadowMapCache& GetShadowMapCache() { return *m_ShadowMapCache; }
    // The inputs and result of this camera's last scene cull, reused while they stay the same.
    RetainedSceneCull& GetRetainedSceneCull() { return *m_RetainedSceneCull; }
    bool IsCulling() const { return m_IsCulling; }
    int GetRenderingPath() const;
    bool IsStereoEnabled() const { return false; }
    // True while RenderStereo renders this camera's eyes.
    bool IsRenderingStereo() const { return m_IsRenderingStereo; }
    bool CalculateUsingHDR() const;
    bool GetUsingHDR() const { return m_UsingHDR; }
    bool UsesImageFilterTarget() const;
    int TargetAntiAliasing() const;
    bool RendersDirectly(bool usesImageFilterTarget) const;
    bool NeedsShadowDepthTexture() const;
    float ShadowDistance() const;

    // ---- Target ------------------------------------------------------------------------------
    RenderTexture* GetTargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);
    // The cube face a cube target texture renders into (-1: the first).
    int GetTargetCubeFace() const { return m_TargetCubeFace; }
    void SetTargetCubeFace(int face) { m_TargetCubeFace = face; }
    void AssignTargetBuffers(int count, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
        RenderTexture* const* textures, RenderTexture* targetTexture);
    void OnTargetReleased(RenderSurfaceBase* surface, RenderTexture* texture);
    int GetTargetColorSurfaceCount() const { return m_TargetColorSurfaceCount; }
    RenderSurfaceBase* GetTargetColorSurface(int index) const { return m_TargetColorSurfaces[index]; }
    RenderSurfaceBase* GetTargetDepthSurface() const { return m_TargetDepthSurface; }
    RenderTexture* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    // The render loop moves the camera onto the image-effect chain's target.
    void SetCurrentTargetTexture(RenderTexture* texture) { m_CurrentTargetTexture = texture; }
    // Binds the current target; true when the first bound colour surface is a back buffer.
    bool ActivateTarget();
    Rectf CurrentTargetRect() const;

    // ---- Culling and rendering (CameraRender.cpp) ---------------------------------------------
    static void Cull(Camera& camera, CullingOutput& output);
    static void CustomCull(Camera& camera, const CullRequest& request, CullingOutput& output);
    static void CullWithReplacement(
        Camera& camera, Shader* replacement, const char* replacementTag, CullingOutput& output);
    using CustomRenderFunction = void (*)(Camera& camera, CullingOutput& output, uint32_t flags);
    static void Render(Camera& camera, CullingOutput& output, ShaderPassContext& context,
        const CameraRenderParams* params, uint32_t flags);
    static void DoRender(Camera& camera, CullingOutput& output, CustomRenderFunction custom, uint32_t flags);
    static void SetupRender(Camera& camera, ShaderPassContext& context, const CameraRenderParams& params, uint32_t flags);
    static void SetupRenderFromCurrent(Camera& camera, ShaderPassContext& context, uint32_t flags);
    // Culls and renders at once as the current camera, outside the camera pass; unless
    // kRenderFlagDontRestoreState, the rendering state is put back afterwards
    // (CameraStandaloneRender.cpp).
    static void StandaloneRender(Camera& camera, uint32_t flags, Shader* replacement, const char* replacementTag);
    // Renders the faces of `faceMask` (bit i = face i) into a readable ARGB32 or RGB24 `Cubemap`
    // (read back face by face) or a cube render texture (a temporary target blitted into each
    // face). `custom` replaces the render loop of each face, with `customData` in the culling
    // output; `afterCull` may change each face's cull results before the face is drawn (the sky
    // capture empties them). False, with the reason logged, for an unusable texture, before
    // anything changes; false silently without render-to-cube support (CameraCubemapRender.cpp).
    static bool RenderToCubemap(Camera& camera, Texture* texture, uint32_t faceMask,
        CustomRenderFunction custom = nullptr, void* customData = nullptr,
        void (*afterCull)(CullingOutput& output) = nullptr);
    // Renders once per eye through the VR module; nothing without one (CameraStereoRender.cpp).
    static void RenderStereo(Camera& camera, uint32_t flags);
    void BuildRenderParams(CameraRenderParams& params) const;
    // Sets the VR device's view and projection of `eye` as this camera's explicit matrices and
    // builds the eye's render parameters from them.
    void ApplyEyeMatrices(const IVRModule& vr, int eye, CameraRenderParams& params);
    void SetCameraShaderProperties(ShaderPassContext& context, const CameraRenderParams& params);
    void ClearTarget(bool colorOnly);
    void UpdateDepthTextures(ShaderPassContext& context, const CullingOutput& output);
    // True when the texture was taken and published.
    bool RenderDepthTexture(ShaderPassContext& context, const CullingOutput& output);
    bool RenderDepthNormalsTexture(ShaderPassContext& context, const CullingOutput& output);
    void ReleaseFrameTextures();
    void CleanupAfterRender(CullingOutput* output);
    // The skybox for clear flags 1 between camera events 14 and 15: the camera's own skybox
    // component's material, else the render settings'.
    void RenderSkybox();
    RenderTexture* GetDepthTexture() const { return m_DepthTexture; }

    // The keyword ids registered with the class.
    static int32_t GetHDRKeyword();
    static int32_t GetGammaKeyword();
    static int32_t GetSoftParticlesKeyword();

    // Script image effects on this camera's game object (registered while they are enabled).
    void AddImageFilter(const ImageFilter& filter) { m_ImageFilters.AddImageFilter(filter); }
    void RemoveImageFilter(const ImageFilter& filter) { m_ImageFilters.RemoveImageFilter(filter); }
    const ImageFilters& GetImageFilters() const { return m_ImageFilters; }
    ImageFilters& GetImageFilters() { return m_ImageFilters; }

    // One list of command buffers per camera event.
    CommandBufferLists& GetCommandBuffers() { return m_CommandBuffers; }
    const CommandBufferLists& GetCommandBuffers() const { return m_CommandBuffers; }

    // One-frame renderers only this camera draws; emptied after each of its renders (unless
    // kept between stereo eyes).
    IntermediateRendererList& GetIntermediateRenderers() { return m_IntermediateRenderers; }

private:
    void ApplyRenderManagerChange(); // remove and add again while registered

    // Serialized.
    uint32_t m_ClearFlags = 0;
    ColorRGBAf m_BackgroundColor;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip = 0.0f;
    float m_FarClip = 0.0f;
    float m_FieldOfView = 0.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 0.0f;
    float m_Depth = 0.0f;
    uint32_t m_CullingMask = 0xFFFFFFFFu;
    int32_t m_RenderingPath = 0;
    PPtr<RenderTexture> m_TargetTexture;
    int32_t m_TargetDisplay = 0;
    int32_t m_TargetEye = 3;
    bool m_HDR = false;
    bool m_OcclusionCulling = true;
    float m_StereoConvergence = 10.0f;
    float m_StereoSeparation = 0.022f;
    bool m_StereoMirrorMode = false;

    // Run time.
    uint32_t m_EventMask = 0xFFFFFFFFu;
    float m_Aspect = 1.0f;
    bool m_ImplicitAspect = true;
    bool m_ImplicitFieldOfView = true;
    mutable Matrix4x4f m_WorldToCamera = Matrix4x4f::identity;
    mutable Matrix4x4f m_Projection = Matrix4x4f::identity;
    mutable Matrix4x4f m_WorldToClip = Matrix4x4f::identity;
    mutable Matrix4x4f m_NonObliqueProjection = Matrix4x4f::identity;
    mutable bool m_DirtyWorldToCamera = true;
    mutable bool m_DirtyProjection = true;
    mutable bool m_DirtyWorldToClip = true;
    mutable bool m_DirtyNonObliqueProjection = true;
    bool m_ImplicitWorldToCamera = true;
    bool m_ImplicitProjection = true;
    bool m_ImplicitNonObliqueProjection = true;
    RenderSurfaceBase* m_TargetColorSurfaces[kMaxColorSurfaces] = {};
    RenderTexture* m_TargetBuffersOriginatingTextures[kMaxColorSurfaces] = {};
    int m_TargetColorSurfaceCount = 1;
    RenderSurfaceBase* m_TargetDepthSurface = nullptr;
    int32_t m_DepthTextureMode = 0;
    float m_LayerCullDistances[kLayerCount] = {};
    bool m_LayerCullSpherical = false;
    RenderLoopContext* m_RenderLoopContext = nullptr;
    ShadowMapCache* m_ShadowMapCache = nullptr;
    RetainedSceneCull* m_RetainedSceneCull = nullptr;
    int m_TargetCubeFace = -1;
    Vector3f m_Velocity {0.0f, 0.0f, 0.0f};
    Vector3f m_LastPosition {0.0f, 0.0f, 0.0f};
    RenderTexture* m_DepthTexture = nullptr;
    RenderTexture* m_DepthNormalsTexture = nullptr;
    RenderTexture* m_CurrentTargetTexture = nullptr;
    PPtr<Shader> m_ReplacementShader;
    std::string m_ReplacementTag;
    bool m_UsingHDR = false;
    bool m_IsRendering = false;
    bool m_IsRenderingStereo = false;
    bool m_IsCulling = false;
    ImageFilters m_ImageFilters;
    CommandBufferLists m_CommandBuffers {kCameraEventCount};
    IntermediateRendererList m_IntermediateRenderers;
};

// The stored forms of the camera's rectangle (Rectf version 2) and layer mask.
struct CameraRectProxy
{
    Rectf& value;
    static const char* GetTypeString() { return "Rectf"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.width, "width");
        transfer.Transfer(value.height, "height");
    }
};

struct CameraMaskProxy
{
    uint32_t& bits;
    static const char* GetTypeString() { return "BitField"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(bits, "m_Bits", 0x400001);
    }
};

template<class TransferFunction> void Camera::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", 0x800);
    ColorRGBAfTransferProxy color {m_BackgroundColor};
    transfer.Transfer(color, "m_BackGroundColor", 0x800);
    CameraRectProxy rect {m_NormalizedViewPortRect};
    transfer.Transfer(rect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", 0x800);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    CameraMaskProxy mask {m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    transfer.Transfer(m_TargetTexture, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_TargetEye, "m_TargetEye");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode");
}

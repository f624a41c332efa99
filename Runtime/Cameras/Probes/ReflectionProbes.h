#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Geometry/AABB.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/CoreServices/Math/Vector4f.h"
#include "Runtime/ObjectModel/InstanceID.h"

#include <cstdint>
#include <deque>

class BaseRenderer;
class Camera;
class Cubemap;
class RenderTexture;
class Texture;
class Transform;
struct ReflectionProbeCapture;

// One probe's share of a renderer's reflection: the box it covers, its texture and decode values.
struct ReflectionProbeSlot
{
    Vector3f boxCenter {0.0f, 0.0f, 0.0f};
    Vector3f boxExtent {0.0f, 0.0f, 0.0f};
    float textureID = 0.0f; // an int32 id kept in a float slot
    Vector4f decodeValues {1.0f, 1.0f, 0.0f, 0.0f};
    Vector3f position {0.0f, 0.0f, 0.0f};
    float boxProjection = 0.0f;
};
static_assert(sizeof(ReflectionProbeSlot) == 15 * sizeof(float));

// What the render loops bind for one renderer: two probes and the blend between them.
struct ReflectionData
{
    ReflectionProbeSlot slots[2];
    float blend = 0.0f;
};
static_assert(sizeof(ReflectionData) == 31 * sizeof(float));

// What the manager reads of a registered probe. Probes are owned by their caller and stay
// registered until removed.
struct ReflectionProbeRecord
{
    enum Type : int32_t { kCube = 0, kPlanar = 1 };
    enum Mode : int32_t { kBaked = 0, kRealtime = 1, kCustom = 2 };
    enum RefreshMode : int32_t { kRefreshOnAwake = 0, kRefreshEveryFrame = 1, kRefreshViaScripting = 2 };
    enum TimeSlicing : int32_t { kAllFacesAtOnce = 0, kIndividualFaces = 1, kNoTimeSlicing = 2 };

    int32_t type = kCube;
    int32_t mode = kBaked;
    int32_t refreshMode = kRefreshOnAwake;
    int32_t timeSlicingMode = kAllFacesAtOnce;
    int32_t resolution = 128;
    int32_t importance = 1;
    Vector3f boxSize {10.0f, 10.0f, 10.0f};
    Vector3f boxOffset {0.0f, 0.0f, 0.0f};
    bool boxProjection = false;
    bool hdr = true;
    float intensity = 1.0f;
    Cubemap* bakedTexture = nullptr;
    Cubemap* customTexture = nullptr;
    // Made by the first finished realtime update; owned by the manager from then on.
    RenderTexture* realtimeTexture = nullptr;
    bool realtimeReady = false;
    // What the capture camera takes over.
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float shadowDistance = 100.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;
    int32_t clearFlags = 1;
    ColorRGBAf backgroundColor {0.192157f, 0.301961f, 0.474510f, 0.0f};
    bool occlusionCulling = true;
    // Where the probe stands; its scale for planar probes.
    Transform* transform = nullptr;
    Vector3f position {0.0f, 0.0f, 0.0f};
    int32_t dataIndex = -1;
    // Update bookkeeping of the manager.
    bool updatePending = false;
    int32_t lastRequestFrame = -1;
    ReflectionProbeCapture* capture = nullptr;
    RenderTexture* updateTarget = nullptr;
};

enum ReflectionProbeUsage : int32_t
{
    kReflectionProbesOff = 0,
    kReflectionProbesBlend = 1,
    kReflectionProbesBlendWithSkybox = 2,
    kReflectionProbesSimple = 3,
};

// Every drawn renderer's reflection data: the scene's default reflection (handed over by the
// render settings) and, where registered probes overlap the renderer, up to two of them blended.
// Created with the render settings class, destroyed at its clean-up. Main thread.
class ReflectionProbes
{
public:
    ReflectionProbes();
    ~ReflectionProbes();
    ReflectionProbes(const ReflectionProbes&) = delete;
    ReflectionProbes& operator=(const ReflectionProbes&) = delete;

    // Rebuilds the default data from a cubemap (null: the built-in black cube) and intensity.
    void SetDefaultReflection(Cubemap* cubemap, float intensity);
    const ReflectionData& GetDefaultReflectionData() const { return m_DefaultData; }

    void AddProbe(ReflectionProbeRecord* probe);
    void RemoveProbe(ReflectionProbeRecord* probe);
    int GetProbeCount() const { return int(m_Probes.size()); }
    ReflectionProbeRecord* GetProbe(int index) const { return m_Probes[size_t(index)]; }

    // The default data, then one slot per registered probe.
    void RebuildProbeData();
    // The data of the probes overlapping `box` (or of probe `probeIndex` alone), blended.
    ReflectionData BlendReflectionData(const AABB& box, int probeIndex, int importance, int usage) const;
    // The per-frame step, after the off-screen cameras: queues the every-frame probes, refreshes
    // every slot and runs the pending requests (every immediate one, then one time-sliced one)
    // when the quality level allows realtime probes.
    void Update();

    // Queues a realtime render of `probe` (into `target` when given, a cube render texture of the
    // probe's resolution, else the probe's own texture). Ignored while one is pending unless
    // forced, and for probes that are not registered. The frame of the request, or -1.
    int RequestUpdate(ReflectionProbeRecord* probe, int timeSlicing, RenderTexture* target, bool force);
    bool IsUpdatePending(const ReflectionProbeRecord* probe) const;
    int GetQueuedRequestCount() const { return int(m_Immediate.size() + m_TimeSliced.size()); }
    // The hidden camera that renders the probes; made on first use.
    Camera* GetCaptureCamera();
    int GetCaptureCount() const { return int(m_Captures.size()); }
    // The capture being rendered: every other probe shows its default texture meanwhile.
    const ReflectionProbeRecord* GetRenderingProbe() const { return m_RenderingProbe; }

private:
    struct CubeProbeData
    {
        int32_t textureID = 0;
        Vector4f decodeValues;
        Vector3f position;
        float boxProjection = 0.0f;
        int32_t importance = 0;
    };
    struct PlanarProbeData
    {
        Vector3f position;
        Vector3f axisX;
        Vector3f axisY;
        int32_t textureID = 0;
        Vector4f decodeValues;
    };

    // A request's step: 0 render faces, 1 filter, 2 finish, 3 all of them at once.
    enum RequestType : int32_t { kRequestRender = 0, kRequestFilter = 1, kRequestFinish = 2, kRequestImmediate = 3 };
    struct ProbeRequest
    {
        int32_t type = kRequestRender;
        ReflectionProbeRecord* probe = nullptr;
        uint32_t faceMask = 63;
    };

    static int GetBounceCount(); // the render settings' reflection bounces
    void FillSlot(ReflectionProbeSlot& slot, int cubeIndex) const;
    void RunRequest(const ProbeRequest& request);
    ReflectionProbeCapture* AcquireCapture(const ReflectionProbeRecord& probe);
    void ConvolveProbe(ReflectionProbeRecord& probe, bool finish);
    void FinishProbe(ReflectionProbeRecord& probe);
    void DropRequestsOf(ReflectionProbeRecord* probe);
    // Drops a leaving probe's requests and the texture the manager made for it.
    void ForgetProbe(ReflectionProbeRecord* probe);
    void DestroyCaptures();

    InstanceID m_DefaultCubemap = 0;
    float m_DefaultIntensity = 1.0f;
    dynamic_array<ReflectionProbeRecord*> m_Probes {kMemRenderer};
    dynamic_array<AABB> m_CubeBounds {kMemRenderer};
    dynamic_array<CubeProbeData> m_CubeData {kMemRenderer};
    dynamic_array<PlanarProbeData> m_PlanarData {kMemRenderer};
    ReflectionData m_DefaultData;
    InstanceID m_CaptureCamera = 0;
    int m_LastRealtimeSetting = -1;
    dynamic_array<ReflectionProbeCapture*> m_Captures {kMemRenderer};
    dynamic_array<ProbeRequest> m_Immediate {kMemRenderer};
    std::deque<ProbeRequest> m_TimeSliced;
    const ReflectionProbeRecord* m_RenderingProbe = nullptr;
    // The realtime textures handed to probes; the records may be gone when the manager goes.
    dynamic_array<InstanceID> m_ProbeTextures = dynamic_array<InstanceID>(kMemRenderer);
};

// Null outside the render settings class's lifetime.
ReflectionProbes* GetReflectionProbes();
void CreateReflectionProbes();
void DestroyReflectionProbes();

// The texture a probe shows now: baked, the realtime one once ready (else the default cube) or
// custom; an unknown mode logs an error and gives 0.
int32_t GetReflectionProbeTextureID(const ReflectionProbeRecord& probe);
// Where a probe stands (its transform's position, else its own), its box in the world (half sizes
// made positive) and the decode values of the cube its mode shows, at its intensity.
Vector3f GetReflectionProbePosition(const ReflectionProbeRecord& probe);
AABB GetReflectionProbeBounds(const ReflectionProbeRecord& probe);
Vector4f GetReflectionProbeDecodeValues(const ReflectionProbeRecord& probe);

// A renderer's reflection: `defaultData` when it does not use probes.
ReflectionData GetRendererReflectionData(BaseRenderer& renderer, const ReflectionData& defaultData);
// Whether GetRendererReflectionData gives the renderer the default data, without blending.
bool RendererTakesDefaultReflection(const BaseRenderer& renderer);

// Whether a renderer takes its ambient light from light probes in a pass of `passMode`.
bool RendererUsesLightProbes(const BaseRenderer& renderer, int passMode, uint32_t flags);
// The renderer's light probe: a stored probe (usage 2) or the scene's probes interpolated at the
// anchor or `position` (usage 1). False without a result.
bool GetRendererLightProbe(BaseRenderer& renderer, const Vector3f& position, SphericalHarmonicsL2& out);
void GetRendererLightProbeOrAmbient(BaseRenderer& renderer, const Vector3f& position,
    const SphericalHarmonicsL2& ambient, bool useProbes, SphericalHarmonicsL2& out);

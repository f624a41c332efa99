#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3f.h"

#include <cstdint>

class Camera;
struct SceneCullingParameters;
struct SceneNode;

constexpr int kMaximumLODLevels = 8;
// Fade-slot codes, compared as bit patterns: -0.0 fades by percentage through the band; the
// animated crossfade code, with bit 1 in addition animating in both directions.
constexpr uint32_t kLODFadePercentage = 0x80000000u;
constexpr uint32_t kLODFadeAnimated = 0x80000001u;
constexpr uint32_t kLODFadeAnimatedBothWays = kLODFadeAnimated | 2u;

// One LOD group as selection reads it: 26 four-byte slots.
struct LODGroupRecord
{
    float worldReferencePoint[3] = {0.0f, 0.0f, 0.0f};
    float levelZeroStart = 0.0f; // the start of level 0's band, for the percentage fade
    float cullLimit = 0.0f; // relative distances above it show no level
    int32_t levelCount = 0;
    float bandEnds[kMaximumLODLevels] = {}; // relative distance, ascending
    float fadeModes[kMaximumLODLevels] = {}; // a band width when positive, else a code above
    float unused0[2] = {};
    int32_t forcedMask = 0; // 0: not forced
    float unused1 = 0.0f;
};
static_assert(sizeof(LODGroupRecord) == 26 * 4, "a group record is 26 four-byte slots");

// Of one camera: when it last computed, and one mask byte and fade per group record.
struct CameraLODData
{
    const Camera* camera = nullptr;
    double lastTime = 0.0;
    dynamic_array<uint8_t> masks;
    dynamic_array<float> fades;
};

// What a camera's LOD selection hands the cull: per group record its levels and fade.
struct LODCullResult
{
    const uint8_t* masks = nullptr;
    const float* fades = nullptr;
    int32_t count = 0;
};

struct CameraLODParameters
{
    Vector3f position {0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // degrees
    float orthographicSize = 5.0f;
    bool orthographic = false;
};

// Per camera, which levels of each LOD group show and how far they fade. Record 0 stands for no
// group. Threads: main thread only; the cull reads the returned arrays until the camera's next
// computation.
class LODGroupManager
{
public:
    using Clock = double (*)();
    static constexpr float kCrossfadeDuration = 0.5f;

    LODGroupManager();
    ~LODGroupManager();
    LODGroupManager(const LODGroupManager&) = delete;
    LODGroupManager& operator=(const LODGroupManager&) = delete;

    int GetLODSetIndex() const { return m_LODSetIndex; }
    // Appends a record and returns its group index (cameras that already computed see it once
    // their arrays grow with their next computation).
    int AddLODGroup(const LODGroupRecord& record);
    LODGroupRecord& GetLODGroup(int index) { return m_Groups[size_t(index)]; }
    int GetLODGroupCount() const { return int(m_Groups.size()); }

    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int level) { m_MaximumLODLevel = level; }
    // The monotonic clock of the throttle and the stale-camera rule.
    void SetClock(Clock clock) { m_Clock = clock; }

    LODCullResult ComputeCameraLOD(const CameraLODParameters& parameters, const Camera& camera, float timeStep);
    void RemoveCamera(const Camera& camera);
    // Forgets cameras whose last computation is older than the crossfade duration.
    void RemoveStaleCameras();
    int GetCameraCount() const { return int(m_Cameras.size()); }

private:
    CameraLODData& FindOrCreateCameraData(const Camera& camera);

    int m_LODSetIndex;
    dynamic_array<LODGroupRecord> m_Groups;
    float m_LODBias = 1.0f;
    int m_MaximumLODLevel = 0;
    float m_CrossfadeDuration = kCrossfadeDuration;
    dynamic_array<CameraLODData*> m_Cameras;
    Clock m_Clock;
};

// One group's selection into its mask byte and fade, from start level `startLevel` (mask
// `startMask`) at relative distance `distance`; `fadeStep` animates crossfades.
void SelectLODLevels(const LODGroupRecord& record, int startLevel, uint32_t startMask, float distance, float fadeStep,
    uint8_t& mask, float& fade);

// A renderer's LOD fade value from its group's mask and fade: 0 whole; negative a percentage
// fade; otherwise a crossfade kept clear of 0, 0.5 and 1.
float GetRendererLODFade(int group, uint32_t rendererMask, const uint8_t* masks, const float* fades);

// A scene node's fade from the LOD data of a cull (camera or shadow casters); 0 outside a group.
float GetSceneNodeLODFade(const SceneNode& node, const SceneCullingParameters& parameters);

// Sizes `sets` to the allocated LOD sets (new entries null) and puts the engine's manager in its
// own entry; a terrain module would add its sets unless `skipModules` (none is installed).
void SetupCullingLODData(const Camera& camera, dynamic_array<LODGroupManager*>& sets, bool skipModules);

// The engine's manager, made by a start-up entry; null before start-up or after shut-down.
LODGroupManager* GetLODGroupManagerPtr();

// The quality level's "lodBias" and "maximumLODLevel", for the engine's manager.
void ApplyQualityLODBias(float bias);
void ApplyQualityMaximumLODLevel(int level);

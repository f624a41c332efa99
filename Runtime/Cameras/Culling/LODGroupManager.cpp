/*
 * Turns each camera's view into one mask byte of shown levels and one fade per LOD group, and
 * reads them back as a fade per renderer. ComputeCameraLOD finds or makes the camera's stored
 * data, grows its arrays to the group count and runs SelectLODLevels on every record but the
 * first. The stored mask and fade are input as well as output: an animated crossfade resumes from
 * them, so they must survive between computations. The single engine-wide manager is made and
 * destroyed by the start-up table, and the free functions that use it do nothing to it while it is
 * null.
 */
#include "Runtime/Cameras/Culling/LODGroupManager.h"

#include "Platform/System/MonotonicClock.h"
#include "Runtime/Cameras/Culling/CullingParameters.h"
#include "Runtime/Cameras/Renderers/SceneNode.h"
#include "Runtime/CoreServices/Utilities/HandleAllocator.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
// In seconds. A second request within this time gets the stored result, so crossfades do not
// advance twice.
constexpr double kRecomputeInterval = 0.001;
LODGroupManager* gLODGroupManager = nullptr;

HandleAllocator& GetLODSetAllocator()
{
    static HandleAllocator allocator(kMemRenderer);
    return allocator;
}

uint32_t Bits(float value)
{
    // The codes need a bit comparison: as floats, -0.0 equals 0.0.
    return std::bit_cast<uint32_t>(value);
}

bool IsAnimatedCode(uint32_t code)
{
    // Dropping bit 1 folds both animated codes into one: 0x80000003 becomes 0x80000001.
    return (code & ~2u) == kLODFadeAnimated;
}

// The crossfade animation of level bit `b`; false when the stored state is none it animates.
bool AnimateCrossfade(uint32_t code, uint32_t b, float step, uint8_t& mask, float& fade)
{
    // Without a time step nothing can animate; the caller then snaps to the level.
    if (step <= 0.0f)
        return false;
    const uint32_t shown = mask;
    // Coming from the finer level, which only the both-ways code animates. The fade is the finer
    // level's share, so it falls from 1. For b = 2 and step 0.25, mask 1 becomes 3 with fade 1,
    // and four more steps end at mask 2.
    if ((code & 2u) != 0 && (b >> 1) != 0)
    {
        if (shown == (b >> 1))
        {
            mask = uint8_t(b | b >> 1);
            fade = 1.0f;
            return true;
        }
        if (shown == (b | b >> 1))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                mask = uint8_t(b);
                fade = 0.0f;
            }
            return true;
        }
    }
    // Coming from the coarser level, the finer share rises from 0 to 1. A fade reversed halfway
    // has the same two-bit mask and carries on from its current value.
    if (shown == (b << 1))
    {
        mask = uint8_t(b | b << 1);
        fade = 0.0f;
        return true;
    }
    if (shown == (b | b << 1))
    {
        fade += step;
        if (fade >= 1.0f)
        {
            mask = uint8_t(b);
            fade = 0.0f;
        }
        return true;
    }
    // The level already shows alone, or the jump was not between neighbours.
    return false;
}

// Beyond the last level or the cull limit: nothing shows, unless the last level fades out with an
// animated crossfade into the level after it.
void SelectBeyondLastLevel(const LODGroupRecord& record, float step, uint8_t& mask, float& fade)
{
    const int count = record.levelCount;
    // The count test comes first because it guards the index.
    if (count <= 0 || !IsAnimatedCode(Bits(record.fadeModes[count - 1])))
    {
        mask = 0;
        fade = 0.0f;
        return;
    }
    // The bit after the last level plays the coarser half of the pair: with three levels the mask
    // goes from 4 to 12 and then to 8.
    const uint32_t after = 1u << count;
    const uint32_t last = 1u << (count - 1);
    if (step > 0.0f)
    {
        if (mask == last)
        {
            mask = uint8_t(last | after);
            fade = 1.0f;
            return;
        }
        if (mask == uint8_t(last | after))
        {
            fade -= step;
            if (fade > 0.0f)
                return;
        }
    }
    // Keeping this bit instead of 0 lets AnimateCrossfade recognise the return to the last level
    // and fade it in.
    mask = uint8_t(after);
    fade = 0.0f;
}
} // namespace

void SelectLODLevels(const LODGroupRecord& record, int startLevel, uint32_t startMask, float distance, float fadeStep,
    uint8_t& mask, float& fade)
{
    // A forced mask wins over distance, cull limit and start level.
    if (record.forcedMask != 0)
    {
        mask = uint8_t(record.forcedMask);
        fade = 0.0f;
        return;
    }
    const int count = std::min(record.levelCount, kMaximumLODLevels);
    if (startLevel >= count || distance > record.cullLimit)
    {
        SelectBeyondLastLevel(record, fadeStep, mask, fade);
        return;
    }
    uint32_t bit = startMask;
    for (int i = startLevel; i < count; ++i, bit <<= 1)
    {
        // Bands ascend, so the first end above the distance decides; a distance equal to an end
        // belongs to the next band.
        const float end = record.bandEnds[i];
        if (distance >= end)
            continue;
        const float width = record.fadeModes[i];
        const uint32_t code = Bits(width);
        if (width > 0.0f)
        {
            // Only the last stretch of the band blends with the next level. With end 10 and width
            // 2, distance 9 shows both at fade 0.5, while distance 8 still shows one.
            const bool fading = end - distance < width;
            mask = uint8_t(fading ? bit | bit << 1 : bit);
            fade = fading ? (end - distance) / width : 0.0f;
        }
        else if (code == kLODFadePercentage)
        {
            // The fade is the position inside the band: from 4 to 8, distance 5 gives 0.25. It
            // turns negative when the distance lies before the start, which GetRendererLODFade
            // reads as 0.
            const float start = i > 0 ? record.bandEnds[i - 1] : record.levelZeroStart;
            mask = uint8_t(bit);
            fade = (distance - start) / (end - start);
        }
        else if (!IsAnimatedCode(code) || !AnimateCrossfade(code, bit, fadeStep, mask, fade))
        {
            // A plain switch, also taken when AnimateCrossfade had nothing to animate.
            mask = uint8_t(bit);
            fade = 0.0f;
        }
        return;
    }
    // Reached when the distance is within the cull limit but below no band end.
    mask = 0;
    fade = 0.0f;
}

float GetRendererLODFade(int group, uint32_t rendererMask, const uint8_t* masks, const float* fades)
{
    if (rendererMask == 0 || masks == nullptr || fades == nullptr)
        return 0.0f;
    const uint32_t shown = masks[group];
    const float fade = fades[group];
    const int levels = std::popcount(shown);
    // The sign marks a percentage fade: a stored 0.25 is returned as -0.25.
    if (levels == 1)
        return fade >= 0.0f ? -fade : 0.0f;
    // A renderer that belongs to both shown levels stays whole instead of blending with itself.
    if (levels != 2 || (rendererMask & shown) == shown)
        return 0.0f;
    // Isolates the lowest set bit: mask 6 gives 2. The two sides get complementary shares, such as
    // 0.75 and 0.25.
    const uint32_t finer = shown & (~shown + 1u);
    const float v = (rendererMask & finer) != 0 ? fade : 1.0f - fade;
    // Away from 0, 0.5 and 1, which the shaders read as whole levels.
    return v <= 0.5f ? std::clamp(v, 0.0001f, 0.4999f) : std::clamp(v, 0.5001f, 0.9999f);
}

float GetSceneNodeLODFade(const SceneNode& node, const SceneCullingParameters& parameters)
{
    if (node.lodMask == 0 || node.lodSet < 0 || node.lodSet >= parameters.lodDataSetCount)
        return 0.0f;
    const LODDataSet& set = parameters.lodDataSets[node.lodSet];
    if (node.lodGroup < 0 || node.lodGroup >= set.groupCount)
        return 0.0f;
    return GetRendererLODFade(node.lodGroup, uint32_t(node.lodMask), set.activeLODMasks, set.lodFades);
}

LODGroupManager::LODGroupManager()
    : m_LODSetIndex(int(GetLODSetAllocator().AllocateIndex()) - 1)
    , m_Groups(kMemRenderer)
    , m_Cameras(kMemRenderer)
    , m_Clock(&GetMonotonicSeconds)
{
    // Takes index 0, so the first added group gets index 1.
    m_Groups.push_back(LODGroupRecord());
}

LODGroupManager::~LODGroupManager()
{
    for (CameraLODData* data : m_Cameras)
        delete data;
    GetLODSetAllocator().FreeIndex(uint32_t(m_LODSetIndex + 1));
}

int LODGroupManager::AddLODGroup(const LODGroupRecord& record)
{
    m_Groups.push_back(record);
    return int(m_Groups.size()) - 1;
}

CameraLODData& LODGroupManager::FindOrCreateCameraData(const Camera& camera)
{
    // Cameras are matched by address; one created at the address of another that was not removed
    // would inherit its masks and fades.
    for (CameraLODData* data : m_Cameras)
    {
        if (data->camera == &camera)
            return *data;
    }
    CameraLODData* data = new CameraLODData();
    data->camera = &camera;
    // Makes the first computation pass the interval test whatever the clock reads.
    data->lastTime = -INFINITY;
    data->masks.set_memory_label(kMemRenderer);
    data->fades.set_memory_label(kMemRenderer);
    m_Cameras.push_back(data);
    return *data;
}

LODCullResult LODGroupManager::ComputeCameraLOD(
    const CameraLODParameters& parameters, const Camera& camera, float timeStep)
{
    CameraLODData& data = FindOrCreateCameraData(camera);
    // Records added since the camera's last computation start with no level shown.
    data.masks.resize_initialized(m_Groups.size(), 0);
    data.fades.resize_initialized(m_Groups.size(), 0.0f);
    // Taken after the resizes, which may move the arrays. The loop below fills the same memory, so
    // both returns can share this result.
    const LODCullResult result {data.masks.data(), data.fades.data(), int32_t(m_Groups.size())};
    const double now = m_Clock();
    if (now - data.lastTime <= kRecomputeInterval)
        return result;
    data.lastTime = now;

    // Half the view height: the orthographic size, or the tangent of half the field of view at
    // unit distance.
    const float s = parameters.orthographic ? parameters.orthographicSize
                                            : std::tan(parameters.fieldOfView / 360.0f * 2.0f * float(M_PI) * 0.5f);
    // A larger bias shrinks relative distances and so favours finer levels. At 60 degrees and bias
    // 1, k is about 1.155 and a group 10 units away counts as 11.55.
    const float k = 2.0f * s / m_LODBias;
    const int startLevel = m_MaximumLODLevel;
    // The fallback avoids an oversized shift; such a start level is past every group's last one,
    // so the mask goes unused.
    const uint32_t startMask = startLevel < kMaximumLODLevels ? 1u << startLevel : 128u;
    // The share of a whole crossfade this step covers: 0.1 s of 0.5 s is 0.2.
    const float fadeStep = timeStep / m_CrossfadeDuration;
    for (size_t i = 1; i < m_Groups.size(); ++i)
    {
        const LODGroupRecord& record = m_Groups[i];
        // An orthographic view does not shrink with distance, so position plays no part.
        float distance = k;
        if (!parameters.orthographic)
        {
            const Vector3f point(
                record.worldReferencePoint[0], record.worldReferencePoint[1], record.worldReferencePoint[2]);
            distance = std::sqrt(k * k * SqrMagnitude(point - parameters.position));
        }
        SelectLODLevels(record, startLevel, startMask, distance, fadeStep, data.masks[i], data.fades[i]);
    }
    // This camera's time was refreshed above, so the sweep is for the others.
    RemoveStaleCameras();
    return result;
}

void LODGroupManager::RemoveCamera(const Camera& camera)
{
    for (size_t i = 0; i < m_Cameras.size(); ++i)
    {
        if (m_Cameras[i]->camera == &camera)
        {
            delete m_Cameras[i];
            m_Cameras.erase(m_Cameras.begin() + i);
            return;
        }
    }
}

void LODGroupManager::RemoveStaleCameras()
{
    const double now = m_Clock();
    // Going backwards keeps the indices still to be visited valid after an erase.
    for (size_t i = m_Cameras.size(); i-- > 0;)
    {
        if (now - m_Cameras[i]->lastTime > m_CrossfadeDuration)
        {
            delete m_Cameras[i];
            m_Cameras.erase(m_Cameras.begin() + i);
        }
    }
}

void SetupCullingLODData(const Camera& camera, dynamic_array<LODGroupManager*>& sets, bool skipModules)
{
    (void)camera;
    (void)skipModules; // no terrain module adds sets here
    // Set indices are allocator indices less one, hence one entry fewer than slots.
    const size_t slots = GetLODSetAllocator().GetSlotCount();
    sets.resize_initialized(slots > 1 ? slots - 1 : 0, nullptr);
    if (gLODGroupManager != nullptr)
    {
        const size_t index = size_t(gLODGroupManager->GetLODSetIndex());
        if (index >= sets.size())
            sets.resize_initialized(index + 1, nullptr);
        sets[index] = gLODGroupManager;
    }
}

LODGroupManager* GetLODGroupManagerPtr()
{
    return gLODGroupManager;
}

void ApplyQualityLODBias(float bias)
{
    // Without a manager the value is dropped, not kept for a later one.
    if (gLODGroupManager != nullptr)
        gLODGroupManager->SetLODBias(bias);
}

void ApplyQualityMaximumLODLevel(int level)
{
    if (gLODGroupManager != nullptr)
        gLODGroupManager->SetMaximumLODLevel(level);
}

namespace
{
void CreateLODGroupManager(void*)
{
    if (gLODGroupManager == nullptr)
        gLODGroupManager = new LODGroupManager();
}

void DestroyLODGroupManager(void*)
{
    delete gLODGroupManager;
    gLODGroupManager = nullptr;
}

StartupShutdownRegistration gLODGroupManagerRegistration(&CreateLODGroupManager, &DestroyLODGroupManager);
} // namespace

/*
 * Keeps the table of reflection probes and chooses, for a renderer's bounding box, the one or two
 * probe cubes to blend, with the default reflection as the fallback. Adding or removing a probe
 * and setting the default all end in RebuildProbeData, which copies the records into flat cube and
 * planar tables. BlendReflectionData reads those copies only, so a change made directly to a
 * record shows after the next rebuild. GetRendererReflectionData passes it a renderer's box
 * through the single global manager, which is null until CreateReflectionProbes runs. The light
 * probe functions are separate and go through the lightmap settings.
 */
#include "Runtime/Cameras/Probes/ReflectionProbes.h"

#include "Runtime/Cameras/Probes/LightProbes.h"
#include "Runtime/Cameras/Renderers/BaseRenderer.h"
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/RenderTexture.h"
#include "Runtime/Texturing/TextureDecodeValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
ReflectionProbes* gReflectionProbes = nullptr;

// Flat renderers have no volume. This floor, applied to both overlaps and renderer volumes, keeps
// the divisions in BlendReflectionData away from zero and lets a flat box inside a probe still
// come out as 1.
constexpr float kMinReflectionVolume = 1e-5f;

float BoxVolume(const Vector3f& extent)
{
    // The extent is half the size on each axis, hence the 8: an extent of (1, 2, 3) gives 48.
    return 8.0f * extent.x * extent.y * extent.z;
}

// The overlap volume of two boxes, or false when they are apart.
bool ReflectionBoxOverlap(const AABB& a, const AABB& b, float& volume)
{
    const Vector3f aMin = a.GetMin(), aMax = a.GetMax(), bMin = b.GetMin(), bMax = b.GetMax();
    float v = 1.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float low = std::max(aMin[axis], bMin[axis]);
        const float high = std::min(aMax[axis], bMax[axis]);
        // Touching boxes have low equal to high and pass with volume 0, so a flat renderer lying
        // within or against a probe's box still finds it. On false, `volume` is not written, so
        // callers set it beforehand.
        if (low > high)
            return false;
        // Boxes spanning 0..2 and 1..3 on every axis share 1 * 1 * 1 = 1.
        v *= high - low;
    }
    volume = v;
    return true;
}

bool ReflectionBoxInside(const AABB& inner, const AABB& outer)
{
    const Vector3f iMin = inner.GetMin(), iMax = inner.GetMax(), oMin = outer.GetMin(), oMax = outer.GetMax();
    // Shared faces count as inside, so a box is inside itself.
    for (int axis = 0; axis < 3; ++axis)
        if (iMin[axis] < oMin[axis] || iMax[axis] > oMax[axis])
            return false;
    return true;
}

// The smallest box holding both: 0..2 and 1..5 on an axis give 0..5, stored as centre 2.5 and
// extent 2.5.
AABB ReflectionBoxUnion(const AABB& a, const AABB& b)
{
    Vector3f low = a.GetMin(), high = a.GetMax();
    const Vector3f bMin = b.GetMin(), bMax = b.GetMax();
    for (int axis = 0; axis < 3; ++axis)
    {
        low[axis] = std::min(low[axis], bMin[axis]);
        high[axis] = std::max(high[axis], bMax[axis]);
    }
    AABB box;
    box.m_Center = (low + high) * 0.5f;
    box.m_Extent = (high - low) * 0.5f;
    return box;
}

struct ReflectionCandidate
{
    // Position in m_CubeData and m_CubeBounds, not in m_Probes, which also lists planar probes.
    int index = 0;
    float weight = 0.0f;
    int32_t importance = 0;
};

// Higher importance first, then the clearly larger overlap, then the box whose centre is nearer
// the renderer's.
bool CompareReflectionProbeCandidates(
    const ReflectionCandidate& a, const ReflectionCandidate& b, const AABB* probeBounds, const Vector3f& centre)
{
    if (a.importance != b.importance)
        return a.importance > b.importance;
    const float difference = a.weight - b.weight;
    // Overlaps closer than about 0.0032 count as equal: 1.000 and 1.002 go on to the distance
    // test, while 1.00 and 1.01 are decided here. Because of this tolerance the function is meant
    // for comparing pairs, not as an ordering for std::sort.
    if (difference * difference > 1e-5f)
        return a.weight > b.weight;
    return SqrMagnitude(probeBounds[a.index].m_Center - centre) < SqrMagnitude(probeBounds[b.index].m_Center - centre);
}

// A null texture is treated as usage mode 0 and stored colour space 0, so the intensity still
// applies to a fallback cube.
Vector4f ReflectionDecodeValues(const Texture* texture, float intensity)
{
    const int linear = GetActiveColorSpace() == 1 && texture != nullptr ? texture->GetStoredColorSpace() : 0;
    return GetTextureDecodeValuesScaled(texture != nullptr ? texture->GetUsageMode() : 0, linear, intensity);
}

const Texture* ReflectionProbeTexture(const ReflectionProbeRecord& probe)
{
    // A mode that is neither baked nor custom ends up at the realtime texture. The result may be
    // null.
    return probe.mode == ReflectionProbeRecord::kBaked ? static_cast<const Texture*>(probe.bakedTexture)
        : probe.mode == ReflectionProbeRecord::kCustom ? static_cast<const Texture*>(probe.customTexture)
                                                       : static_cast<const Texture*>(probe.realtimeTexture);
}
} // namespace

Vector3f GetReflectionProbePosition(const ReflectionProbeRecord& probe)
{
    return probe.transform != nullptr ? probe.transform->GetPosition() : probe.position;
}

AABB GetReflectionProbeBounds(const ReflectionProbeRecord& probe)
{
    AABB bounds;
    // The offset is added along the world axes: the probe's rotation and scale do not affect its
    // box.
    bounds.m_Center = GetReflectionProbePosition(probe) + probe.boxOffset;
    // A negative size would swap minimum and maximum, and the box would then overlap nothing. A
    // size of (10, -4, 6) gives an extent of (5, 2, 3).
    bounds.m_Extent
        = Vector3f(std::fabs(probe.boxSize.x), std::fabs(probe.boxSize.y), std::fabs(probe.boxSize.z)) * 0.5f;
    return bounds;
}

Vector4f GetReflectionProbeDecodeValues(const ReflectionProbeRecord& probe)
{
    return ReflectionDecodeValues(ReflectionProbeTexture(probe), probe.intensity);
}

ReflectionProbes::ReflectionProbes()
{
    // Fills m_DefaultData, so a lookup made before any probe or cubemap is set already has a
    // complete answer.
    SetDefaultReflection(nullptr, 1.0f);
}

int ReflectionProbes::GetBounceCount()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    // Without render settings a single bounce is assumed.
    return settings != nullptr ? settings->GetReflectionBounces() : 1;
}

void ReflectionProbes::SetDefaultReflection(Cubemap* cubemap, float intensity)
{
    // Kept as an id and looked up at each rebuild, so a cubemap that no longer exists falls back
    // to the black cube.
    m_DefaultCubemap = cubemap != nullptr ? cubemap->GetInstanceID() : 0;
    m_DefaultIntensity = intensity;
    RebuildProbeData();
}

void ReflectionProbes::AddProbe(ReflectionProbeRecord* probe)
{
    // A probe listed twice would get two table entries and could fill both blend slots by itself.
    if (probe == nullptr || std::find(m_Probes.begin(), m_Probes.end(), probe) != m_Probes.end())
        return;
    m_Probes.push_back(probe);
    RebuildProbeData();
}

void ReflectionProbes::RemoveProbe(ReflectionProbeRecord* probe)
{
    auto it = std::find(m_Probes.begin(), m_Probes.end(), probe);
    if (it == m_Probes.end())
        return;
    // Taken off the list first, so that the rebuild below no longer reads the record, which its
    // owner may free after this call.
    m_Probes.erase(it);
    ForgetProbe(probe);
    // The rebuild writes indices for listed probes only, so the old one has to be cleared by hand.
    probe->dataIndex = -1;
    RebuildProbeData();
}

// Starts over from the records every time, so it needs calling after anything that alters a
// probe's place, texture or settings. Indices and texture ids taken from an earlier build are
// stale afterwards.
void ReflectionProbes::RebuildProbeData()
{
    const float infinity = std::numeric_limits<float>::infinity();
    Cubemap* cubemap = Object::DynamicCast<Cubemap>(Object::IDToPointer(m_DefaultCubemap));
    ReflectionProbeSlot slot;
    slot.boxExtent = Vector3f(infinity, infinity, infinity);
    // Slots carry the id as a float, which is exact for whole numbers up to 16777216.
    slot.textureID = float(cubemap != nullptr ? cubemap->GetTextureID() : GetBlackCubeTextureID());
    slot.decodeValues = ReflectionDecodeValues(cubemap, m_DefaultIntensity);
    // Both slots get the same default, so the result is the same whatever the blend value is.
    m_DefaultData.slots[0] = m_DefaultData.slots[1] = slot;
    m_DefaultData.blend = 0.0f;

    m_CubeBounds.clear();
    m_CubeData.clear();
    m_PlanarData.clear();
    for (ReflectionProbeRecord* probe : m_Probes)
    {
        const Vector3f position = GetReflectionProbePosition(*probe);
        // While one probe renders with a single bounce the others must not show what it is
        // overwriting, so they fall back to the default cube.
        const bool singleBounce = m_RenderingProbe != nullptr && m_RenderingProbe != probe && GetBounceCount() == 1;
        int32_t textureID = singleBounce ? GetDefaultTextureID(4) : GetReflectionProbeTextureID(*probe);
        // 0 means that the probe has no texture; the black cube makes it reflect nothing instead
        // of leaving the slot unbound.
        if (textureID == 0)
            textureID = GetBlackCubeTextureID();
        const Vector4f decode
            = singleBounce ? ReflectionDecodeValues(nullptr, probe->intensity) : GetReflectionProbeDecodeValues(*probe);
        if (probe->type == ReflectionProbeRecord::kCube)
        {
            const AABB bounds = GetReflectionProbeBounds(*probe);
            // Counts within the table of the probe's kind, so it means nothing without the type:
            // cube, planar, cube in the list get 0, 0, 1.
            probe->dataIndex = int32_t(m_CubeData.size());
            m_CubeBounds.push_back(bounds);
            m_CubeData.push_back({textureID, decode, position, probe->boxProjection ? 1.0f : 0.0f, probe->importance});
        }
        else
        {
            PlanarProbeData planar;
            planar.position = position;
            planar.textureID = textureID;
            planar.decodeValues = decode;
            if (probe->transform != nullptr)
            {
                const Matrix4x4f world = probe->transform->GetLocalToWorldMatrixNoScale();
                const Vector3f scale = probe->transform->GetLossyScale();
                // Dividing the unit axis by the scale makes a dot product with a world offset come
                // out in the probe's own units: at scale 4, a point 2 away along X gives 0.5. The
                // limit of 0.01 avoids a division by zero.
                planar.axisX = world.GetAxisX() / std::max(std::fabs(scale.x), 0.01f);
                planar.axisY = world.GetAxisY() / std::max(std::fabs(scale.y), 0.01f);
            }
            else
            {
                planar.axisX = Vector3f(1.0f, 0.0f, 0.0f);
                planar.axisY = Vector3f(0.0f, 1.0f, 0.0f);
            }
            probe->dataIndex = int32_t(m_PlanarData.size());
            m_PlanarData.push_back(planar);
        }
    }
}

// The index is not checked here; BlendReflectionData passes only those it has already checked or
// taken from the table.
void ReflectionProbes::FillSlot(ReflectionProbeSlot& slot, int cubeIndex) const
{
    const AABB& bounds = m_CubeBounds[size_t(cubeIndex)];
    const CubeProbeData& data = m_CubeData[size_t(cubeIndex)];
    slot.boxCenter = bounds.m_Center;
    slot.boxExtent = bounds.m_Extent;
    slot.textureID = float(data.textureID);
    slot.decodeValues = data.decodeValues;
    slot.position = data.position;
    slot.boxProjection = data.boxProjection;
}

// Returns two slots and `blend`, the share of slot 0, with the remainder going to slot 1. A
// negative `probeIndex` searches all cube probes; otherwise that one probe is used, and only then
// does `importance` count.
ReflectionData ReflectionProbes::BlendReflectionData(const AABB& box, int probeIndex, int importance, int usage) const
{
    ReflectionCandidate candidates[2];
    int found = 0;
    auto consider = [&](const ReflectionCandidate& c)
    {
        // Keeps the best two in order.
        auto before = [&](const ReflectionCandidate& a, const ReflectionCandidate& b)
        { return CompareReflectionProbeCandidates(a, b, m_CubeBounds.data(), box.m_Center); };
        // The second candidate goes in unsorted; the swap below puts the pair in order. A third
        // has to beat the weaker one to get in and is then compared with the better one.
        if (found < 2)
            candidates[found++] = c;
        else if (before(c, candidates[1]))
            candidates[1] = c;
        else
            return;
        if (found == 2 && before(candidates[1], candidates[0]))
            std::swap(candidates[0], candidates[1]);
    };
    if (probeIndex >= 0)
    {
        if (size_t(probeIndex) >= m_CubeData.size())
            return m_DefaultData;
        float volume = 0.0f;
        // The result is ignored on purpose: a probe asked for by index is used even when its box
        // is apart, with volume 0 raised to the floor.
        ReflectionBoxOverlap(box, m_CubeBounds[size_t(probeIndex)], volume);
        consider({probeIndex, std::max(volume, kMinReflectionVolume), importance});
        // Forces the blend to 1, so the requested probe is shown alone.
        usage = kReflectionProbesSimple;
    }
    else
    {
        for (size_t i = 0; i < m_CubeData.size(); ++i)
        {
            float volume = 0.0f;
            if (ReflectionBoxOverlap(box, m_CubeBounds[i], volume))
                consider({int(i), std::max(volume, kMinReflectionVolume), m_CubeData[i].importance});
        }
    }
    if (found == 0)
        return m_DefaultData;

    // Starting from the default leaves slot 1 as the default reflection when only one probe is
    // found, which is what blending with the skybox fades to.
    ReflectionData data = m_DefaultData;
    FillSlot(data.slots[0], candidates[0].index);
    if (found == 2)
        FillSlot(data.slots[1], candidates[1].index);

    const float volume = std::max(BoxVolume(box.m_Extent), kMinReflectionVolume);
    const float w0 = candidates[0].weight;
    if (usage == kReflectionProbesSimple)
        data.blend = 1.0f;
    else if (found == 2)
    {
        const float w1 = candidates[1].weight;
        const AABB& first = m_CubeBounds[size_t(candidates[0].index)];
        const AABB& second = m_CubeBounds[size_t(candidates[1].index)];
        // For a more important probe, or one nested inside the other, the share is the part of the
        // renderer it covers: 6 of 8 gives 0.75. When the second is the nested one, it gets its
        // covered part and the first the rest: 2 of 8 leaves 0.75. Otherwise the overlaps are
        // weighed against each other: 4 and 2 give 0.67.
        if (candidates[0].importance > candidates[1].importance)
            data.blend = w0 / volume;
        else if (ReflectionBoxInside(first, second))
            data.blend = w0 / volume;
        else if (ReflectionBoxInside(second, first))
            data.blend = 1.0f - w1 / volume;
        else
            data.blend = w0 / (w0 + w1);
    }
    else
        data.blend = usage == kReflectionProbesBlendWithSkybox ? std::clamp(w0 / volume, 0.0f, 1.0f) : 1.0f;

    // Goes over found probes only, because the default slot's infinite box has no centre once its
    // limits are added. For box projection the box is grown to hold the whole renderer, so that no
    // point of its surface lies outside; only the returned copy changes, not the table.
    for (int i = 0; i < found; ++i)
    {
        ReflectionProbeSlot& slot = data.slots[i];
        if (slot.boxProjection == 0.0f)
            continue;
        AABB grown;
        grown.m_Center = slot.boxCenter;
        grown.m_Extent = slot.boxExtent;
        grown = ReflectionBoxUnion(grown, box);
        slot.boxCenter = grown.m_Center;
        slot.boxExtent = grown.m_Extent;
    }
    return data;
}

// Null before CreateReflectionProbes and after DestroyReflectionProbes, so callers have to test
// it.
ReflectionProbes* GetReflectionProbes()
{
    return gReflectionProbes;
}

void CreateReflectionProbes()
{
    // A repeated call keeps the existing manager and its probes.
    if (gReflectionProbes == nullptr)
        gReflectionProbes = new ReflectionProbes();
}

void DestroyReflectionProbes()
{
    delete gReflectionProbes;
    // Lets later callers see that the manager is gone, and allows it to be created again.
    gReflectionProbes = nullptr;
}

// 0 stands for no texture, which RebuildProbeData replaces with the black cube. A realtime probe
// whose first update has not finished gives the default cube, so a half-drawn target is never
// shown.
int32_t GetReflectionProbeTextureID(const ReflectionProbeRecord& probe)
{
    switch (probe.mode)
    {
    case ReflectionProbeRecord::kBaked:
        return probe.bakedTexture != nullptr ? probe.bakedTexture->GetTextureID() : 0;
    case ReflectionProbeRecord::kRealtime:
        return probe.realtimeReady && probe.realtimeTexture != nullptr ? probe.realtimeTexture->GetTextureID()
                                                                       : GetDefaultTextureID(4);
    case ReflectionProbeRecord::kCustom:
        return probe.customTexture != nullptr ? probe.customTexture->GetTextureID() : 0;
    default:
        RADIR_LOG_ERROR(FormatString("Unknown probe mode: %d", int(probe.mode)).c_str());
        return 0;
    }
}

// When true, GetRendererReflectionData returns the caller's default without a search. It also
// covers the missing manager, so that function can use the pointer untested afterwards.
bool RendererTakesDefaultReflection(const BaseRenderer& renderer)
{
    const ReflectionProbes* probes = GetReflectionProbes();
    return renderer.GetReflectionProbeUsage() == kReflectionProbesOff || probes == nullptr
        || probes->GetProbeCount() == 0;
}

ReflectionData GetRendererReflectionData(BaseRenderer& renderer, const ReflectionData& defaultData)
{
    if (RendererTakesDefaultReflection(renderer))
        return defaultData;
    const int usage = renderer.GetReflectionProbeUsage();
    ReflectionProbes* probes = GetReflectionProbes();
    // A copy, so moving its centre to the anchor leaves the renderer's own bounds alone. The
    // extent stays the renderer's, and so does the volume used for the blend.
    AABB box = renderer.GetWorldAABB();
    // No probe or terrain component exists, so an anchor only moves the query box.
    if (Transform* anchor = Object::DynamicCast<Transform>(Object::IDToPointer(renderer.GetProbeAnchorInstanceID())))
        box.m_Center = anchor->GetPosition();
    return probes->BlendReflectionData(box, -1, 0, usage);
}

bool RendererUsesLightProbes(const BaseRenderer& renderer, int passMode, uint32_t flags)
{
    const int usage = renderer.GetLightProbeUsage();
    const bool asked = (usage == 1 && passMode == 1) || (usage == 2 && (flags & 1u) != 0);
    // Indices from kFirstReservedLightmapIndex upwards name no actual lightmap. A renderer with a
    // static or dynamic lightmap already has its indirect light there and takes no probes.
    return asked && renderer.GetLightmapIndex() >= kFirstReservedLightmapIndex
        && renderer.GetDynamicLightmapIndex() >= kFirstReservedLightmapIndex;
}

// On false `out` has not been written, and the caller must supply another value.
bool GetRendererLightProbe(BaseRenderer& renderer, const Vector3f& position, SphericalHarmonicsL2& out)
{
    // Through the settings, so the real-time part gets their indirect output scale.
    const LightmapSettings* settings = GetLightmapSettingsIfPresent();
    const LightProbes* probes = settings != nullptr ? settings->GetLightProbes() : nullptr;
    if (probes == nullptr || probes->GetProbeCount() == 0)
        return false;
    switch (renderer.GetLightProbeUsage())
    {
    case 2:
    {
        const int index = renderer.GetLightProbeIndex();
        // The stored index can outlast the probe set it was made for, so it is checked against the
        // current count.
        if (index < 0 || size_t(index) >= probes->GetProbeCount())
            return false;
        settings->GetLightProbeCoefficients(index, out);
        return true;
    }
    case 1:
    {
        Vector3f at = position;
        if (Transform* anchor
            = Object::DynamicCast<Transform>(Object::IDToPointer(renderer.GetProbeAnchorInstanceID())))
            at = anchor->GetPosition();
        // Here the renderer's index is only the starting point of the search, and the one found is
        // stored back for the next call. With usage 2 the same field names the probe to use.
        int hint = renderer.GetLightProbeIndex();
        settings->InterpolateLightProbe(at, hint, out);
        renderer.SetLightProbeIndex(hint);
        return true;
    }
    default:
        return false;
    }
}

void GetRendererLightProbeOrAmbient(BaseRenderer& renderer, const Vector3f& position,
    const SphericalHarmonicsL2& ambient, bool useProbes, SphericalHarmonicsL2& out)
{
    // `out` is filled on every path: the ambient value replaces it when probes are not wanted or
    // the lookup fails.
    if (!useProbes || !GetRendererLightProbe(renderer, position, out))
        out = ambient;
}

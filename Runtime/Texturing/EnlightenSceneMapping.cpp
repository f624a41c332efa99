/*
 * Answers lookups over flat arrays of renderers, systems, atlases and terrain chunks that refer to
 * one another by index, and joins or splits those arrays as scenes come and go. AppendSceneData
 * puts another mapping's records at the ends and shifts their indices up; RemoveSceneData cuts one
 * scene's runs out and shifts the later indices down. Lookups by renderer id go through
 * m_RendererIndex, so whoever changes m_Renderers, also through the non-const getters, has to call
 * RebuildRendererIndex afterwards. Returned pointers point into the arrays and last only until
 * those are changed.
 */
#include "Runtime/Texturing/EnlightenSceneMapping.h"

#include <algorithm>

namespace
{
template<class T> void EraseRange(dynamic_array<T>& array, size_t first, size_t count)
{
    // A count of zero erases nothing, even with first at the end of the array. Nothing is clamped
    // here, so callers pass a run that lies inside the array.
    array.erase(array.begin() + first, array.begin() + first + count);
}
} // namespace

const EnlightenRendererInformation* EnlightenSceneMapping::GetSystemRenderer(int systemIndex) const
{
    if (systemIndex < 0 || size_t(systemIndex) >= m_Systems.size())
        return nullptr;
    // This is the first entry of the system's run; the others follow it directly, up to
    // rendererSize of them.
    const uint32_t renderer = m_Systems[size_t(systemIndex)].rendererIndex;
    return renderer < m_Renderers.size() ? &m_Renderers[renderer] : nullptr;
}

int EnlightenSceneMapping::GetSystemRendererCount(int systemIndex) const
{
    if (systemIndex < 0 || size_t(systemIndex) >= m_Systems.size())
        return 0;
    return int(m_Systems[size_t(systemIndex)].rendererSize);
}

const EnlightenRendererInformation* EnlightenSceneMapping::FindRenderer(InstanceID renderer) const
{
    const auto found = std::lower_bound(m_RendererIndex.begin(), m_RendererIndex.end(), renderer,
        [](const std::pair<InstanceID, int32_t>& entry, InstanceID id) { return entry.first < id; });
    // lower_bound stops at the first id not less than the wanted one, which may be a larger id, so
    // equality still has to be tested.
    if (found == m_RendererIndex.end() || found->first != renderer)
        return nullptr;
    // The stored position is used without a bounds check, which holds only while the index matches
    // m_Renderers.
    return &m_Renderers[size_t(found->second)];
}

Hash128 EnlightenSceneMapping::GetInputSystemHashOfRenderer(InstanceID renderer) const
{
    const EnlightenRendererInformation* info = FindRenderer(renderer);
    // A renderer without a system keeps the default systemId of -1 and ends here, with the same
    // answer as an unknown renderer.
    if (info == nullptr || info->systemId < 0 || size_t(info->systemId) >= m_Systems.size())
        return Hash128();
    return m_Systems[size_t(info->systemId)].inputSystemHash;
}

void EnlightenSceneMapping::GetRadiositySystemHashes(dynamic_array<Hash128>& hashes) const
{
    // Whatever the caller's array held is replaced; entry i belongs to system i.
    hashes.resize_initialized(m_Systems.size());
    for (size_t i = 0; i < m_Systems.size(); ++i)
        hashes[i] = m_Systems[i].radiositySystemHash;
}

int EnlightenSceneMapping::FindSceneRange(int sceneHandle) const
{
    return FindSceneRangeIn(m_SceneRanges, sceneHandle);
}

bool EnlightenSceneMapping::FindTerrainChunks(InstanceID renderer, int& firstSystem, int& chunksX, int& chunksY) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        // A terrain record holds no renderer id, so the terrain is recognised by the renderer of
        // its first system.
        const EnlightenRendererInformation* first = GetSystemRenderer(terrain.firstSystemId);
        if (first != nullptr && first->renderer.GetInstanceID() == renderer)
        {
            firstSystem = terrain.firstSystemId;
            chunksX = terrain.numChunksInX;
            chunksY = terrain.numChunksInY;
            return true;
        }
    }
    return false;
}

bool EnlightenSceneMapping::GetTerrainChunkScaleOffset(
    Vector4f& scaleOffset, InstanceID renderer, const Hash128& inputSystemHash) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        const EnlightenRendererInformation* first = GetSystemRenderer(terrain.firstSystemId);
        if (first == nullptr || first->renderer.GetInstanceID() != renderer || terrain.numChunksInX <= 0
            || terrain.numChunksInY <= 0)
            continue;
        // Multiplied in 64 bits, as the product of two large 32-bit counts would overflow an int.
        const int64_t chunks = int64_t(terrain.numChunksInX) * terrain.numChunksInY;
        for (int64_t j = 0; j < chunks; ++j)
        {
            // Not negative, because GetSystemRenderer has already turned away a negative
            // firstSystemId. Only the upper end is left to check.
            const int64_t system = terrain.firstSystemId + j;
            if (system >= int64_t(m_Systems.size()) || !(m_Systems[size_t(system)].inputSystemHash == inputSystemHash))
                continue;
            // Chunks run row by row along X, so j % X is the column and j / X the row. With 4 x 2
            // chunks and j = 6 that is column 2, row 1: scale (0.25, 0.5), offset (0.5, 0.5).
            const float x = float(terrain.numChunksInX);
            const float y = float(terrain.numChunksInY);
            scaleOffset = Vector4f(1.0f / x, 1.0f / y, float(j % terrain.numChunksInX) / x,
                float(j / terrain.numChunksInX) / y);
            return true;
        }
    }
    return false;
}

bool EnlightenSceneMapping::FindTerrainChunksBySystemHash(int& chunksX, int& chunksY, const Hash128& inputSystemHash) const
{
    for (const EnlightenTerrainChunksInformation& terrain : m_TerrainChunks)
    {
        // Only the first system of each terrain is compared; the hash of a later chunk does not
        // identify its terrain here, unlike in GetTerrainChunkScaleOffset.
        if (terrain.firstSystemId >= 0 && size_t(terrain.firstSystemId) < m_Systems.size()
            && m_Systems[size_t(terrain.firstSystemId)].inputSystemHash == inputSystemHash)
        {
            chunksX = terrain.numChunksInX;
            chunksY = terrain.numChunksInY;
            return true;
        }
    }
    return false;
}

int EnlightenSceneMapping::FindSystemByInputHash(const Hash128& hash) const
{
    // A linear search: when systems share a hash, the one with the lowest index wins.
    for (size_t i = 0; i < m_Systems.size(); ++i)
    {
        if (m_Systems[i].inputSystemHash == hash)
            return int(i);
    }
    return -1;
}

const EnlightenSystemInformation* EnlightenSceneMapping::GetSystemByInputHash(const Hash128& hash) const
{
    const int index = FindSystemByInputHash(hash);
    return index >= 0 ? &m_Systems[size_t(index)] : nullptr;
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlas(const EnlightenSystemInformation* system) const
{
    // Taking null here lets GetSystemAtlasByInputHash pass on a failed system lookup without a
    // test of its own.
    if (system == nullptr || system->atlasIndex < 0 || size_t(system->atlasIndex) >= m_SystemAtlases.size())
        return nullptr;
    return &m_SystemAtlases[size_t(system->atlasIndex)];
}

const EnlightenSystemAtlasInformation* EnlightenSceneMapping::GetSystemAtlasByInputHash(const Hash128& hash) const
{
    return GetSystemAtlas(GetSystemByInputHash(hash));
}

Vector4f EnlightenSceneMapping::GetRendererDynamicLightmapST(
    const void* renderer, RendererLightmapScaleOffsetQuery query, const EnlightenRendererInformation& info)
{
    Vector4f own;
    // Without a transform of the renderer's own there is nothing to undo, and the stored one
    // applies as it is.
    if (renderer == nullptr || query == nullptr || !query(renderer, own))
        return info.dynamicLightmapSTInSystem;
    const Vector4f& st = info.dynamicLightmapSTInSystem;
    // Undoes the renderer's own transform, then applies the stored one, for coordinates that
    // already went through the former. In x, with st scale 0.5 and offset 0.25 and own scale 0.5
    // and offset 0.5, the result is scale 1, offset -0.25: u = 1 becomes 1 by own, then 0.75, the
    // same as 1 * 0.5 + 0.25. The own scales are divisors and must not be zero.
    return Vector4f(st.x / own.x, st.y / own.y, st.z - st.x * own.z / own.x, st.w - st.y * own.w / own.y);
}

void EnlightenSceneMapping::SetSingleSceneRange(int sceneHandle)
{
    m_SceneRanges.clear();
    // A mapping without systems ends up with no range at all, so FindSceneRange answers -1 for its
    // scene.
    if (!m_Systems.empty())
        AppendSceneRange(sceneHandle, 0, int(m_Systems.size()), m_SceneRanges);
}

void EnlightenSceneMapping::AppendSceneRange(
    int sceneHandle, int firstSystem, int systemCount, dynamic_array<EnlightenSceneRange>& ranges)
{
    EnlightenSceneRange& range = ranges.emplace_back();
    range.sceneHandle = sceneHandle;
    range.firstSystem = firstSystem;
    range.systemCount = systemCount;
}

void EnlightenSceneMapping::AppendSceneData(int sceneHandle, const EnlightenSceneMapping& other)
{
    // The sizes before the insertions are both the start of the new records and the amount their
    // indices must grow by, so they are read first.
    const int32_t renderers = int32_t(m_Renderers.size());
    const int32_t systems = int32_t(m_Systems.size());
    const int32_t atlases = int32_t(m_SystemAtlases.size());
    const size_t terrains = m_TerrainChunks.size();
    // Added even when the other mapping has no systems, so the scene can still be found and
    // removed by its range.
    AppendSceneRange(sceneHandle, systems, int(other.m_Systems.size()), m_SceneRanges);

    m_Renderers.insert(m_Renderers.end(), other.m_Renderers.begin(), other.m_Renderers.end());
    m_Systems.insert(m_Systems.end(), other.m_Systems.begin(), other.m_Systems.end());
    m_SystemAtlases.insert(m_SystemAtlases.end(), other.m_SystemAtlases.begin(), other.m_SystemAtlases.end());
    m_TerrainChunks.insert(m_TerrainChunks.end(), other.m_TerrainChunks.begin(), other.m_TerrainChunks.end());

    // Only the appended records are shifted. With 3 systems already present, an appended systemId
    // of 1 becomes 4.
    for (size_t i = size_t(renderers); i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId += systems;
    for (size_t i = size_t(systems); i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex += uint32_t(renderers);
        m_Systems[i].atlasIndex += atlases;
    }
    for (size_t i = size_t(atlases); i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId += systems;
    for (size_t i = terrains; i < m_TerrainChunks.size(); ++i)
        m_TerrainChunks[i].firstSystemId += systems;
    // Needed before the next FindRenderer, which would otherwise miss the appended renderers.
    RebuildRendererIndex();
}

std::pair<int32_t, int32_t> EnlightenSceneMapping::RemoveSceneData(int rangeIndex)
{
    if (rangeIndex < 0 || size_t(rangeIndex) >= m_SceneRanges.size())
        return {-1, 0};
    // Read before the range is erased; it means last in the array, not the only one left.
    const bool wasLast = size_t(rangeIndex) + 1 == m_SceneRanges.size();
    // Stored counts are clamped to the arrays: a damaged mapping loses what it names, never more.
    const size_t s = std::min(size_t(std::max(m_SceneRanges[size_t(rangeIndex)].firstSystem, 0)), m_Systems.size());
    // A negative count becomes 0, and s + n cannot pass the end of m_Systems.
    const size_t n = std::min(size_t(std::max(m_SceneRanges[size_t(rangeIndex)].systemCount, 0)), m_Systems.size() - s);

    size_t firstRenderer = m_Renderers.size();
    size_t k = 0;
    size_t e = m_SystemAtlases.size();
    size_t d = 0;
    // With no systems to remove, firstRenderer and e stay at the array ends, so the renderer and
    // atlas erasures and shifts below touch nothing.
    if (n > 0)
    {
        // The scene's renderers are taken as one run, from the start of its first system to the
        // end of its last. If those are at index 4 and at index 9 with 3 renderers, the run ends
        // at 12 and k is 8. This relies on the systems keeping their renderers in system order.
        firstRenderer = std::min(size_t(m_Systems[s].rendererIndex), m_Renderers.size());
        const EnlightenSystemInformation& last = m_Systems[s + n - 1];
        const size_t endRenderer = std::min(size_t(last.rendererIndex) + last.rendererSize, m_Renderers.size());
        k = endRenderer > firstRenderer ? endRenderer - firstRenderer : 0;
        int32_t lowest = m_Systems[s].atlasIndex;
        int32_t highest = m_Systems[s].atlasIndex;
        // Atlas indices need not rise with the system index, so the whole run is searched for its
        // lowest and highest. Lowest 2 and highest 4 give e = 2 and d = 5, three atlases to
        // remove. Every atlas between them goes, so none may belong to another scene.
        for (size_t i = s; i < s + n; ++i)
        {
            lowest = std::min(lowest, m_Systems[i].atlasIndex);
            highest = std::max(highest, m_Systems[i].atlasIndex);
        }
        e = std::min(size_t(std::max(lowest, 0)), m_SystemAtlases.size());
        d = std::min(size_t(std::max(highest, 0)) + 1, m_SystemAtlases.size());
    }
    // Reached when n is 0, where d starts below e; it turns the pair into an empty run and keeps
    // the subtraction from wrapping.
    if (d < e)
        d = e;
    const size_t removedAtlases = d - e;

    // All bounds are fixed by now, as they come from system records that these erasures destroy.
    EraseRange(m_Renderers, firstRenderer, k);
    EraseRange(m_Systems, s, n);
    m_SceneRanges.erase(m_SceneRanges.begin() + rangeIndex);
    EraseRange(m_SystemAtlases, e, removedAtlases);

    // Renderers behind the gap belong to later systems, which have all moved down by n.
    for (size_t i = firstRenderer; i < m_Renderers.size(); ++i)
        m_Renderers[i].systemId -= int32_t(n);
    for (size_t i = s; i < m_Systems.size(); ++i)
    {
        m_Systems[i].rendererIndex -= uint32_t(k);
        m_Systems[i].atlasIndex -= int32_t(removedAtlases);
    }
    // The erased range's successor now sits at rangeIndex, so the shift starts there.
    for (size_t i = size_t(rangeIndex); i < m_SceneRanges.size(); ++i)
        m_SceneRanges[i].firstSystem -= int32_t(n);
    for (size_t i = e; i < m_SystemAtlases.size(); ++i)
        m_SystemAtlases[i].firstSystemId -= int32_t(n);

    const int32_t begin = int32_t(s);
    const int32_t end = int32_t(s + n);
    dynamic_array<EnlightenTerrainChunksInformation> kept(kMemGI);
    // Each terrain is a copy, edited before it is kept. With systems 3 and 4 removed, a terrain
    // starting at 3 is dropped, one at 7 moves to 5 and one at 1 stays.
    for (EnlightenTerrainChunksInformation terrain : m_TerrainChunks)
    {
        if (terrain.firstSystemId >= begin && terrain.firstSystemId < end)
            continue;
        if (terrain.firstSystemId >= end)
            terrain.firstSystemId -= int32_t(n);
        kept.push_back(terrain);
    }
    m_TerrainChunks = std::move(kept);
    // The renderer positions behind the gap have changed, so the old index would lead to wrong
    // entries.
    RebuildRendererIndex();

    if (wasLast)
        return {-1, 0};
    // An atlas index of d or more takes the second value as its shift: with (5, -3), index 6
    // becomes 3.
    return {int32_t(d), -int32_t(removedAtlases)};
}

void EnlightenSceneMapping::RebuildRendererIndex()
{
    m_RendererIndex.clear();
    m_RendererIndex.reserve(m_Renderers.size());
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        m_RendererIndex.push_back({m_Renderers[i].renderer.GetInstanceID(), int32_t(i)});
    // A stable sort keeps entries with equal ids in array order, and puts them side by side as
    // unique needs.
    std::stable_sort(m_RendererIndex.begin(), m_RendererIndex.end(),
        [](const std::pair<InstanceID, int32_t>& a, const std::pair<InstanceID, int32_t>& b) { return a.first < b.first; });
    // The first of equal ids survives: for an id at positions 2 and 5, FindRenderer answers the
    // entry at 2.
    const auto end = std::unique(m_RendererIndex.begin(), m_RendererIndex.end(),
        [](const std::pair<InstanceID, int32_t>& a, const std::pair<InstanceID, int32_t>& b) { return a.first == b.first; });
    m_RendererIndex.erase(end, m_RendererIndex.end());
}

/*
 * Owns the GI blocks in two maps keyed by hash and tracks which hashes are pending or loaded.
 * Loading reads a block through the file readers and puts it into the map entry; a complete system
 * core or probe set then marks its hash as pending. CommitPending moves pending hashes to the
 * loaded sets, and the release functions compare only those loaded sets with what is wanted.
 * Unloading clears a hash from the map and from both sets, so the three stay in step.
 */
#include "Runtime/GlobalIllumination/GIDataStore.h"

#include "Platform/GIKit/GIKitBlockReaders.h"
#include "Runtime/GlobalIllumination/GIBlockReaders.h"

// The member pointer picks the block to fill, so one body serves all five kinds. The lambdas
// passed in leave the readers' platform and silent arguments at their defaults, so a successful
// read means a non-null block.
template<class Block, class Reader>
bool GIDataStore::LoadSystemBlock(
    std::string_view base, const Hash128& system, Block* RadiosityData::*field, Reader read)
{
    // Read into a local first: a failed read leaves existing data alone and creates no map entry.
    Block* block = nullptr;
    if (!read(block, base, system))
        return false;
    RadiosityData& data = m_SystemData[system];
    // A reload replaces the block instead of leaking the one before.
    RadiosityData old;
    // A temporary holding just this one block lets Release free it whatever its type, while the
    // entry's other blocks stay.
    old.*field = data.*field;
    old.Release();
    data.*field = block;
    return true;
}

bool GIDataStore::LoadInputWorkspace(std::string_view base, const Hash128& system)
{
    return LoadSystemBlock(base, system, &RadiosityData::inputWorkspace,
        [](Enlighten::InputWorkspace*& block, std::string_view folder, const Hash128& hash)
        { return ReadInputWorkspace(block, folder, hash); });
}

bool GIDataStore::LoadVisibilityData(std::string_view base, const Hash128& system)
{
    return LoadSystemBlock(base, system, &RadiosityData::visibilityData,
        [](Enlighten::PrecomputedVisibilityData*& block, std::string_view folder, const Hash128& hash)
        { return ReadVisibilityData(block, folder, hash); });
}

bool GIDataStore::LoadMaterialData(std::string_view base, const Hash128& system)
{
    return LoadSystemBlock(base, system, &RadiosityData::materialData,
        [](Enlighten::ClusterAlbedoWorkspaceMaterialData*& block, std::string_view folder, const Hash128& hash)
        { return ReadClusterAlbedoWorkspaceMaterialData(block, folder, hash); });
}

bool GIDataStore::LoadSystemCore(std::string_view base, const Hash128& system)
{
    if (!LoadSystemBlock(base, system, &RadiosityData::system,
            [](Enlighten::RadSystemCore*& block, std::string_view folder, const Hash128& hash)
            { return ReadRadSystemCore(block, folder, hash); }))
        return false;
    // Stops at the first failure, so the chart map is not read when the texture is missing.
    const bool loaded = LoadSystemBlock(base, system, &RadiosityData::rgbxTexture,
                            [](Geo::GeoRGBXTexture*& block, std::string_view folder, const Hash128& hash)
                            { return ReadRGBXTexture(block, folder, hash); })
        && LoadSystemBlock(base, system, &RadiosityData::ecmData,
            [](EcmData*& block, std::string_view folder, const Hash128& hash)
            { return ReadEcmData(block, folder, hash); });
    if (!loaded)
    {
        // This also drops a workspace, visibility or material block loaded earlier for the same
        // hash; those have to be loaded again.
        UnloadSystem(system);
        return false;
    }
    // Only this function marks a system as pending; the three single-block loaders fill the entry
    // without announcing it.
    m_PendingSystems.Append(system);
    return true;
}

bool GIDataStore::LoadProbeSet(std::string_view base, const Hash128& probeSet)
{
    Enlighten::RadProbeSetCore* core = nullptr;
    if (!ReadRadProbeSetCore(core, base, probeSet))
        return false;
    ProbeSetData& data = m_ProbeSetData[probeSet];
    Enlighten::FreeRadProbeSetCore(data.probeSetCore);
    // The core is stored before the positions are read, so the entry owns it and the unload below
    // frees it if they fail.
    data.probeSetCore = core;
    ProbeSetPositions* positions = nullptr;
    if (!ReadProbeSetPositions(positions, base, probeSet))
    {
        // This erases the entry that data refers to, so data must not be used afterwards.
        UnloadProbeSet(probeSet);
        return false;
    }
    DestroyProbeSetPositions(data.positions);
    data.positions = positions;
    m_PendingProbeSets.Append(probeSet);
    return true;
}

// Calling this for an unknown hash is harmless to the maps. Pass a hash that lives outside the
// store's own containers, because it is still read after the map entry is erased.
void GIDataStore::UnloadSystem(const Hash128& system)
{
    const auto found = m_SystemData.find(system);
    if (found != m_SystemData.end())
    {
        // Released before the erase, since the entry's pointers vanish with it.
        found->second.Release();
        m_SystemData.erase(found);
    }
    // Taken out of both sets, because the system may be in either one depending on whether a
    // commit has happened.
    m_LoadedSystems.Erase(system);
    m_PendingSystems.Erase(system);
}

GIDataStore::~GIDataStore()
{
    for (auto& [hash, data] : m_SystemData)
        data.Release();
    for (auto& [hash, data] : m_ProbeSetData)
        data.Release();
}

void GIDataStore::UnloadProbeSet(const Hash128& probeSet)
{
    const auto found = m_ProbeSetData.find(probeSet);
    if (found != m_ProbeSetData.end())
    {
        found->second.Release();
        m_ProbeSetData.erase(found);
    }
    m_LoadedProbeSets.Erase(probeSet);
    m_PendingProbeSets.Erase(probeSet);
}

void GIDataStore::CommitPending()
{
    for (const Hash128& system : m_PendingSystems)
        m_LoadedSystems.Append(system);
    // Emptied so that the next commit does not add the same hashes again.
    m_PendingSystems.Clear();
    for (const Hash128& probeSet : m_PendingProbeSets)
        m_LoadedProbeSets.Append(probeSet);
    m_PendingProbeSets.Clear();
}

void GIDataStore::ReleaseUnwantedSystems(SortedIdSet<Hash128>& wanted)
{
    SortedIdSetDiff<Hash128> diff;
    // Only committed systems are compared; one that is merely pending survives even when it is not
    // wanted.
    if (SortedIdSet<Hash128>::Diff(m_LoadedSystems, wanted, diff) == 0)
        return;
    // Loops over the separate difference list because UnloadSystem changes m_LoadedSystems during
    // the loop.
    for (const Hash128& system : diff.removed)
        UnloadSystem(system);
}

void GIDataStore::ReleaseUnwantedProbeSets(SortedIdSet<Hash128>& wanted)
{
    SortedIdSetDiff<Hash128> diff;
    if (SortedIdSet<Hash128>::Diff(m_LoadedProbeSets, wanted, diff) == 0)
        return;
    for (const Hash128& probeSet : diff.removed)
        UnloadProbeSet(probeSet);
}

// Finds an entry as soon as any block was stored, so a result does not mean that the system is
// loaded or complete. The pointer stays valid while other entries come and go, but not past the
// unloading of this one.
RadiosityData* GIDataStore::FindSystemData(const Hash128& system)
{
    const auto found = m_SystemData.find(system);
    return found != m_SystemData.end() ? &found->second : nullptr;
}

// Follows the same lifetime rule as FindSystemData; null means that the hash has no entry.
ProbeSetData* GIDataStore::FindProbeSetData(const Hash128& probeSet)
{
    const auto found = m_ProbeSetData.find(probeSet);
    return found != m_ProbeSetData.end() ? &found->second : nullptr;
}

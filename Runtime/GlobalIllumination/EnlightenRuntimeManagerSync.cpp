// The scene data side of the runtime manager: which systems and probe sets the kit holds, their
// precomputed data, the probe output and the published atlas textures.
#include "Runtime/Cameras/Settings/LightmapSettings.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/GlobalIllumination/AtlasedSystem.h"
#include "Runtime/GlobalIllumination/EnlightenRuntimeManager.h"
#include "Runtime/GlobalIllumination/HLRTManager.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/EnlightenSceneMapping.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace
{
// The kit names its objects by GeoGuid while the maps here are keyed by Hash128. This and HashOf
// copy the same two 64-bit halves in the same order, so an id survives the round trip unchanged
// and can serve as a key on both sides.
Geo::GeoGuid GuidOf(const Hash128& hash)
{
    return Geo::GeoGuid {hash.u64[0], hash.u64[1]};
}

Hash128 HashOf(const Geo::GeoGuid& guid)
{
    Hash128 hash;
    hash.u64[0] = guid.A;
    hash.u64[1] = guid.B;
    return hash;
}
} // namespace

// Works on a copy, so the light probes' own list keeps its order. With B at offset 0 and A at
// offset 40, the copy reads A 40, B 0, which is the order FindFirstProbe's binary search depends
// on.
GIProbeSetIndex EnlightenRuntimeManager::MakeProbeSetIndex(const LightProbes* probes)
{
    GIProbeSetIndex index(kMemGI);
    if (probes == nullptr)
        return index;
    index = probes->GetData().m_ProbeSets;
    // Stable, so if a hash occurs twice its entries keep their relative order and the lookup finds
    // the one that came first in the light probes.
    std::stable_sort(
        index.begin(), index.end(), [](const ProbeSetIndex& a, const ProbeSetIndex& b) { return a.m_Hash < b.m_Hash; });
    return index;
}

int32_t EnlightenRuntimeManager::FindFirstProbe(const GIProbeSetIndex& index, const Hash128& hash)
{
    // lower_bound gives the first entry not less than the hash, which may be a different probe set
    // or the end. Hence both tests below: with A and C in the index, a search for B lands on C and
    // must answer -1.
    const auto found = std::lower_bound(index.begin(), index.end(), hash,
        [](const ProbeSetIndex& entry, const Hash128& key) { return entry.m_Hash < key; });
    return found != index.end() && found->m_Hash == hash ? found->m_Offset : -1;
}

Hash128 EnlightenRuntimeManager::FindDataHash(const Hash128& kitId) const
{
    const auto found = m_IdToDataHash.find(kitId);
    return found != m_IdToDataHash.end() ? found->second : Hash128();
}

// The order matters: load data, size the probe output, make sure there is an update manager,
// change the kit's objects, and only then release data nobody wants. The kit objects point into
// the data store, so they have to leave before their data does. Load results are not checked here;
// whatever could not be loaded is simply not added.
void EnlightenRuntimeManager::SyncGIData(const CoreString& folder)
{
    // Lets queued kit work finish before the data, the output buffer and the kit objects it may be
    // using are changed below.
    if (m_UpdateManager != nullptr)
        m_UpdateManager->FlushAndWait();
    const LightmapSettings* settings = GetLightmapSettingsIfPresent();
    LightProbes* probes = settings != nullptr ? settings->GetLightProbes() : nullptr;

    // Without a scene mapping or light probes the wanted set stays empty, so the sync takes out
    // whatever was loaded for an earlier scene.
    SortedIdSet<Hash128> wantedSystems {kMemTempAlloc};
    if (const EnlightenSceneMapping* mapping = GetSceneMapping())
        for (const EnlightenSystemInformation& system : mapping->GetSystems())
            wantedSystems.Append(system.radiositySystemHash);
    SortedIdSet<Hash128> wantedProbeSets {kMemTempAlloc};
    if (probes != nullptr)
    {
        for (const ProbeSetIndex& set : probes->GetData().m_ProbeSets)
            wantedProbeSets.Append(set.m_Hash);
        probes->BuildProbeSetLookup();
    }

    LoadMissingSystemData(folder, wantedSystems);
    LoadMissingProbeSetData(folder, wantedProbeSets);
    const size_t probeCount = probes != nullptr ? probes->GetProbeCount() : 0;
    // An equal probe count is not enough to keep the old values: other probe sets may now lie at
    // the same offsets, and their probes would show light solved for the previous ones until the
    // kit writes them.
    if (probeCount != m_ProbeOutput.size() || !wantedProbeSets.SameContent(m_DataStore.GetLoadedProbeSets()))
        ResizeProbeOutput(probeCount);
    const GIProbeSetIndex index = MakeProbeSetIndex(probes);
    if (m_UpdateManager == nullptr)
        RecreateUpdateManager();

    SyncSystems(wantedSystems, true);
    SyncProbeSets(wantedProbeSets, true, index);
    m_DataStore.CommitPending();
    m_DataStore.ReleaseUnwantedSystems(wantedSystems);
    m_DataStore.ReleaseUnwantedProbeSets(wantedProbeSets);
    // A second pass, now against what the store really holds instead of what the scene asked for.
    // If both sets already match, the diffs are empty and it changes nothing.
    SyncWithLoadedData(index);
    // Done even when the owner is unchanged, because a resize has detached the buffer and may have
    // moved it.
    if (probes != nullptr)
        AttachProbeOutput(*probes);

    // New systems need albedo and emission, so materials are queued again. The all-ones signature
    // is a marker meant to differ from the one computed next, including the zero used when
    // environment lighting is not real time, so UpdateEnvironment sees a change.
    if (settings != nullptr && settings->GetGISettings().m_EnableRealtimeLightmaps)
    {
        QueueAllMaterialUpdates();
        // Sends the environment again after new GI data.
        m_EnvironmentSignature.u64[0] = m_EnvironmentSignature.u64[1] = ~uint64_t(0);
    }
    PublishAtlasTextures();
}

bool EnlightenRuntimeManager::LoadMissingSystemData(const CoreString& folder, SortedIdSet<Hash128>& wanted)
{
    bool all = true;
    // Append leaves ordering to a later step, so the set is sorted before its elements are walked.
    wanted.EnsureSorted();
    for (const Hash128& hash : wanted.GetElements())
    {
        if (m_DataStore.FindSystemData(hash) != nullptr)
            continue;
        // All four, even after a failure: what did load is kept for the next sync.
        bool loaded = m_DataStore.LoadInputWorkspace(folder.c_str(), hash);
        // The &= operator evaluates its right side even when loaded is already false, which &&
        // would not. One failure among the four still leaves the result false.
        loaded &= m_DataStore.LoadVisibilityData(folder.c_str(), hash);
        loaded &= m_DataStore.LoadSystemCore(folder.c_str(), hash);
        loaded &= m_DataStore.LoadMaterialData(folder.c_str(), hash);
        if (!loaded)
        {
            RADIR_LOG_ERROR(
                FormatString("Failed loading Enlighten system data for hash: 0x%s", Hash128ToString(hash).c_str())
                    .c_str());
            all = false;
        }
    }
    return all;
}

bool EnlightenRuntimeManager::LoadMissingProbeSetData(const CoreString& folder, SortedIdSet<Hash128>& wanted)
{
    bool all = true;
    wanted.EnsureSorted();
    // The load is tried only when the store does not have the probe set yet. A failure clears the
    // result but does not stop the loop, so the remaining probe sets still get their chance.
    for (const Hash128& hash : wanted.GetElements())
        if (m_DataStore.FindProbeSetData(hash) == nullptr && !m_DataStore.LoadProbeSet(folder.c_str(), hash))
            all = false;
    return all;
}

// The owner is remembered by instance id, not by pointer, so light probes destroyed in the
// meantime resolve to null and are skipped.
void EnlightenRuntimeManager::DetachProbeOutput()
{
    // The light probes keep the buffer's address: never leave it with them across a resize.
    if (auto* probes = Object::DynamicCast<LightProbes>(Object::IDToPointer(m_ProbeOutputOwner)))
        probes->SetRealtimeSource(nullptr);
    m_ProbeOutputOwner = 0;
}

void EnlightenRuntimeManager::AttachProbeOutput(LightProbes& probes)
{
    // Only one LightProbes object may hold the buffer's address. When the owner changes, the old
    // one is cleared first, since a later resize reaches only the recorded owner.
    if (probes.GetInstanceID() != m_ProbeOutputOwner)
        DetachProbeOutput();
    // An empty buffer has no first record to take the address of, so the source is then null with
    // a count of zero.
    const LightProbeRealtimeSource source {
        m_ProbeOutput.empty() ? nullptr : m_ProbeOutput[0].coefficients, m_ProbeOutput.size()};
    probes.SetRealtimeSource(&source);
    m_ProbeOutputOwner = probes.GetInstanceID();
}

void EnlightenRuntimeManager::ResizeProbeOutput(size_t probeCount)
{
    // The kit writes into the buffer from its thread.
    if (m_UpdateManager != nullptr)
        m_UpdateManager->FlushAndWait();
    DetachProbeOutput();
    // The contents are undefined after this call; the memset below makes unsolved probes read as
    // black instead of random light.
    m_ProbeOutput.resize_uninitialized(probeCount);
    if (probeCount != 0)
        std::memset(m_ProbeOutput.data(), 0, probeCount * sizeof(GIProbeOutputRecord));
}

// Compares data hashes. With A and B loaded and B and C wanted, the diff lists A as removed, with
// its kit id, and C as added, while B is left alone and keeps its solved state.
void EnlightenRuntimeManager::SyncSystems(SortedIdSet<Hash128>& wanted, bool unload)
{
    SortedIdSetDiff<IdWithHashValue, Hash128> diff;
    if (SortedIdSet<IdWithHashValue>::Diff(m_LoadedSystems, wanted, diff) == 0)
        return;
    // Kit objects go first, then the data they point into.
    ApplySystemChanges(diff);
    if (unload)
        UnloadRemovedSystemData(diff);
}

void EnlightenRuntimeManager::SyncProbeSets(SortedIdSet<Hash128>& wanted, bool unload, const GIProbeSetIndex& index)
{
    SortedIdSetDiff<IdWithHashValue, Hash128> diff;
    if (SortedIdSet<IdWithHashValue>::Diff(m_LoadedProbeSets, wanted, diff) == 0)
        return;
    ApplyProbeSetChanges(diff, index);
    if (unload)
        UnloadRemovedProbeSetData(diff);
}

void EnlightenRuntimeManager::SyncWithLoadedData(const GIProbeSetIndex& index)
{
    if (m_UpdateManager == nullptr)
        RecreateUpdateManager();
    // A kit that could not be made leaves nothing to sync (and no endless re-creation).
    if (m_UpdateManager == nullptr)
        return;
    SyncSystems(m_DataStore.GetLoadedSystems(), true);
    SyncProbeSets(m_DataStore.GetLoadedProbeSets(), true, index);
}

// Syncing against an empty set turns all that is loaded into removals. Nothing is added, so an
// empty probe-set index is enough.
void EnlightenRuntimeManager::RemoveAllKitObjects(bool unloadData)
{
    SortedIdSet<Hash128> none {kMemTempAlloc};
    SyncSystems(none, unloadData);
    SyncProbeSets(none, unloadData, GIProbeSetIndex(kMemTempAlloc));
}

void EnlightenRuntimeManager::RemoveKitObjects(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff, bool probeSets)
{
    // A removed element carries both names of the object: value is the kit id, used for the kit
    // and the maps, and id is the data hash, used for the loaded sets. Mixing them up would leave
    // stale entries behind.
    for (const IdWithHashValue& removed : diff.removed)
    {
        if (m_UpdateManager != nullptr)
        {
            if (probeSets)
                m_UpdateManager->RemoveProbeSet(GuidOf(removed.value));
            else
                m_UpdateManager->RemoveSystem(GuidOf(removed.value));
        }
        // The bookkeeping is cleared even without an update manager, so the maps never name
        // objects that a later manager does not have.
        m_IdToDataHash.erase(removed.value);
        if (probeSets)
        {
            m_KitProbeSets.erase(removed.value);
            m_LoadedProbeSets.Erase(removed.id);
        }
        else
        {
            m_KitSystems.erase(removed.value);
            m_LoadedSystems.Erase(removed.id);
        }
    }
}

void EnlightenRuntimeManager::ApplySystemChanges(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff)
{
    // Removals must come before additions. If rebaked data keeps kit id K but changes its hash
    // from H1 to H2, removing first erases K to H1 and then K to H2 is added; the other way round,
    // the removal would take out the new system.
    RemoveKitObjects(diff, false);
    if (m_UpdateManager != nullptr)
        for (const Hash128& hash : diff.added)
            AddSystem(hash);
    UpdateAllAfterChange(diff);
}

// A system or probe set that comes or goes changes the light the others receive, so idle ones
// are solved again too, whether or not the additions succeeded.
void EnlightenRuntimeManager::UpdateAllAfterChange(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff)
{
    if (m_UpdateManager != nullptr && (!diff.removed.empty() || !diff.added.empty()))
        m_UpdateManager->SetAllUpdateCounters(-1);
}

void EnlightenRuntimeManager::AddSystem(const Hash128& hash)
{
    RadiosityData* data = m_DataStore.FindSystemData(hash);
    if (data == nullptr || data->system == nullptr)
    {
        RADIR_LOG_WARNING(FormatString(
            "Error adding Enlighten system data: %s. RadiosityData is missing.", Hash128ToString(hash).c_str())
                              .c_str());
        return;
    }
    // The id comes from the precomputed system itself and differs in role from the hash the data
    // was loaded under. The kit, the material queue and the maps use this one.
    const Hash128 kitId = HashOf(data->system->id);
    const CoreString name = Hash128ToString(kitId);
    // Irradiance only: the other slots of the atlas are filled from the data, not solved.
    Enlighten::CpuSystem* system = m_UpdateManager->AllocateSystem(data->system, 1u << 0);
    if (system == nullptr)
    {
        RADIR_LOG_ERROR(
            FormatString("Error adding Enlighten system %s: Failed to allocate system.", name.c_str()).c_str());
        return;
    }
    if (!m_UpdateManager->AddSystem(system))
    {
        system->Release();
        m_UpdateManager->RemoveSystem(data->system->id);
        RADIR_LOG_ERROR(
            FormatString("Error adding Enlighten system %s: Failed to add system to manager.", name.c_str()).c_str());
        return;
    }
    m_UpdateManager->Enqueue(
        Enlighten::SetParameterCommand<Enlighten::CpuSystem, Geo::GeoGuid> {data->system->id, kEnvironmentId});
    // Recorded only once the kit has accepted the system. After any earlier return the hash is
    // still absent from the loaded set, so the next sync lists it as added and tries again.
    m_LoadedSystems.Append({hash, kitId});
    // The cast relies on the update manager's AllocateSystem producing AtlasedSystem objects;
    // changing what it allocates means changing this line too.
    m_KitSystems.emplace(kitId, static_cast<AtlasedSystem*>(system));
    m_IdToDataHash[kitId] = hash;
    // Its albedo and emission are rendered before the kit uses it.
    m_MaterialRenderQueue.Append(kitId);
}

void EnlightenRuntimeManager::ApplyProbeSetChanges(
    const SortedIdSetDiff<IdWithHashValue, Hash128>& diff, const GIProbeSetIndex& index)
{
    RemoveKitObjects(diff, true);
    if (m_UpdateManager == nullptr)
        return;
    for (const Hash128& hash : diff.added)
    {
        const ProbeSetData* data = m_DataStore.FindProbeSetData(hash);
        if (data == nullptr || data->probeSetCore == nullptr)
        {
            RADIR_LOG_WARNING(
                FormatString("Error adding Enlighten probeset %s: Data not available.", Hash128ToString(hash).c_str())
                    .c_str());
            continue;
        }
        // A probe set that could not be added stays out of the loaded set, which is what makes the
        // next sync retry it.
        if (AddProbeSet(hash, *data, index))
            m_LoadedProbeSets.Append({hash, HashOf(data->probeSetCore->id)});
    }
    UpdateAllAfterChange(diff);
}

bool EnlightenRuntimeManager::AddProbeSet(const Hash128& hash, const ProbeSetData& data, const GIProbeSetIndex& index)
{
    const int32_t first = FindFirstProbe(index, hash);
    if (first < 0)
        return false;
    const Enlighten::RadProbeSetCore* core = data.probeSetCore;
    // The kit writes the core's probe count of records from `first`: both come from files.
    if (size_t(first) > m_ProbeOutput.size() || core->probeCount > m_ProbeOutput.size() - size_t(first))
    {
        RADIR_LOG_ERROR(FormatString(
            "Error adding Enlighten probe set: Failed to allocate probe set %s.", Hash128ToString(hash).c_str())
                            .c_str());
        return false;
    }
    float* output = m_ProbeOutput.empty() ? nullptr : m_ProbeOutput[size_t(first)].coefficients;
    // The kit is given a raw address inside m_ProbeOutput and writes there from its own thread,
    // which is why the buffer may be resized only after a FlushAndWait.
    if (!m_UpdateManager->AddProbeSet(core, output))
    {
        RADIR_LOG_ERROR(FormatString("Error adding Enlighten probe set: Failed to add probe set %s to update manager.",
            Hash128ToString(hash).c_str())
                            .c_str());
        return false;
    }
    m_UpdateManager->Enqueue(
        Enlighten::SetParameterCommand<Enlighten::SolvedProbeSet, Geo::GeoGuid> {core->id, kEnvironmentId});
    const Hash128 kitId = HashOf(core->id);
    m_KitProbeSets[kitId] = core;
    m_IdToDataHash[kitId] = hash;
    return true;
}

void EnlightenRuntimeManager::UnloadRemovedSystemData(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff)
{
    for (const IdWithHashValue& removed : diff.removed)
    {
        // The kit's worker may still read the data.
        if (m_UpdateManager != nullptr)
            m_UpdateManager->FlushAndWait();
        // The removal from the kit was issued earlier by RemoveKitObjects; the wait above lets it
        // take effect before the memory goes.
        m_DataStore.UnloadSystem(removed.id);
    }
}

void EnlightenRuntimeManager::UnloadRemovedProbeSetData(const SortedIdSetDiff<IdWithHashValue, Hash128>& diff)
{
    for (const IdWithHashValue& removed : diff.removed)
    {
        if (m_UpdateManager != nullptr)
            m_UpdateManager->FlushAndWait();
        m_DataStore.UnloadProbeSet(removed.id);
    }
}

void EnlightenRuntimeManager::PublishAtlasTextures()
{
    LightmapSettings* settings = GetLightmapSettingsIfPresent();
    const EnlightenSceneMapping* mapping = GetSceneMapping();
    if (settings == nullptr || mapping == nullptr)
        return;
    dynamic_array<LightmapSettings::TextureTriple> triples(kMemTempAlloc);
    const int32_t black = GetBlackTextureID();
    for (const EnlightenSystemAtlasInformation& atlas : mapping->GetSystemAtlases())
    {
        // Added before anything is checked, so atlas n always gets triple n, even when its system
        // or textures are missing.
        LightmapSettings::TextureTriple& triple = triples.emplace_back();
        // The first system's index comes from the scene file.
        const EnlightenSystemInformation* system
            = atlas.firstSystemId >= 0 && size_t(atlas.firstSystemId) < mapping->GetSystems().size()
            ? &mapping->GetSystems()[size_t(atlas.firstSystemId)]
            : nullptr;
        Texture2D* textures[3] = {};
        if (system != nullptr)
            for (int slot = 0; slot < 3; ++slot)
                textures[slot] = GetAtlasTexture(system->radiositySystemHash, slot);
        // Only slot 0, the irradiance that the kit solves, is worth a warning; a missing texture
        // in the other slots silently becomes black.
        if (system != nullptr && textures[0] == nullptr)
            RADIR_LOG_WARNING(FormatString("GI output for inputsystem: %s (%s) is missing.",
                Hash128ToString(system->inputSystemHash).c_str(), Hash128ToString(system->radiositySystemHash).c_str())
                                  .c_str());
        // An atlas whose firstSystemId is -1 has no system, so all three of its ids are the black
        // texture's.
        for (int slot = 0; slot < 3; ++slot)
            triple.ids[slot] = textures[slot] != nullptr ? textures[slot]->GetInstanceID() : black;
    }
    settings->SetRealtimeLightmapTextureIDs(triples);
}

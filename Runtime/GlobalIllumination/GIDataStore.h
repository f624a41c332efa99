#pragma once

#include "Runtime/GlobalIllumination/ProbeSetData.h"
#include "Runtime/GlobalIllumination/RadiosityData.h"
#include "Runtime/GlobalIllumination/SortedIdSet.h"

#include <map>
#include <string_view>

// The precomputed GI data the runtime holds, by system and probe-set hash. A system becomes
// pending once its core, RGBX texture and chart map are loaded, and loaded at the next commit;
// the other blocks may be missing. Unloading frees every block of the hash.
//
// Threads: main thread.
class GIDataStore
{
public:
    GIDataStore() = default;
    // Frees what is still held: data that loaded but never became a kit object is no one else's.
    ~GIDataStore();
    GIDataStore(const GIDataStore&) = delete;
    GIDataStore& operator=(const GIDataStore&) = delete;

    bool LoadInputWorkspace(std::string_view base, const Hash128& system);
    bool LoadVisibilityData(std::string_view base, const Hash128& system);
    bool LoadMaterialData(std::string_view base, const Hash128& system);
    // "rsc", then "rgb" and "ecm"; a failed "rgb" or "ecm" unloads the whole system.
    bool LoadSystemCore(std::string_view base, const Hash128& system);
    // "rpc", then "pos"; a failed "pos" unloads the probe set.
    bool LoadProbeSet(std::string_view base, const Hash128& probeSet);

    void UnloadSystem(const Hash128& system);
    void UnloadProbeSet(const Hash128& probeSet);
    void CommitPending();
    void ReleaseUnwantedSystems(SortedIdSet<Hash128>& wanted);
    void ReleaseUnwantedProbeSets(SortedIdSet<Hash128>& wanted);

    RadiosityData* FindSystemData(const Hash128& system);
    ProbeSetData* FindProbeSetData(const Hash128& probeSet);

    SortedIdSet<Hash128>& GetLoadedSystems() { return m_LoadedSystems; }
    SortedIdSet<Hash128>& GetPendingSystems() { return m_PendingSystems; }
    SortedIdSet<Hash128>& GetLoadedProbeSets() { return m_LoadedProbeSets; }
    SortedIdSet<Hash128>& GetPendingProbeSets() { return m_PendingProbeSets; }

private:
    template<class Block, class Reader>
    bool LoadSystemBlock(std::string_view base, const Hash128& system, Block* RadiosityData::*field, Reader read);

    SortedIdSet<Hash128> m_LoadedSystems {kMemDefault};
    SortedIdSet<Hash128> m_PendingSystems {kMemDefault};
    std::map<Hash128, RadiosityData> m_SystemData;
    SortedIdSet<Hash128> m_LoadedProbeSets {kMemDefault};
    SortedIdSet<Hash128> m_PendingProbeSets {kMemDefault};
    std::map<Hash128, ProbeSetData> m_ProbeSetData;
};

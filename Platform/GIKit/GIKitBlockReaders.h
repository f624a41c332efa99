#pragma once

#include "Platform/GIKit/GIKitBlocks.h"

namespace Enlighten
{
// Readers return null for a wrong tag or version, a damaged field or a failed allocation, and
// (except the cluster-material reader, which leaves that to the caller) a stream that reports a
// failed read. `sections` selects the optional sections kept in memory.
InputWorkspace* ReadInputWorkspaceFromStream(Geo::IGeoStream& stream, uint32_t sections);
RadSystemCore* ReadRadSystemCoreFromStream(Geo::IGeoStream& stream, uint32_t sections);
RadProbeSetCore* ReadRadProbeSetCoreFromStream(Geo::IGeoStream& stream, uint32_t sections);
// Reads the fields it finds even when the stream fails part-way: check IsOk afterwards.
ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialDataFromStream(Geo::IGeoStream& stream);
PrecomputedVisibilityData* ReadPrecomputedVisibilityDataFromStream(Geo::IGeoStream& stream);

// Null does nothing.
void FreeInputWorkspace(InputWorkspace* block);
void FreeRadSystemCore(RadSystemCore* block);
void FreeRadProbeSetCore(RadProbeSetCore* block);
void FreeClusterAlbedoWorkspaceMaterialData(ClusterAlbedoWorkspaceMaterialData* block);
void FreePrecomputedVisibilityData(PrecomputedVisibilityData* block);

inline constexpr uint32_t kAllSections = 0xFFFFFFFFu;
} // namespace Enlighten

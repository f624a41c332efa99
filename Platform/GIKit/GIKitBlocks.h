#pragma once

#include "Platform/GIKit/GeoTypes.h"

#include <cstdint>

// The precomputed blocks of the kit. Each block file starts with the kit's tag and a version
// (little-endian 32-bit words); what follows is this stand-in's own layout:
//
//   tag 0xAD105174, version, GeoGuid id (16 bytes), fixed fields of the block, section mask,
//   then one section per set mask bit (ascending): uint32 length and that many bytes.
//
// A reader keeps the sections its mask asks for and skips the others. Blocks and their data
// sections (16-byte aligned) come from the kit's allocator; the free functions release the
// sections first, then the block.
namespace Enlighten
{
inline constexpr uint32_t kBlockTag = 0xAD105174u;
inline constexpr uint32_t kInputWorkspaceVersion = 16;
inline constexpr uint32_t kClusterAlbedoVersion = 11;
inline constexpr uint32_t kRadSystemCoreVersion = 36;
inline constexpr uint32_t kRadProbeSetCoreVersion = 29;

inline constexpr int kBlockSectionCount = 4;
// Larger sections, point or cluster tables are refused as damage.
inline constexpr uint32_t kMaxBlockSectionBytes = 64u << 20;
inline constexpr uint32_t kMaxOutputSize = 8192;
// One input point record: position x, y, z (floats) and a flags word.
inline constexpr uint32_t kInputPointBytes = 16;

struct BlockSection
{
    uint32_t length = 0;
    void* data = nullptr;
};

struct BlockSections
{
    uint32_t mask = 0; // sections present in memory
    BlockSection section[kBlockSectionCount];
};

// "iws": the system's input points (fixed: uint32 point count, then count records).
struct InputWorkspace
{
    Geo::GeoGuid id;
    uint32_t pointCount = 0;
    void* points = nullptr;
    BlockSections sections;
};

// "rsc": the system's solver core (fixed: int32 output width, int32 output height).
struct RadSystemCore
{
    Geo::GeoGuid id;
    int32_t outputWidth = 0;
    int32_t outputHeight = 0;
    BlockSections sections;
};

// "caw": the system's cluster materials (fixed: uint32 cluster count, then one uint32 each;
// no sections).
struct ClusterAlbedoWorkspaceMaterialData
{
    Geo::GeoGuid id;
    uint32_t clusterCount = 0;
    uint32_t* clusterMaterials = nullptr;
};

// "rpc": a probe set's solver core (fixed: uint32 probe count).
struct RadProbeSetCore
{
    Geo::GeoGuid id;
    uint32_t probeCount = 0;
    BlockSections sections;
};

// "vis": an opaque visibility block, framed by a uint32 byte count only.
struct PrecomputedVisibilityData
{
    uint32_t length = 0;
    void* data = nullptr;
};
} // namespace Enlighten

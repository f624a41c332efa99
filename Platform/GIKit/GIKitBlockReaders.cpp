/*
 * Reads blocks from a stream into the kit allocator's memory, and frees them. Input workspaces,
 * system cores and probe sets share one path: header, fixed fields, then the sections the caller
 * asks for by bit mask; the other two blocks hold a single array each. A reader that gives up
 * frees what it has and returns null, so the Free functions must also cope with partly filled
 * blocks.
 */
#include "Platform/GIKit/GIKitBlockReaders.h"

#include "Platform/GIKit/GeoAllocator.h"

#include <cstring>
#include <new>

namespace Enlighten
{
namespace
{
bool ReadWord(Geo::IGeoStream& stream, uint32_t& value)
{
    // Reads one item of 4 bytes, so a partial word counts as a failure. The bytes are taken in the
    // host's order.
    return stream.Read(&value, 4, 1) == 1;
}

// Tag, version and id of a framed block.
bool ReadHeader(Geo::IGeoStream& stream, uint32_t version, Geo::GeoGuid& id)
{
    uint32_t tag = 0;
    uint32_t found = 0;
    if (!ReadWord(stream, tag) || tag != kBlockTag || !ReadWord(stream, found) || found != version)
        return false;
    return stream.Read(&id, sizeof(id), 1) == 1;
}

// `length` bytes into new 16-byte aligned memory; null for an empty or refused length.
void* ReadData(Geo::IGeoStream& stream, uint64_t length, const char* description, bool& ok)
{
    // Leaves `ok` as it was, which is how callers tell an empty array from a failed one. `ok` is
    // only ever cleared here, so it must be true on entry.
    if (length == 0)
        return nullptr;
    void* data = length <= kMaxBlockSectionBytes ? Geo::GeoAlignedMalloc(length, 16, description) : nullptr;
    // After a short read the memory is still returned, so the caller can store it in the block and
    // free it with the rest.
    if (data == nullptr || stream.Read(data, 1, length) != length)
        ok = false;
    return data;
}

void FreeSections(BlockSections& sections)
{
    for (BlockSection& section : sections.section)
    {
        Geo::GeoAlignedFree(section.data, "BlockSection");
        section = {};
    }
    sections.mask = 0;
}

bool ReadSections(Geo::IGeoStream& stream, uint32_t wanted, BlockSections& sections)
{
    uint32_t present = 0;
    // Refuses bits beyond the known sections, whose data could not be placed. Were the count 3, a
    // mask of 8 would leave 1 after the shift.
    if (!ReadWord(stream, present) || present >> kBlockSectionCount != 0)
        return false;
    bool ok = true;
    // Present sections follow one another in bit order, each with its length first; an absent one
    // takes no bytes. With present 5 and wanted 4, section 0 is jumped over and section 2 is read.
    for (int i = 0; i < kBlockSectionCount && ok; ++i)
    {
        const uint32_t bit = 1u << i;
        if ((present & bit) == 0)
            continue;
        uint32_t length = 0;
        if (!ReadWord(stream, length) || length > kMaxBlockSectionBytes)
            return false;
        if ((wanted & bit) == 0)
        {
            // The jump is not checked here; the caller asks the stream's IsOk after the last
            // section.
            stream.SetPosition(stream.GetPosition() + length);
            continue;
        }
        // Stored before `ok` is tested again, so a section that failed halfway is still found by
        // FreeSections. The mask bit is also set for a section of length 0, whose data is null.
        sections.section[i].length = length;
        sections.section[i].data = ReadData(stream, length, "BlockSection", ok);
        sections.mask |= bit;
    }
    return ok;
}

// Allocation and construction are separate steps because the memory comes from the kit's
// allocator; DeleteBlock undoes them in reverse.
template<class Block> Block* NewBlock(const char* description)
{
    void* memory = Geo::GeoAlignedMalloc(sizeof(Block), 16, description);
    return memory != nullptr ? new (memory) Block() : nullptr;
}

template<class Block> void DeleteBlock(Block* block, const char* description)
{
    if (block == nullptr)
        return;
    block->~Block();
    Geo::GeoAlignedFree(block, description);
}

// The three sectioned blocks: header and fixed fields (`readFixed`), then the sections; any
// failure frees what was read.
template<class Block, class ReadFixed>
Block* ReadSectionedBlock(Geo::IGeoStream& stream, uint32_t sections, const char* description, uint32_t version,
    ReadFixed readFixed, void (*free)(Block*))
{
    Block* block = NewBlock<Block>(description);
    if (block == nullptr)
        return nullptr;
    const bool ok = ReadHeader(stream, version, block->id) && readFixed(*block);
    // Sections are read only after the header and fixed fields have passed. IsOk comes last, to
    // catch stream errors that no read result showed.
    if (!ok || !ReadSections(stream, sections, block->sections) || !stream.IsOk())
    {
        free(block);
        return nullptr;
    }
    return block;
}
} // namespace

InputWorkspace* ReadInputWorkspaceFromStream(Geo::IGeoStream& stream, uint32_t sections)
{
    return ReadSectionedBlock<InputWorkspace>(
        stream, sections, "InputWorkspace", kInputWorkspaceVersion,
        [&stream](InputWorkspace& block)
        {
            // The count is bounded by a division before it is multiplied, so the size of the
            // points stays within the section limit.
            bool ok
                = ReadWord(stream, block.pointCount) && block.pointCount <= kMaxBlockSectionBytes / kInputPointBytes;
            if (ok)
                block.points = ReadData(stream, uint64_t(block.pointCount) * kInputPointBytes, "InputPoints", ok);
            return ok;
        },
        &FreeInputWorkspace);
}

RadSystemCore* ReadRadSystemCoreFromStream(Geo::IGeoStream& stream, uint32_t sections)
{
    return ReadSectionedBlock<RadSystemCore>(
        stream, sections, "RadSystemCore", kRadSystemCoreVersion,
        [&stream](RadSystemCore& block)
        {
            // Read as unsigned, so a width of 0xFFFFFFFF fails the upper bound; read as signed it
            // would be -1 and pass.
            uint32_t width = 0;
            uint32_t height = 0;
            const bool ok = ReadWord(stream, width) && ReadWord(stream, height) && width <= kMaxOutputSize
                && height <= kMaxOutputSize;
            block.outputWidth = int32_t(width);
            block.outputHeight = int32_t(height);
            return ok;
        },
        &FreeRadSystemCore);
}

RadProbeSetCore* ReadRadProbeSetCoreFromStream(Geo::IGeoStream& stream, uint32_t sections)
{
    return ReadSectionedBlock<RadProbeSetCore>(
        stream, sections, "RadProbeSetCore", kRadProbeSetCoreVersion,
        [&stream](RadProbeSetCore& block)
        { return ReadWord(stream, block.probeCount) && block.probeCount <= kMaxBlockSectionBytes / 4; },
        &FreeRadProbeSetCore);
}

ClusterAlbedoWorkspaceMaterialData* ReadClusterAlbedoWorkspaceMaterialDataFromStream(Geo::IGeoStream& stream)
{
    ClusterAlbedoWorkspaceMaterialData* block
        = NewBlock<ClusterAlbedoWorkspaceMaterialData>("ClusterAlbedoWorkspaceMaterialData");
    if (block == nullptr)
        return nullptr;
    if (!ReadHeader(stream, kClusterAlbedoVersion, block->id) || !ReadWord(stream, block->clusterCount)
        || block->clusterCount > kMaxBlockSectionBytes / 4)
    {
        FreeClusterAlbedoWorkspaceMaterialData(block);
        return nullptr;
    }
    // Like the kit this stands in for, a short table is not noticed here: the stream says so.
    bool ok = true;
    block->clusterMaterials
        = static_cast<uint32_t*>(ReadData(stream, uint64_t(block->clusterCount) * 4, "ClusterMaterials", ok));
    // A count of 0 is a valid block with a null table. A null table with a count above 0 means the
    // memory was not obtained.
    if (block->clusterCount != 0 && block->clusterMaterials == nullptr)
    {
        FreeClusterAlbedoWorkspaceMaterialData(block);
        return nullptr;
    }
    return block;
}

PrecomputedVisibilityData* ReadPrecomputedVisibilityDataFromStream(Geo::IGeoStream& stream)
{
    PrecomputedVisibilityData* block = NewBlock<PrecomputedVisibilityData>("PrecomputedVisibilityData");
    if (block == nullptr)
        return nullptr;
    // This block has no tag, version or id: its length comes first, then the bytes. A length of 0
    // gives a valid block with null data.
    bool ok = ReadWord(stream, block->length);
    if (ok)
        block->data = ReadData(stream, block->length, "VisibilityData", ok);
    if (!ok || !stream.IsOk())
    {
        FreePrecomputedVisibilityData(block);
        return nullptr;
    }
    return block;
}

void FreeInputWorkspace(InputWorkspace* block)
{
    if (block == nullptr)
        return;
    // Sections and points go first, as their pointers are held in the block itself.
    FreeSections(block->sections);
    Geo::GeoAlignedFree(block->points, "InputPoints");
    DeleteBlock(block, "InputWorkspace");
}

void FreeRadSystemCore(RadSystemCore* block)
{
    // Only the access to the sections needs this check, since DeleteBlock returns on null.
    if (block != nullptr)
        FreeSections(block->sections);
    DeleteBlock(block, "RadSystemCore");
}

void FreeRadProbeSetCore(RadProbeSetCore* block)
{
    if (block != nullptr)
        FreeSections(block->sections);
    DeleteBlock(block, "RadProbeSetCore");
}

void FreeClusterAlbedoWorkspaceMaterialData(ClusterAlbedoWorkspaceMaterialData* block)
{
    if (block != nullptr)
        Geo::GeoAlignedFree(block->clusterMaterials, "ClusterMaterials");
    DeleteBlock(block, "ClusterAlbedoWorkspaceMaterialData");
}

void FreePrecomputedVisibilityData(PrecomputedVisibilityData* block)
{
    // The data is an allocation of its own, so it is freed before the block that points to it.
    if (block != nullptr)
        Geo::GeoAlignedFree(block->data, "VisibilityData");
    DeleteBlock(block, "PrecomputedVisibilityData");
}
} // namespace Enlighten

/*
 * Loads single GI blocks from their hash-named files into memory. Each public reader supplies a
 * tag and a small parsing function to one shared template, which builds the name, opens the file,
 * wraps it in a stream and stores the block or logs the failure. Kit blocks are parsed by the
 * kit's own stream readers, while the chart map and the probe positions are parsed here and check
 * their sizes against the file before allocating. A parsing function returns null on failure and
 * must by then have freed whatever it had built, since the template frees nothing. A stored block
 * belongs to the caller.
 */
#include "Runtime/GlobalIllumination/GIBlockReaders.h"

#include "Platform/GIKit/GIKitBlockReaders.h"
#include "Platform/GIKit/GeoAllocator.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/GlobalIllumination/GIDataFiles.h"
#include "Runtime/GlobalIllumination/RadirGeoStream.h"
#include "Runtime/Serialization/Files/FileAccessor.h"

#include <new>

namespace
{
// The shared pattern: name, open, read through the stream, store or report.
template<class Block, class Reader>
bool ReadGIBlockFile(
    Block*& out, std::string_view base, const Hash128& hash, const CoreString& extension, bool silent, Reader read)
{
    const CoreString name = MakeGIFileName(hash, extension);
    FileAccessor file;
    if (!OpenGIFile(file, base, name, silent))
        return false;
    // The caller's pointer is not touched until the read is over, so a reported failure leaves its
    // old value in place.
    Block* block = nullptr;
    {
        // The stream works on the open file, so it gets a scope of its own and is gone before the
        // result is judged and the file object is destroyed.
        RadirGeoStream stream(file);
        block = read(stream, file);
    }
    // In silent mode a null block passes this test, is stored and yields true, so a silent caller
    // has to check the pointer as well as the result.
    if (block == nullptr && !silent)
    {
        RADIR_LOG_ERROR(FormatString("Failed reading from: '%s'.\n", name.c_str()).c_str());
        return false;
    }
    out = block;
    return true;
}

// Counts in 4-byte elements and accepts only a full read; a partial one is a failure.
bool ReadWords(RadirGeoStream& stream, void* words, size_t count)
{
    return stream.Read(words, 4, count) == count;
}

EcmData* ReadEcmBlock(RadirGeoStream& stream, FileAccessor& file)
{
    // The block starts with width and height, 8 bytes in all, followed by one 32-bit value per
    // cell.
    int32_t size[2] = {0, 0};
    if (!ReadWords(stream, size, 2))
        return nullptr;
    EcmData* ecm = CreateEcmData();
    if (ecm == nullptr)
        return nullptr;
    ecm->width = size[0];
    ecm->height = size[1];
    // Widened before multiplying: 65536 x 65536 would not fit in 32 bits.
    const int64_t values = int64_t(size[0]) * int64_t(size[1]);
    // An empty map is a valid result, not an error: the object comes back with its size set and no
    // values read.
    if (size[0] <= 0 || size[1] <= 0)
        return ecm;
    // The size comes from the file: it must fit in what the file holds before anything is
    // allocated for it.
    const uint64_t bytes = uint64_t(values) * 4;
    // The first test keeps the subtraction from going below zero. A 4 x 2 map has 8 values, so 32
    // bytes, and needs a file of at least 40.
    if (file.Size() < 8 || bytes > file.Size() - 8)
    {
        DestroyEcmData(ecm);
        return nullptr;
    }
    ecm->data = static_cast<uint32_t*>(MallocLabeled(bytes, 16, kMemGI, 0, "", __LINE__));
    // From here on the object exists, so a failure has to destroy it before returning null.
    if (ecm->data == nullptr || !ReadWords(stream, ecm->data, size_t(values)))
    {
        DestroyEcmData(ecm);
        return nullptr;
    }
    return ecm;
}

ProbeSetPositions* ReadPositionsBlock(RadirGeoStream& stream, FileAccessor& file)
{
    uint32_t count = 0;
    if (!ReadWords(stream, &count, 1))
        return nullptr;
    // The count has just been read, so the file holds at least 4 bytes and the subtraction cannot
    // go below zero. The check comes before the array is sized, so a damaged count cannot ask for
    // more memory than the file could fill.
    if (uint64_t(count) * sizeof(ProbePosition) > file.Size() - 4)
        return nullptr;
    ProbeSetPositions* positions = CreateProbeSetPositions();
    if (positions == nullptr)
        return nullptr;
    positions->positions.resize_initialized(count);
    // A count of zero skips the read and gives an empty but valid object.
    if (count != 0 && stream.Read(positions->positions.data(), sizeof(ProbePosition), count) != count)
    {
        DestroyProbeSetPositions(positions);
        return nullptr;
    }
    return positions;
}
} // namespace

bool ReadInputWorkspace(
    Enlighten::InputWorkspace*& block, std::string_view base, const Hash128& hash, int platform, bool silent)
{
    return ReadGIBlockFile(block, base, hash, GetGIFileExtension("iws", platform), silent,
        [](RadirGeoStream& stream, FileAccessor&)
        { return Enlighten::ReadInputWorkspaceFromStream(stream, Enlighten::kAllSections); });
}

bool ReadVisibilityData(
    Enlighten::PrecomputedVisibilityData*& block, std::string_view base, const Hash128& hash, bool silent)
{
    return ReadGIBlockFile(block, base, hash, GetGIFileExtension("vis"), silent,
        [](RadirGeoStream& stream, FileAccessor&)
        { return Enlighten::ReadPrecomputedVisibilityDataFromStream(stream); });
}

bool ReadClusterAlbedoWorkspaceMaterialData(
    Enlighten::ClusterAlbedoWorkspaceMaterialData*& block, std::string_view base, const Hash128& hash, bool silent)
{
    return ReadGIBlockFile(block, base, hash, GetGIFileExtension("caw"), silent,
        [](RadirGeoStream& stream, FileAccessor&)
        {
            Enlighten::ClusterAlbedoWorkspaceMaterialData* data
                = Enlighten::ReadClusterAlbedoWorkspaceMaterialDataFromStream(stream);
            // The kit's reader does not notice a short table itself.
            if (data != nullptr && !stream.IsOk())
            {
                Enlighten::FreeClusterAlbedoWorkspaceMaterialData(data);
                data = nullptr;
            }
            return data;
        });
}

bool ReadRadSystemCore(
    Enlighten::RadSystemCore*& block, std::string_view base, const Hash128& hash, int platform, bool silent)
{
    return ReadGIBlockFile(block, base, hash, GetGIFileExtension("rsc", platform), silent,
        [](RadirGeoStream& stream, FileAccessor&) { return Enlighten::ReadRadSystemCoreFromStream(stream, 4); });
}

bool ReadRGBXTexture(Geo::GeoRGBXTexture*& block, std::string_view base, const Hash128& hash, bool silent)
{
    return ReadGIBlockFile(block, base, hash, GetGIFileExtension("rgb"), silent,
        [](RadirGeoStream& stream, FileAccessor&)
        {
            void* memory = Geo::GeoAlignedMalloc(sizeof(Geo::GeoRGBXTexture), 16, "GeoRGBXTexture");
            // The casts give every return in this lambda the same type, which deducing its return
            // type requires.
            if (memory == nullptr)
                return static_cast<Geo::GeoRGBXTexture*>(nullptr);
            Geo::GeoRGBXTexture* texture = new (memory) Geo::GeoRGBXTexture();
            // The object is already constructed here, so a failed load must go through the full
            // destroy function and not just free the memory.
            if (!texture->Load(stream))
            {
                DestroyRGBXTexture(texture);
                return static_cast<Geo::GeoRGBXTexture*>(nullptr);
            }
            return texture;
        });
}

bool ReadEcmData(EcmData*& block, std::string_view base, const Hash128& hash, bool silent)
{
    return ReadGIBlockFile(block, base, hash, GetGIFileExtension("ecm"), silent, ReadEcmBlock);
}

bool ReadRadProbeSetCore(
    Enlighten::RadProbeSetCore*& block, std::string_view base, const Hash128& hash, int platform, bool silent)
{
    return ReadGIBlockFile(block, base, hash, GetGIFileExtension("rpc", platform), silent,
        [](RadirGeoStream& stream, FileAccessor&)
        { return Enlighten::ReadRadProbeSetCoreFromStream(stream, Enlighten::kAllSections); });
}

bool ReadProbeSetPositions(ProbeSetPositions*& block, std::string_view base, const Hash128& hash, bool silent)
{
    return ReadGIBlockFile(block, base, hash, GetGIFileExtension("pos"), silent, ReadPositionsBlock);
}

void DestroyRGBXTexture(Geo::GeoRGBXTexture* texture)
{
    if (texture == nullptr)
        return;
    // Undoes the placement new of ReadRGBXTexture by hand: destructor first, then the matching
    // aligned free. A plain delete would hand the memory to the wrong allocator.
    texture->~GeoRGBXTexture();
    Geo::GeoAlignedFree(texture, "GeoRGBXTexture");
}

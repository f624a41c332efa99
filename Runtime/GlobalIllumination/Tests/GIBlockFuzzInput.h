#pragma once

#include "Platform/GIKit/GIKitBlockReaders.h"
#include "Runtime/GlobalIllumination/GIBlockReaders.h"
#include "Runtime/GlobalIllumination/GIDataFiles.h"
#include "Runtime/GlobalIllumination/GIDataStore.h"
#include "Runtime/Serialization/Files/FileAccessor.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Files/MemoryFileSystem.h"

#include <cstdint>
#include <cstring>

// One reader input: byte 0 picks the tag (modulo 8, in the order of kGIBlockTags), the rest is
// the file. The file is placed in the memory file system under the store's layout and read
// through the store where it has a loader, else through the reader alone. Returns whether a
// block was read; whatever was read is freed again.
inline constexpr const char* kGIBlockTags[8] = {"iws", "vis", "caw", "rsc", "rgb", "ecm", "rpc", "pos"};

inline bool RunGIBlockInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return false;
    static const bool mounted = GetFileSystem()->GetMemoryFileSystem() != nullptr;
    (void)mounted;
    const char* base = "mem:/gi-fuzz";
    Hash128 hash;
    hash.u64[0] = 0x3f;
    const char* tag = kGIBlockTags[data[0] % 8];
    const CoreString path = JoinGIPath(base, MakeGIFileName(hash, GetGIFileExtension(tag)));
    {
        FileAccessor file;
        if (!file.Open(path.c_str(), kFileOpenWrite))
            return false;
        uint64_t written = 0;
        file.Write(size - 1, data + 1, written);
    }
    bool read = false;
    GIDataStore store;
    switch (data[0] % 8)
    {
    case 0:
        read = store.LoadInputWorkspace(base, hash);
        break;
    case 1:
        read = store.LoadVisibilityData(base, hash);
        break;
    case 2:
        read = store.LoadMaterialData(base, hash);
        break;
    case 3:
    {
        Enlighten::RadSystemCore* core = nullptr;
        read = ReadRadSystemCore(core, base, hash);
        Enlighten::FreeRadSystemCore(core);
        break;
    }
    case 4:
    {
        Geo::GeoRGBXTexture* texture = nullptr;
        read = ReadRGBXTexture(texture, base, hash);
        DestroyRGBXTexture(texture);
        break;
    }
    case 5:
    {
        EcmData* ecm = nullptr;
        read = ReadEcmData(ecm, base, hash);
        DestroyEcmData(ecm);
        break;
    }
    case 6:
    {
        Enlighten::RadProbeSetCore* core = nullptr;
        read = ReadRadProbeSetCore(core, base, hash);
        Enlighten::FreeRadProbeSetCore(core);
        break;
    }
    default:
    {
        ProbeSetPositions* positions = nullptr;
        read = ReadProbeSetPositions(positions, base, hash);
        DestroyProbeSetPositions(positions);
        break;
    }
    }
    store.UnloadSystem(hash);
    return read;
}

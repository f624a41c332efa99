#pragma once

#include "Platform/GIKit/GIKitBlocks.h"
#include "Platform/GIKit/GeoRGBXTexture.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/GlobalIllumination/GIPrecomputedBlocks.h"

#include <string_view>

// The eight readers of a system's or probe set's GI data files. Each opens the file named after
// the hash and its tag under `base`, reads one block and stores it (a null block only when
// silent) in `block`. A missing file logs "Failed opening GI file: '%s'.\n"; an unreadable one
// (wrong tag or version, damaged or short data) logs "Failed reading from: '%s'.\n" unless
// silent, stores nothing and returns false. The runtime passes platform -1 and no silence.
bool ReadInputWorkspace(Enlighten::InputWorkspace*& block, std::string_view base, const Hash128& hash,
    int platform = -1, bool silent = false);
bool ReadVisibilityData(
    Enlighten::PrecomputedVisibilityData*& block, std::string_view base, const Hash128& hash, bool silent = false);
bool ReadClusterAlbedoWorkspaceMaterialData(Enlighten::ClusterAlbedoWorkspaceMaterialData*& block,
    std::string_view base, const Hash128& hash, bool silent = false);
bool ReadRadSystemCore(Enlighten::RadSystemCore*& block, std::string_view base, const Hash128& hash, int platform = -1,
    bool silent = false);
bool ReadRGBXTexture(Geo::GeoRGBXTexture*& block, std::string_view base, const Hash128& hash, bool silent = false);
bool ReadEcmData(EcmData*& block, std::string_view base, const Hash128& hash, bool silent = false);
bool ReadRadProbeSetCore(Enlighten::RadProbeSetCore*& block, std::string_view base, const Hash128& hash,
    int platform = -1, bool silent = false);
bool ReadProbeSetPositions(ProbeSetPositions*& block, std::string_view base, const Hash128& hash, bool silent = false);

// Frees an RGBX texture object made by ReadRGBXTexture; null does nothing.
void DestroyRGBXTexture(Geo::GeoRGBXTexture* texture);

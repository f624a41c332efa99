#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/ProceduralMaterials/ProceduralMaterialData.h"

#include <cstddef>
#include <cstdint>

// One generated output on disk: a 20-byte little-endian header (magic, width, height, kit pixel
// format, channel order, mip count, a reserved 0, compressed size C, uncompressed size U) and the
// pixels of every level as one LZ4 block of C bytes; the file is exactly C + 20 bytes.
inline constexpr uint32_t SubstanceCacheMagic = 0xF0000D01u;
inline constexpr size_t kSubstanceCacheHeaderSize = 20;

// The folder name of a content hash: its hex digits, so that distinct hashes never share one.
CoreString GetSubstanceCacheFolderName(const Hash128& hash);
// "%u.cache" of the output's package UID.
CoreString GetCachedOutputFileName(const TextureOutputDesc& desc);

// Reads the output of `desc` from `folder` into `destination` under its texture id. A file that
// fails a check gives false with nothing stored; `path` is the file's path either way.
bool ReadCachedOutput(
    CoreString& path, SubstanceOutputMap& destination, const CoreString& folder, const TextureOutputDesc& desc);
bool WriteCachedOutput(
    CoreString& path, const CoreString& folder, const TextureOutputDesc& desc, const SubstanceOutputTexture& output);

// Decodes a whole cache file held in memory; the buffer of `output` comes from
// AllocateSubstanceOutput. The checks of ReadCachedOutput, without the file.
bool DecodeSubstanceCacheFile(const void* data, size_t size, SubstanceOutputTexture& output);

#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"

#include <string_view>

class FileAccessor;

// The precomputed GI data of a scene: one file per block, named after the hash of its system or
// probe set and the block's tag, under the scene's base folder:
//
//   <base>/<first two hex digits>/<32 hex digits>.<tag>[.<platform>]
//
// Scenes from the player data archive fall back to the scene folder's "Lightmaps".

// The processor-dependent tags' suffix by platform index (-1: the running platform).
const char* GetEnlightenPlatformName(int platform);
// The tag's file extension: the tag, with the platform suffix for "iws", "rsc" and "rpc".
CoreString GetGIFileExtension(std::string_view tag, int platform = -1);
CoreString MakeGIFileName(const Hash128& hash, std::string_view extension);
CoreString JoinGIPath(std::string_view base, std::string_view relativeName);
// Opens the file for reading into `file`; logs "Failed opening GI file: '%s'.\n" (the relative
// name) unless silent.
bool OpenGIFile(FileAccessor& file, std::string_view base, std::string_view relativeName, bool silent);

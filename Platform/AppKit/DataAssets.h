#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The application's named data assets: on this machine one folder of files, "<bundle>/Assets",
// each file an asset named by its path below the folder. A name that is empty, absolute, or has
// an empty, "." or ".." component names no asset, so no name reaches outside the folder.

// The asset's bytes; false when there is no such asset or it cannot be read.
bool LoadDataAsset(const std::string& name, std::vector<uint8_t>& bytes);
// Whether the name is one an asset can have.
bool IsValidDataAssetName(const std::string& name);

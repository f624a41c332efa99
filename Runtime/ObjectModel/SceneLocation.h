#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <string_view>

// Where a scene reference resolved to: the scene's path, the serialized file the load reads, the
// shared-assets file beside it, and its build index (-1 for scenes outside the build list).
struct SceneLocation
{
    CoreString scenePath;
    CoreString dataFileName;
    CoreString sharedAssetsPath;
    int buildIndex = -1;
};

// Whether a requested scene name names the scene at the path, ignoring ASCII case: either its
// file name without extension ("Level2") or its path without extension below the first folder
// ("Scenes/Level2" for "Assets/Scenes/Level2.radir").
bool SceneNameMatchesPath(std::string_view name, std::string_view scenePath);

// The last path component without its extension: "Assets/Scenes/Level2.radir" -> "Level2".
CoreString SceneNameFromPath(std::string_view scenePath);

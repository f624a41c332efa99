#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

#include <vector>

class AssetBundleLoadAssetOperation;

// The internal calls of asynchronous operation handles, resource loading and unloading, and the
// scene manager's script queries.
void RegisterAssetBindingCalls();

// What a finished bundle asset request yields: its main asset (when asked for and resolvable), or
// the managed objects of its matched entries whose class derives from the requested type, in
// container order, only the first when `firstOnly`. Nothing before the request is done.
void GetAssetBundleRequestAssets(
    AssetBundleLoadAssetOperation& request, std::vector<ScriptingObjectPtr>& results, bool firstOnly);
ScriptingObjectPtr GetAssetBundleRequestAsset(AssetBundleLoadAssetOperation& request);

#pragma once

// Lets bundle loading store downloads in the current download cache.
void InstallAssetBundleCacheHooks();

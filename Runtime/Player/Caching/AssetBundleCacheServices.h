#pragma once

// Lets bundle loading store downloads in the current download cache and check stored type
// hashes against the build settings.
void InstallAssetBundleCacheHooks();

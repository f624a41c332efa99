#pragma once

#include <cstdint>

// The outcome of loading a bundle; 0 until a result is set, or on success.
enum AssetBundleLoadResult : int32_t
{
    kAssetBundleLoadNone = 0,
    kAssetBundleLoadCancelled = 1,
    kAssetBundleLoadCRCMismatch = 2,
    kAssetBundleLoadCacheFailure = 3,
    kAssetBundleLoadNotABundle = 4,
    kAssetBundleLoadNoSerializedData = 5,
    kAssetBundleLoadIncompatible = 6,
    kAssetBundleLoadFilesAlreadyLoaded = 7,
    kAssetBundleLoadReadFailure = 8,
    kAssetBundleLoadDecompressionFailure = 9,
};

#include "Runtime/Player/LevelTransition.h"

void UnloadPreviousLevel() { }

void ResetAfterLevelLoad() { }

void UnloadAssetBundleFiles(AssetBundle&, bool) { }

void InstallLevelTransitionHooks() { }

#pragma once

#include "Platform/AudioKit/AudioKitTypes.h"

// Points a unit description's callbacks at the bridge's adapters, which find the instance state
// in the unit's user data and call the definition's callbacks with it.
void InstallNativeEffectAdapters(AudioKit::DSPDescription& description);

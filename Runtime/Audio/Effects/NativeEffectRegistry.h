#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

class NativeEffect;

// The effects native plug-ins define, kept in the audio manager's list: refreshed from the plug-in
// list on each request (new names added in plug-in order, names no plug-in offers any more
// destroyed, their places filled by the last entry). Null with count 0 while audio is disabled or
// nothing is registered. Main thread.
NativeEffect** RefreshNativeEffects(int& count);
// Appends the refreshed effects that are spatializers.
void GetSpatializerEffects(dynamic_array<NativeEffect*>& effects);
void DestroyNativeEffect(NativeEffect* effect);

#pragma once

#include "Platform/GIKit/GIKitLights.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Math/ColorRGBAf.h"
#include "Runtime/CoreServices/Math/Vector4f.h"

class HLRTManager;
class Light;

// Engine lights as the kit's update-light commands. Main thread.

// Sends the light under `id` (spot, directional or point); false, sending nothing, without an
// update manager, for other light types and for a bounce intensity of 0.
bool IssueLightUpdate(const Hash128& id, const Light& light, HLRTManager* updateManager,
    const Enlighten::LightFalloffTable* falloffTable);
// The forward axis of the light's world rotation, w 0; zero for a point light.
Vector4f GetLightGIDirection(const Light& light);
// Colour x intensity x bounce intensity, red, green and blue made linear in every colour space.
ColorRGBAf GetLightGIColour(const Light& light);
// The object of the instance id when it is exactly a Light.
Light* FindLightByInstanceID(int32_t instanceID);

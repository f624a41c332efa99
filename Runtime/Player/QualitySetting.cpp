/*
 * Forces the numeric settings of a quality level into their permitted ranges in place, treating
 * each field on its own. Where only certain steps are allowed, a value in between drops to the
 * lower step, so an antiAliasing of 6 becomes 4.
 */
#include "Runtime/Player/QualitySetting.h"

#include <algorithm>

void QualitySetting::Clamp()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    shadowCascades = std::clamp(shadowCascades, 1, 4);
    // The range check lets 3 through, but the permitted counts are 1, 2 and 4; an input of 9 has
    // already become 4.
    if (shadowCascades == 3)
        shadowCascades = 2;
    // Sample counts the devices offer: 0, 2, 4 and 8.
    if (antiAliasing <= 1)
        antiAliasing = 0;
    else if (antiAliasing <= 3)
        antiAliasing = 2;
    else if (antiAliasing <= 7)
        antiAliasing = 4;
    else
        antiAliasing = 8;
    if (shadowDistance < 0.0f)
        shadowDistance = 0.0f;
    if (shadowNearPlaneOffset < 0.0f)
        shadowNearPlaneOffset = 0.0f;
    blendWeights = std::clamp(blendWeights, 1, 4);
    if (blendWeights == 3)
        blendWeights = 2;
    textureQuality = std::clamp(textureQuality, 0, 10);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 2);
    vSyncCount = std::clamp(vSyncCount, 0, 2);
    // Written as a negated test so that NaN is caught too.
    if (!(lodBias > 0.0f))
        lodBias = 0.0f;
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
}

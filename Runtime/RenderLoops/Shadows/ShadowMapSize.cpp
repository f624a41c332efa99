/*
 * Picks the size and format of a shadow map and shrinks it to a memory budget.
 * ChooseShadowMapShape fills the shape, using CalculateShadowMapSize for its dimensions;
 * FitShadowMapToMemoryBudget needs that filled shape, since its estimate depends on format and
 * cube flag.
 */
#include "Runtime/RenderLoops/Shadows/ShadowMapSize.h"

#include "Runtime/Cameras/Shadows/ShadowCulling.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>

namespace
{
constexpr int kNoFormat = 22;
// Tried in this order; the first supported format wins.
constexpr int kCubeDepthFormats[] = {14, 12, 15};

bool SupportsRenderTextureFormat(const GraphicsCaps& caps, int format)
{
    return format >= 0 && format < GraphicsCaps::kRenderTextureFormatSlots && caps.supportsRenderTextureFormat[format];
}
} // namespace

// Copies the highest set bit of n - 1 into all lower bits, then adds one: 100 gives 99, then 127,
// then 128. Zero wraps around and returns 0, as does anything above 2^31.
uint32_t NextShadowMapPowerOfTwo(uint32_t n)
{
    n -= 1;
    n |= n >> 1;
    n |= n >> 2;
    n |= n >> 4;
    n |= n >> 8;
    n |= n >> 16;
    return n + 1;
}

// A directional light on a 1920 x 1080 viewport gets about 7296, rounded up to 8192; a shift of 1
// makes it 4096. Its screen extents are ignored.
int CalculateShadowMapSize(const ShadowMapSizeRequest& request, const GraphicsCaps& caps)
{
    const bool big = caps.videoMemoryMB >= 480.0f;
    const float onScreen = std::max(request.viewportWidth * request.extentX, request.viewportHeight * request.extentY);
    uint32_t size = 128;
    int minimum = 0;
    int maximum = INT32_MAX;
    switch (request.lightType)
    {
    case kShadowLightSpot:
        size = NextShadowMapPowerOfTwo(uint32_t(int(onScreen * 2.0f)));
        minimum = 16;
        maximum = std::min(caps.maxTextureSize, big ? 2048 : 1024);
        break;
    case kShadowLightDirectional:
        size = NextShadowMapPowerOfTwo(
            uint32_t(int(float(int(std::max(request.viewportWidth, request.viewportHeight))) * 3.8f)));
        minimum = 32;
        maximum = std::min(caps.maxTextureSize, big ? 4096 : 2048);
        break;
    case kShadowLightPoint:
        size = NextShadowMapPowerOfTwo(uint32_t(int(onScreen)));
        minimum = 16;
        maximum = std::min(caps.maxCubemapSize, big ? 1024 : 512);
        break;
    default:
        break;
    }
    // Clamped because shifting by a negative amount or by 32 and more is undefined.
    int shifted = int(size >> std::clamp(request.resolutionShift, 0, 31));
    if (shifted < minimum)
        shifted = minimum;
    // Applied last, so a device limit wins over the minimum.
    if (shifted > maximum)
        shifted = maximum;
    return shifted;
}

bool ChooseShadowMapShape(const ShadowMapSizeRequest& request, const GraphicsCaps& caps, ShadowMapShape& shape)
{
    shape.width = shape.height = CalculateShadowMapSize(request, caps);
    if (request.lightType == kShadowLightPoint)
    {
        shape.isCube = true;
        if (!caps.supportsRenderToCubemap)
            return false;
        shape.format = kNoFormat;
        // The colour-encoded path has no fallback to the depth formats.
        if (caps.shadowCubeColorEncoded)
        {
            if (!SupportsRenderTextureFormat(caps, RenderTexture::kFormatARGB32))
                return false;
            shape.format = RenderTexture::kFormatARGB32;
            return true;
        }
        for (int format : kCubeDepthFormats)
            if (SupportsRenderTextureFormat(caps, format))
            {
                shape.format = format;
                return true;
            }
        return false;
    }
    shape.isCube = false;
    if (request.cascadeCount == 2)
        shape.height /= 2; // a 2 x 1 atlas of square tiles
    shape.format = caps.supportsNativeShadowMaps ? RenderTexture::kFormatShadowMap : RenderTexture::kFormatDepth;
    return true;
}

// The budget is in kilobytes: 1000 MB with 200 MB used leaves 819200 KB, of which 245760 may be
// spent. It turns negative when usage exceeds the total, and the map then shrinks until the size
// check stops it.
bool FitShadowMapToMemoryBudget(ShadowMapShape& shape, const GraphicsCaps& caps, int64_t usedBytes)
{
    const int64_t budget = int64_t((double(caps.videoMemoryMB) * 1024.0 - double(usedBytes / 1024)) * 0.3);
    for (;;)
    {
        const int estimate = EstimateRenderTextureMemorySize(shape.width, shape.height, 1, shape.format, 1,
            shape.isCube ? RenderTexture::kDimensionCube : RenderTexture::kDimension2D, false);
        if (estimate / 1024 < budget)
            break;
        const int previousWidth = shape.width;
        const int previousHeight = shape.height;
        shape.width /= 2;
        shape.height /= 2;
        // Tests the size before halving, so a side of 9 has already become 4 and the result is
        // false. The shape keeps its reduced size even then.
        if (previousWidth < 10 || previousHeight <= 9)
            break;
    }
    return shape.width >= 5 && shape.height > 4;
}

/*
 * Holds the process-wide record of device capabilities and answers questions from it: which render
 * path is available, whether the API version suffices and whether a blend set-up can run. The
 * constructor sets defaults, the back end overwrites them, and the derived flags are computed last
 * from the result.
 */
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include "Runtime/CoreServices/Strings/StringFormat.h"

namespace
{
GraphicsCaps s_GraphicsCaps;

bool IsSubtractBlendOperation(int operation)
{
    return operation == 1 || operation == 2;
}
bool IsMinMaxBlendOperation(int operation)
{
    return operation == 3 || operation == 4;
}
bool IsLogicBlendOperation(int operation)
{
    return operation >= 5 && operation <= 20;
}
bool IsAdvancedBlendOperation(int operation)
{
    return operation >= 21 && operation <= 35;
}
} // namespace

GraphicsCaps& GetGraphicsCaps()
{
    return s_GraphicsCaps;
}

GraphicsCaps::GraphicsCaps()
{
    for (int format = 0; format <= 21; ++format)
        supportsTextureFormat[format] = true;
    supportsRenderTextureFormat[7] = true;
    supportsRenderTextureFormat[9] = true;
    // All bits set, so each sample count reads as allowed until a back end narrows the mask.
    for (int32_t& mask : msaaSampleMasks)
        mask = -1;
}

void GraphicsCaps::UpdateDerivedRenderPathCaps(int physicalMemoryMB)
{
    // Zero stands for an unknown size and passes; otherwise 450 is enough and 449 is not.
    const bool enoughMemory = physicalMemoryMB == 0 || physicalMemoryMB >= 450;
    supportsPrePassLighting = shaderLevel >= 30 && supportsRenderTextures && supportsRenderTextureFormat[1]
        && supportsDepthCubeTextures && prePassFlag && enoughMemory;
    supportsDeferredShading = false;
}

CoreString GraphicsCaps::CheckGraphicsAPIVersion(int renderer) const
{
    const int major = gl.glMajorVersion;
    const int minor = gl.glMinorVersion;
    // Puts both numbers on one scale, so 3.2 becomes 32 and passes the "> 31" test while 3.1
    // becomes 31 and fails. This needs a one-digit minor version.
    const int version = major * 10 + minor;
    const char* gpu = rendererName.c_str();
    if (renderer == 17)
    {
        if (version > 31)
            return CoreString();
        return FormatString(
            "OpenGL 3.2 is required. Your GPU (%s) or OpenGL drivers only supports OpenGL %i.%i", gpu, major, minor);
    }
    if (renderer != 8 && renderer != 11)
        return CoreString();
    // The required version follows the recorded API level, not the renderer number, so 8 and 11
    // are treated alike here.
    switch (gl.apiLevel)
    {
    case 1:
        if (version > 19)
            return CoreString();
        return FormatString("OpenGL ES 2.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
            gpu, major, minor);
    case 2:
        if (version == 0)
            return FormatString("Your GPU (%s) or driver doesn't support OpenGL ES 3", gpu);
        if (version > 29)
            return CoreString();
        return FormatString("OpenGL ES 3.0 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
            gpu, major, minor);
    case 3:
    case 4:
        if (version > 30)
            return CoreString();
        return FormatString("OpenGL ES 3.1 is required. Your GPU (%s) or OpenGL ES drivers only supports OpenGL %i.%i",
            gpu, major, minor);
    default:
        return CoreString();
    }
}

CoreString CheckGPUSupport(const GraphicsCaps& caps)
{
    constexpr int kOpenGLES = 11;
    constexpr int kOpenGLCore = 17;
    constexpr int kOtherDevice = 4;
    const int level = caps.gl.apiLevel;
    // Levels from 6 up are checked as desktop core and 1-5 as OpenGL ES; level 0 maps to a number
    // that has no version check and yields an empty message.
    return caps.CheckGraphicsAPIVersion(level >= 6 ? kOpenGLCore : level >= 1 ? kOpenGLES : kOtherDevice);
}

bool GraphicsCaps::IsBlendStateSupported(int sourceFactor, int destinationFactor, int sourceAlphaFactor,
    int destinationAlphaFactor, int colorOperation, int alphaOperation) const
{
    const bool usesColorFactors
        = destinationFactor == 4 || destinationFactor == 2 || sourceFactor == 3 || sourceFactor == 6;
    if (usesColorFactors && !blendUsesColorFactors)
        return false;
    // Any difference between the colour and alpha halves counts, be it a factor or the operation.
    const bool separateAlpha = sourceAlphaFactor != sourceFactor || destinationAlphaFactor != destinationFactor
        || alphaOperation != colorOperation;
    if (separateAlpha && !blendSeparateAlpha)
        return false;
    if ((IsSubtractBlendOperation(colorOperation) || IsSubtractBlendOperation(alphaOperation)) && !blendSubtract)
        return false;
    if ((IsMinMaxBlendOperation(colorOperation) || IsMinMaxBlendOperation(alphaOperation)) && !blendMinMax)
        return false;
    if (IsLogicBlendOperation(colorOperation) && !blendLogicOps)
        return false;
    // An advanced operation must be the same in both halves: 21 with 21 passes if the device has
    // the feature, 21 with 0 fails. The last return rejects the reverse case, an advanced
    // operation in alpha alone.
    if (IsAdvancedBlendOperation(colorOperation))
        return blendAdvancedOps && colorOperation == alphaOperation;
    return !IsAdvancedBlendOperation(alphaOperation);
}

#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"

#include <cstdint>

// The OpenGL ES back end's own part of the capabilities, read almost only by that back end. It
// fills the fields when it is initialised, `apiLevel` first; every field starts as zero or false.
struct GraphicsCapsGL
{
    static constexpr int kMaxShaderApiTags = 10;

    // 1 OpenGL ES 2, 2 OpenGL ES 3, 3-4 OpenGL ES 3.1 levels, 6-13 desktop GL core levels.
    int apiLevel = 0;
    bool forceClamped = false;
    int maxVertexAttributes = 0;
    int maxSamples = 0;
    bool hasVertexTextures = false;
    int maxUniformBufferBindings = 0;
    int maxTransformFeedbackBuffers = 0;
    int maxStorageBufferBindings = 0;
    int maxAtomicCounterBufferBindings = 0;
    int maxUniformBlockSize = 0;
    int maxVertexUniformComponents = 0;
    int glesVersion = 0;
    // Source prefixes of the programs this device takes ("gles ", "gles3 ", "glcore ").
    const char* shaderApiTags[kMaxShaderApiTags] = {};
    int shaderApiTagCount = 0;
    int defaultRenderTextureFormat = 0;
    int scratchBufferTarget = 0; // 1 array buffer, 2 copy-write buffer
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool isIntel = false;
    bool isAMD = false;
    bool isVivante = false;
    bool isNvidia = false;
    bool discardAtLoad = false;
    bool clearAtLoad = false;
    bool hasSRGBTextures = false;
    bool hasSRGBDecodeControl = false;
    bool hasSRGBS3TC = false;
    bool hasSRGBPVRTC = false;
    bool hasES2Compatibility = false;
    bool hasES3Compatibility = false;
    bool hasES31Compatibility = false;
    bool hasProgramBinary = false;
    bool hasProgramBinaryRetrievable = false;
    bool hasGeometryShaders = false;
    bool hasTessellation = false;
    bool hasUniformBuffers = false;
    bool hasBufferStorage = false;
    bool hasUsableUniformBuffers = false;
    bool usesKHRDebug = false;
    bool hasDebugOutput = false;
    bool debugFlagReserved = false;
    bool hasDebugLabels = false;
    bool hasFramebufferBlit = false;
    bool hasSeparateReadDrawFramebuffers = false;
    uint32_t framebufferTarget = 0; // GL enum
    bool hasSRGBWriteControl = false;
    bool hasScaledMultisampleResolve = false;
    bool hasInvalidateFramebuffer = false;
    bool hasDrawBuffers = false;
    bool needsDrawBufferNone = false;
    bool hasDepth24 = false;
    int bgraSupport = 0; // 0 none, 1 BGRA8888 upload, 2 swizzle
    bool hasTextureStorage = false;
    bool isOpenGLES = false;
    bool hasHalfFloatFiltering = false;
    bool hasFloatFiltering = false;
    bool isNotES = false;
    bool hasMultisampleTextures = false;
    bool hasTextureBaseLevel = false;
    bool hasSeamlessCubemaps = false;
    bool hasTextureStorageES2 = false;
    bool hasSamplerObjects = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasQueryBufferObject = false;
    bool hasCopyBuffer = false;
    bool hasIndirectParameters = false;
    bool hasClearBufferData = false;
    bool useMappedDynamicVBO = false;
    bool needsDefaultVertexArray = false;
    bool hasDrawIndirect = false;
    bool hasMultiDrawIndirect = false;
    bool hasBaseVertex = false;
    bool hasPackedDepthStencil = false;
    bool hasStencilTexturing = false;
    bool hasFenceSync = false;
    bool needsProgramPointSize = false;
    bool needsFramebufferRestoreAfterSampleQuery = false;
    bool highPrecisionFragment = false;
    bool hasShaderTextureLod = false;
    bool workaroundFlagA = false;
    bool workaroundFlagB = false;
    bool workaroundFlagC = false;
    bool etcNoTextureStorage = false;
    bool s3tcNoTextureStorage = false;
    bool buffersBindToAnyTarget = false;
    bool hasPolygonMode = false;
    bool hasClearDepthf = false;
    bool hasDisjointTimerQuery = false;
    bool hasImplementationColorRead = false;
    bool hasInternalFormatQuery = false;
    bool hasDirectStateAccess = false;
    bool hasNonlinearDepth16 = false;
    bool hasCoverageSample = false;
    bool canRenderToMipLevels = false;
    // Set by drivers that need an unchanged program unbound and bound again before a draw.
    bool forceProgramRebind = false;
    int glMajorVersion = 0; // 2 on OpenGL ES 2
    int glMinorVersion = 0;
};

// What the active graphics device can do. One process-wide record with the defaults below until
// the back end that is created fills it once, on the main thread, during device creation; then
// UpdateDerivedRenderPathCaps, then read-only: any thread reads it without a lock.
struct GraphicsCaps
{
    static constexpr int kTextureFormatSlots = 62;
    static constexpr int kRenderTextureFormatSlots = 22;
    static constexpr int kFurtherFormatFlagSlots = 25;
    // 22 render-texture formats in linear colour, 22 in sRGB colour, 3 depth-buffer settings.
    static constexpr int kMsaaMaskSlots = 47;

    // Identification; the statistics report names them "&gfxname=", "&gfxvendor=",
    // "&gfxversion=", "&gfxdriver=".
    CoreString rendererName;
    CoreString vendorName;
    CoreString apiVersionText;
    CoreString fullVersionText;
    CoreString driverVersionText;

    // Levels and limits.
    int32_t shaderLevel = 20; // shader model x 10
    int32_t shaderFeatureBits = 0;
    uint32_t fallbackVertexChannels = 4; // channels a shader may read that the mesh lacks
    float videoMemoryMB = 16.0f;
    bool skipRenderTextureFlip = false;
    bool usesHalfTexelOffset = false;
    int32_t maxAnisotropy = 1;
    int32_t maxTextureImageUnits = 8;
    int32_t maxTextureCoords = 1;
    int32_t maxTextureSize = 256;
    int32_t maxCubemapSize = 64;
    int32_t maxRenderTextureSize = 128;
    int32_t maxRenderTargets = 1;

    // Capability flags, true = supported. The ...Flag names are consulted by the subsystems
    // that name them; the back ends set them as they are told to.
    bool supportsNonES2Features = false;
    bool supportsAnisotropicFiltering = false;
    bool desktopClassFeatures = false;
    bool supportsMipMaxLevel = false;
    bool supportsStereo = false;
    bool supportsRenderTextureMSAA = false;
    bool supportsMSAAResolve = false;
    bool cameraMsaaFlag = false;
    bool blendUsesColorFactors = false;
    bool blendSeparateAlpha = false;
    bool blendSubtract = false;
    bool blendMinMax = false;
    bool blendLogicOps = false;
    bool blendAdvancedOps = false;
    bool blendAdvancedCoherent = false;
    bool uploadFormatFlag = false;
    bool gfxFlagsBit11 = true;
    bool supportsTimerQuery = false;
    bool supportsMipmappedRenderTextures = false;
    bool supportsTextureFormat[kTextureFormatSlots] = {};
    bool supportsRenderTextureFormat[kRenderTextureFormatSlots] = {};
    bool furtherFormatFlags[kFurtherFormatFlagSlots] = {};
    // Bit n set: n samples allowed.
    int32_t msaaSampleMasks[kMsaaMaskSlots] = {};
    bool isOpenGLESFamily = false;
    bool dynamicBufferFlag = false;
    bool supports3DTextures = false;
    int32_t npotSupport = 0; // 0 none, 1 restricted (no mipmaps or wrapping), 2 full
    int32_t npotRenderTextureSupport = 0;
    bool npotMipmapFlag = false;
    bool gfxFlagsBit9 = false;
    bool supportsComputeShaders = false;
    bool supportsInstancing = false;
    bool supportsViewportClear = false;
    bool supportsRenderTextures = false;
    bool supportsRenderToCubemap = false;
    bool supports3DRenderTextures = false;
    bool backEndInternalFlag = false;
    bool supportsShadowSamplers = false;
    bool supportsDepthCubeTextures = false;
    bool supportsDepthRenderTexture = false;
    bool supportsDepthStencilTexture = false;
    bool supportsNativeShadowMaps = false;
    bool gfxFlagsBit10 = false;
    bool renderLoopFlag = false;
    bool prePassFlag = false;
    bool isDesktopGLCore = true;
    bool supportsTransformFeedback = false;
    bool supportsHalfFloatVertices = false;
    bool vertexFormatFlag = false;
    bool meshIndexFlag = false;
    bool glyphTextureFlag = false;
    bool probeBlendFlag = false;
    bool vertexStreamFlag = true;
    bool vertexLayoutFlag = false;
    bool supportsPrePassLighting = false; // derived
    bool supportsDeferredShading = false; // derived
    uint32_t sparseTextureSupport = 0;
    bool isOpenGLES2 = false;
    bool renderTextureFlagA = false;
    bool renderTextureFlagB = false;
    bool renderTextureFlagC = false;
    bool shadowFlagA = false; // native shadow maps are always filtered
    bool shadowFlagB = false; // native shadow maps are never filtered
    bool shadowCubeColorEncoded = false; // point-light maps keep depth in an ARGB32 cube
    bool textureOriginTopLeft = false; // shadow biases double where rows run top down
    bool gbufferFlag = false;
    bool depthBiasFlag = false;
    // Filled by the GL back end; no general counterpart above.
    int32_t maxTextureUnitsForDelete = 8;
    bool hasMipLodBias = false;
    bool hasMultisampledRenderToTexture = false;
    bool hasS3TC = false;
    bool hasSRGBBlitControl = false;
    // Driver workarounds no OpenGL ES rule turns on; a back end whose driver needs one sets it.
    bool finishBeforeTextureUpload = false; // glFinish once a frame before the first texture upload
    bool avoidZeroColorMask = false; // "no colour write" keeps the colour through blending instead
    bool linearTargetsSkipSRGBWrite = false; // sRGB write stays off while a linear render texture is bound
    bool allowsDeferredShading = false;
    bool hasStencil = true;
    bool hasTwoSidedStencil = true;
    bool supportsRandomWriteFormat[kRenderTextureFormatSlots] = {};
    // Read by the base device's immediate mode and batching.
    bool hasNativeQuads = false; // topology 2 draws without a quad index buffer
    bool immediateUsesDynamicVBO = false;
    bool usesGenericVertexSlots = false; // vertex inputs are the generic attributes (slots 12-27)

    GraphicsCapsGL gl;

    GraphicsCaps();

    // The flags that follow from the others, once the back end filled the record.
    // `physicalMemoryMB` 0 means unknown.
    void UpdateDerivedRenderPathCaps(int physicalMemoryMB);
    // Empty when the device of `renderer` (8 OpenGL ES 2, 11 OpenGL ES 3, 16 Metal, 17 desktop
    // OpenGL core) meets its minimum API version, else the message to show.
    CoreString CheckGraphicsAPIVersion(int renderer) const;
    // Whether a pass's blend set-up can run here.
    bool IsBlendStateSupported(int sourceFactor, int destinationFactor, int sourceAlphaFactor,
        int destinationAlphaFactor, int colorOperation, int alphaOperation) const;
};

GraphicsCaps& GetGraphicsCaps();

// The start-up's GPU check: empty when the device meets its minimum API version, else the
// message to show. The device kind comes from the API level the OpenGL back end records (0, so
// always supported, for any other device).
CoreString CheckGPUSupport(const GraphicsCaps& caps);

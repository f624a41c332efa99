#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"

#include <cstdint>

struct GraphicsCaps;

// Stands wherever GL has no equivalent of an engine value; callers avoid such inputs.
constexpr uint32_t kGLUnsupportedMarker = 0xBEEFBEEF;

enum FormatFlagsGLES : uint32_t
{
    kFormatFlagCompressed = 1,
    kFormatFlagETC = 2, // texture creation drops mip levels below 4x4
    kFormatFlagStorage = 4, // allocated with immutable storage
    kFormatFlagDepth = 8,
    kFormatFlagStencil = 16,
    kFormatFlagFloat = 32,
    kFormatFlagHalfFloat = 64,
    kFormatFlagInteger = 128,
};

// One pixel format of the back end: every texture and renderbuffer is made from a row.
struct FormatDescGLES
{
    uint32_t internalFormat;
    uint32_t format; // 0 for compressed and renderbuffer-only rows
    uint32_t type; // 0 likewise
    uint32_t flags; // FormatFlagsGLES
    uint32_t swizzle; // index into the swizzle sets
    uint32_t bytes; // per pixel; for compressed rows the block figure of the table
};
static_assert(sizeof(FormatDescGLES) == 24);

constexpr int kFormatRowCountGLES = 73;
constexpr int kTextureFormatCountGLES = 62;
constexpr int kRenderTextureFormatCountGLES = 22;
constexpr int kBufferTargetCountGLES = 14;
constexpr int kCapabilityCountGLES = 27;
// Capability indices of the GL state cache (TranslateCapability).
constexpr int kCapBlendGLES = 0;
constexpr int kCapDepthTestGLES = 6;
constexpr int kCapFramebufferSRGBGLES = 8;
constexpr int kCapPolygonOffsetFillGLES = 11;
constexpr int kCapRasterizerDiscardGLES = 17;
constexpr int kCapAlphaToCoverageGLES = 18;
constexpr int kCapScissorTestGLES = 23;

// A blend state descriptor (12 bytes, factors in bytes 4-7, equations in 8-9) with its GL values.
struct BlendStateGLES
{
    uint8_t descriptor[12];
    uint16_t sourceColor, destinationColor, sourceAlpha, destinationAlpha;
    uint16_t colorEquation, alphaEquation;
    // 0 plain, 1 minimum/maximum, 2 advanced, 3 advanced with minimum/maximum.
    uint8_t equationClass;
};

// A stencil state descriptor ([0] enabled, [1] read mask, [2] write mask, [4-7] front compare,
// pass, fail, depth-fail, [8-11] the same for the back face) with its GL values.
struct StencilStateGLES
{
    uint8_t descriptor[12];
    uint16_t frontCompare, frontPass, frontFail, frontDepthFail;
    uint16_t backCompare, backPass, backFail, backDepthFail;
};

// The translations that depend on the API level and the capabilities, built once per
// GLInterfaceGLES after capability detection and never changed afterwards.
class TranslationTablesGLES
{
public:
    void Init(const GraphicsCaps& caps, int apiLevel);
    // The next Init computes the once-per-process tables again, as the first one of a process does
    // (tests: one process runs many devices, each made as if it were the first).
    static void ForgetProcessWideTablesForTesting();

    // Target index 0 draw framebuffer, 1 read framebuffer, 2 2D, 3 3D, 4 cube map.
    GLenum TextureTarget(int targetIndex) const { return m_Targets[targetIndex]; }
    GLenum FramebufferTarget(int slot) const { return m_Targets[slot]; }
    GLenum VertexComponentType(int type) const { return m_VertexComponentTypes[type]; }
    GLenum ObjectKind(int kind) const { return m_ObjectKinds[kind]; }

    const FormatDescGLES& FormatDesc(uint32_t row) const { return m_Formats[row]; }
    uint32_t FormatRowForTexture(int textureFormat, bool sRGB) const;
    const FormatDescGLES& FormatDescForTexture(int textureFormat, bool sRGB) const;
    // 0xFFFFFFFF for RenderTextureFormat 21 (the default format, resolved by the device).
    uint32_t FormatRowForRenderTexture(int renderTextureFormat, bool sRGB) const;
    static uint32_t DepthFormatRow(int depthFormat);
    static uint32_t FormatRowForGLInternalFormat(GLenum internalFormat);
    // Both rows of a linear/sRGB pair map to the sRGB row; other rows to themselves.
    static uint32_t SRGBPartnerRow(uint32_t row);

    bool IsDepthStencilRow(uint32_t row) const;
    bool IsFloatOrHalfRow(uint32_t row) const;
    bool IsIntegerRow(uint32_t row) const;

private:
    void BuildFormats(const GraphicsCaps& caps, int apiLevel);

    GLenum m_Targets[5] = {};
    GLenum m_VertexComponentTypes[5] = {};
    GLenum m_ObjectKinds[11] = {};
    FormatDescGLES m_Formats[kFormatRowCountGLES] = {};
};

// Constant translations.
GLenum TranslateBufferTarget(int targetIndex);
GLenum TranslateCompareFunction(int compare);
GLenum TranslateStencilOperation(int operation);
GLenum TranslateBlendFactor(int factor);
GLenum TranslateBlendEquation(int equation);
GLenum TranslateShaderStage(int stage);
// The stage index of a GL shader type; the unsupported marker for other values.
uint32_t ShaderStageFromGLType(GLenum type);
const char* ShaderStageName(int stage);
GLenum TranslatePrimitiveType(int topology);
GLenum TranslateColorBufferSelector(int selector);
GLenum TranslateMinFilter(int filterMode, bool hasMipMaps);
GLenum TranslateMagFilter(int filterMode);
GLenum TranslateWrapMode(int wrapMode);
GLbitfield TranslateBlitMask(int blitSelector);
GLenum TranslateCapability(int capability);
GLbitfield TranslateBarrierKind(int barrier);
// Packed vertex-attribute key parts; a key is the OR of the three.
uint32_t VertexAttributeKindKey(int kind);
uint32_t VertexComponentCountKey(int count);
uint32_t VertexComponentTypeKey(int type);
// The four GL_TEXTURE_SWIZZLE_R/G/B/A values of a swizzle set.
const GLint* SwizzleSet(uint32_t swizzle);

BlendStateGLES TranslateBlendState(const uint8_t (&descriptor)[12]);
StencilStateGLES TranslateStencilState(const uint8_t (&descriptor)[12]);

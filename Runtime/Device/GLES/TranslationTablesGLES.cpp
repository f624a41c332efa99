/*
 * Translates the engine's small integers for formats, states and targets into GL constants. Init
 * has to run first: it takes over the process-wide constants and builds 73 format descriptors from
 * the device's capabilities. A format lookup then goes in two steps, from the format number to a
 * row and from the row to its descriptor, with the sRGB variant chosen on the row in between. The
 * free functions need no Init, as they read fixed tables; where they index without a range check,
 * the caller must pass a valid value.
 */
#include "Runtime/Device/GLES/TranslationTablesGLES.h"

#include "Runtime/Device/GLES/GraphicsCapsGLES.h"

#include <cstring>

namespace
{
// Stands where an engine value has no GL counterpart. It is not a GL enum, so a caller has to test
// for it before passing a result on.
constexpr uint32_t kTranslationMarker = kGLUnsupportedMarker;

// Computed at the first initialisation in the process and kept for every later interface, even
// one of another level.
struct ProcessWideTablesGLES
{
    // Set last in Init; while it is false the next Init fills the arrays.
    bool built = false;
    GLenum framebufferTargets[2] = {};
    GLenum vertexComponentTypes[5] = {};
    GLenum objectKinds[11] = {};
};
ProcessWideTablesGLES s_ProcessWideTables;

// Indexed by texture format; row 0 is the empty descriptor. Where a row belongs to a linear and
// sRGB pair, the linear one is listed, so SRGBPartnerRow can step to the other. The run 61 to 71
// appears twice because two groups of six formats share the ASTC rows.
const uint8_t kTextureFormatRows[kTextureFormatCountGLES] = {0, 13, 18, 1, 3, 9, 25, 15, 5, 14, 33, 35, 37, 17,
    7, 19, 20, 21, 22, 23, 25, 0, 0, 24, 0, 0, 0, 0, 0, 0, 39, 43, 41, 45, 49, 47, 48, 0, 0, 0, 0, 57, 58, 59, 60,
    51, 53, 55, 61, 63, 65, 67, 69, 71, 61, 63, 65, 67, 69, 71, 0, 0};

// Indexed by render texture format, so format 2 gives row 21, RGBA16F. The final 0xFFFFFFFF is not
// a row and must not be used to index the descriptors.
const uint32_t kRenderTextureFormatRows[kRenderTextureFormatCountGLES] = {3, 0, 21, 0, 15, 17, 16, 0, 11, 0, 0, 25,
    23, 20, 22, 19, 12, 28, 27, 26, 7, 0xFFFFFFFF};

// Both ASTC arrays run in the same block size order. Position i stands for rows 61 + 2i and 62 +
// 2i, both when the rows are built and when they are looked up in reverse, so neither array can be
// reordered alone.
const GLenum kASTCLinear[6] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
    GL_COMPRESSED_RGBA_ASTC_6x6_KHR, GL_COMPRESSED_RGBA_ASTC_8x8_KHR, GL_COMPRESSED_RGBA_ASTC_10x10_KHR,
    GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
const GLenum kASTCSRGB[6] = {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR,
    GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR,
    GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR};
} // namespace

// Can be called again on the same object: the format rows and targets are rewritten from the given
// capabilities, while the shared constants keep the values of the first call.
void TranslationTablesGLES::Init(const GraphicsCaps& caps, int apiLevel)
{
    if (!s_ProcessWideTables.built)
    {
        ProcessWideTablesGLES& t = s_ProcessWideTables;
        // Without separate draw and read framebuffers, both entries hold the one GL_FRAMEBUFFER
        // target, so callers can use either index without asking.
        const bool separate = caps.gl.hasSeparateReadDrawFramebuffers;
        t.framebufferTargets[0] = separate ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
        t.framebufferTargets[1] = separate ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
        // The OES half float enum has a different value from the core one, so the API level has to
        // decide.
        const GLenum halfFloat = apiLevel == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
        const GLenum componentTypes[5] = {GL_FLOAT, halfFloat, GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_INT};
        std::memcpy(t.vertexComponentTypes, componentTypes, sizeof(componentTypes));
        // The order is fixed by GLObjectKindGLES: 0 is a buffer, 2 a program, 8 a texture, 9 a
        // renderbuffer and 10 a framebuffer.
        const GLenum objectKinds[11] = {GL_BUFFER_OBJECT_EXT, GL_SHADER_OBJECT_EXT, GL_PROGRAM_OBJECT_EXT,
            GL_VERTEX_ARRAY_OBJECT_EXT, GL_QUERY_OBJECT_EXT, GL_PROGRAM_PIPELINE_OBJECT_EXT, GL_TRANSFORM_FEEDBACK,
            GL_SAMPLER, GL_TEXTURE, GL_RENDERBUFFER, GL_FRAMEBUFFER};
        std::memcpy(t.objectKinds, objectKinds, sizeof(objectKinds));
        t.built = true;
    }
    // Entries 0 and 1 are the draw and read framebuffer targets. Texture targets begin at 2, which
    // is why target indices elsewhere are 2 for 2D, 3 for 3D and 4 for cube maps.
    m_Targets[0] = s_ProcessWideTables.framebufferTargets[0];
    m_Targets[1] = s_ProcessWideTables.framebufferTargets[1];
    m_Targets[2] = GL_TEXTURE_2D;
    m_Targets[3] = caps.supports3DTextures ? GL_TEXTURE_3D : kTranslationMarker;
    m_Targets[4] = GL_TEXTURE_CUBE_MAP;
    std::memcpy(m_VertexComponentTypes, s_ProcessWideTables.vertexComponentTypes, sizeof(m_VertexComponentTypes));
    std::memcpy(m_ObjectKinds, s_ProcessWideTables.objectKinds, sizeof(m_ObjectKinds));
    BuildFormats(caps, apiLevel);
}

// Interfaces that are already initialised keep their own copies; only the next Init computes the
// shared constants anew.
void TranslationTablesGLES::ForgetProcessWideTablesForTesting()
{
    s_ProcessWideTables = ProcessWideTablesGLES();
}

// Each row lists internal format, pixel format, type, flags, swizzle set and bytes. Compressed
// rows leave pixel format and type at 0, as compressed uploads take neither, and their byte count
// isn't per texel. Row numbers are fixed: the format arrays, the sRGB pairing and the reverse
// lookup all spell them out.
void TranslationTablesGLES::BuildFormats(const GraphicsCaps& caps, int apiLevel)
{
    // OpenGL ES 2 style image calls want unsized internal formats, while texture storage accepts
    // only sized ones, so having storage forces the sized names even at level 1.
    const bool sized = apiLevel != 1 || caps.gl.hasTextureStorage;
    const uint32_t T = caps.gl.hasTextureStorage ? uint32_t(kFormatFlagStorage) : 0u;
    const GLenum H = apiLevel == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    const bool srgb = caps.gl.hasSRGBTextures;
    // S3TC and ETC rows can lose the storage flag by themselves, for drivers whose capabilities
    // rule out storage for that family; UploadTextureGLES then skips CreateTextureStorage for
    // them.
    const uint32_t D = uint32_t(kFormatFlagCompressed) | (caps.gl.s3tcNoTextureStorage ? 0u : T);
    const uint32_t E = kFormatFlagCompressed | kFormatFlagETC | (caps.gl.etcNoTextureStorage ? 0 : T);
    const uint32_t C = kFormatFlagCompressed | T;
    FormatDescGLES* f = m_Formats;

    const GLenum rgb8 = sized ? GL_RGB8 : GL_RGB;
    const GLenum rgba8 = sized ? GL_RGBA8 : GL_RGBA;
    // Without sRGB textures the sRGB rows fall back to the linear formats. With sized formats, row
    // 2 then holds GL_RGB8 and GL_RGB, just like row 1.
    const GLenum srgbInternal = srgb ? (sized ? GL_SRGB8 : GL_SRGB_EXT) : rgb8;
    // The unsized sRGB extension wants the same enum as internal format and pixel format; sized
    // sRGB formats pair with plain GL_RGB or GL_RGBA.
    const GLenum srgbFormat = srgb && !sized ? GL_SRGB_EXT : GL_RGB;
    const GLenum srgbaInternal = srgb ? (sized ? GL_SRGB8_ALPHA8 : GL_SRGB_ALPHA_EXT) : rgba8;
    const GLenum srgbaFormat = srgb && !sized ? GL_SRGB_ALPHA_EXT : GL_RGBA;
    const GLenum bgraInternal = caps.gl.bgraSupport == 1 ? (caps.gl.hasTextureStorage ? GL_BGRA8_EXT : GL_BGRA_EXT) : rgba8;
    const GLenum bgraFormat = caps.gl.bgraSupport == 1 ? GL_BGRA_EXT : GL_RGBA;

    f[0] = {0, 0, 0, 0, 0, 0};
    f[1] = {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, T, 3, 3};
    f[2] = {srgbInternal, srgbFormat, GL_UNSIGNED_BYTE, T, 3, 3};
    f[3] = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, T, 4, 4};
    f[4] = {srgbaInternal, srgbaFormat, GL_UNSIGNED_BYTE, T, 4, 4};
    // Same GL formats as rows 1 and 2; only swizzle set 5 differs, which exchanges red and blue
    // and reads alpha as one.
    f[5] = {f[1].internalFormat, f[1].format, f[1].type, T, 5, 3};
    f[6] = {f[2].internalFormat, f[2].format, f[2].type, T, 5, 3};
    f[7] = {bgraInternal, bgraFormat, GL_UNSIGNED_BYTE, T, 6, 4};
    f[8] = {srgbaInternal, bgraFormat, GL_UNSIGNED_BYTE, T, 6, 4};
    f[9] = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, T, 8, 4};
    // Follows sRGB support like rows 2, 4, 6 and 8: an sRGB format on a context without sRGB
    // textures would make a texture GL refuses.
    f[10] = {srgbaInternal, GL_RGBA, GL_UNSIGNED_BYTE, T, 8, 4};
    f[11] = {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, T, 4, 4};
    f[12] = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, T, 1, 1};
    const bool alphaAsRed = caps.gl.bgraSupport == 2;
    const uint32_t alphaStorage = apiLevel != 1 && caps.gl.hasTextureStorage && caps.gl.bgraSupport != 0 ? uint32_t(kFormatFlagStorage) : 0u;
    // With bgraSupport 2 the alpha value lives in a red channel, and swizzle set 7 reads it back
    // as black with red as alpha.
    f[13] = {alphaAsRed ? GLenum(GL_R8) : GLenum(GL_ALPHA), alphaAsRed ? GLenum(GL_RED) : GLenum(GL_ALPHA),
        GL_UNSIGNED_BYTE, alphaStorage, 7, 1};
    f[14] = {GL_R16, GL_RED, GL_UNSIGNED_SHORT, T, 7, 2};
    f[15] = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, T, 3, 2};
    f[16] = {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, T, 4, 2};
    f[17] = {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, T, 4, 2};
    // The same GL format as row 17, but set 6 exchanges red and blue on sampling.
    f[18] = {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, T, 6, 2};
    f[19] = {GL_R16F, GL_RED, H, T | kFormatFlagHalfFloat, 1, 2};
    f[20] = {GL_RG16F, GL_RG, H, T | kFormatFlagHalfFloat, 2, 4};
    f[21] = {GL_RGBA16F, GL_RGBA, H, T | kFormatFlagHalfFloat, 4, 8};
    f[22] = {GL_R32F, GL_RED, GL_FLOAT, T | kFormatFlagFloat, 1, 4};
    f[23] = {GL_RG32F, GL_RG, GL_FLOAT, T | kFormatFlagFloat, 2, 8};
    f[24] = {GL_RGB32F, GL_RGB, GL_FLOAT, T | kFormatFlagFloat, 3, 12};
    f[25] = {GL_RGBA32F, GL_RGBA, GL_FLOAT, T | kFormatFlagFloat, 4, 16};
    f[26] = {GL_R32I, GL_RED_INTEGER, GL_INT, T | kFormatFlagInteger, 1, 4};
    f[27] = {GL_RG32I, GL_RG_INTEGER, GL_INT, T | kFormatFlagInteger, 2, 8};
    f[28] = {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, T | kFormatFlagInteger, 4, 16};
    f[29] = {caps.gl.hasNonlinearDepth16 ? GLenum(GL_DEPTH_COMPONENT16_NONLINEAR_NV) : GLenum(GL_DEPTH_COMPONENT16),
        GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, T | kFormatFlagDepth, 4, 2};
    const uint32_t stencil = caps.hasStencil ? uint32_t(kFormatFlagStencil) : 0u;
    // Takes the best depth format available: packed depth and stencil, then 24 bit depth, then the
    // internal format of row 29, which must therefore be filled first.
    if (caps.gl.hasPackedDepthStencil)
        f[30] = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, T | kFormatFlagDepth | stencil, 4, 3};
    else if (caps.gl.hasDepth24)
        f[30] = {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, T | kFormatFlagDepth | stencil, 4, 3};
    else
        f[30] = {f[29].internalFormat, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, T | kFormatFlagDepth | stencil, 4, 3};
    f[31] = {GL_STENCIL_INDEX8, 0, 0, T | stencil, 4, 1};
    f[32] = {GL_COVERAGE_COMPONENT4_NV, 0, 0, T, 4, 0};

    const bool s3tcSRGB = caps.gl.hasSRGBS3TC;
    f[33] = {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, D, 3, 8};
    // Without sRGB S3TC, each even row repeats the format of the odd row before it, so an sRGB
    // request still gets a texture, sampled as linear.
    f[34] = {s3tcSRGB ? GLenum(GL_COMPRESSED_SRGB_S3TC_DXT1_NV) : f[33].internalFormat, 0, 0, D, 3, 8};
    f[35] = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, D, 4, 16};
    f[36] = {s3tcSRGB ? GLenum(GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_NV) : f[35].internalFormat, 0, 0, D, 4, 16};
    f[37] = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, D, 4, 16};
    f[38] = {s3tcSRGB ? GLenum(GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_NV) : f[37].internalFormat, 0, 0, D, 4, 16};

    const bool pvrtcSRGB = caps.gl.hasSRGBPVRTC;
    const GLenum pvrtcLinear[4] = {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG,
        GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG};
    const GLenum pvrtcSRGBFormats[4] = {GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT, GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT,
        GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT, GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT};
    // Interleaves the two arrays so that each linear row is followed by its sRGB partner: i = 0
    // fills rows 39 and 40, i = 3 fills 45 and 46. The first two formats have no alpha, so they
    // use the set that reads it as one.
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t swizzle = i < 2 ? 3 : 4;
        f[39 + 2 * i] = {pvrtcLinear[i], 0, 0, C, swizzle, 32};
        f[40 + 2 * i] = {pvrtcSRGB ? pvrtcSRGBFormats[i] : pvrtcLinear[i], 0, 0, C, swizzle, 32};
    }
    // The ATC rows have no sRGB variant, which is why SRGBPartnerRow leaves out 47 and 48.
    f[47] = {GL_ATC_RGB_AMD, 0, 0, C, 3, 8};
    f[48] = {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, C, 4, 16};
    // At level 1 both rows hold ETC1, so asking for sRGB changes nothing. Elsewhere ETC2 serves,
    // since an ETC2 decoder also reads ETC1 data.
    f[49] = {apiLevel == 1 ? GLenum(GL_ETC1_RGB8_OES) : GLenum(GL_COMPRESSED_RGB8_ETC2), 0, 0, E, 3, 16};
    f[50] = {apiLevel == 1 ? GLenum(GL_ETC1_RGB8_OES) : GLenum(GL_COMPRESSED_SRGB8_ETC2), 0, 0, E, 3, 16};
    f[51] = {GL_COMPRESSED_RGB8_ETC2, 0, 0, E, 3, 8};
    f[52] = {GL_COMPRESSED_SRGB8_ETC2, 0, 0, E, 3, 8};
    f[53] = {GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, E, 4, 8};
    f[54] = {GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0, 0, E, 4, 8};
    f[55] = {GL_COMPRESSED_RGBA8_ETC2_EAC, 0, 0, E, 4, 16};
    f[56] = {GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC, 0, 0, E, 4, 16};
    f[57] = {GL_COMPRESSED_R11_EAC, 0, 0, E, 1, 8};
    f[58] = {GL_COMPRESSED_SIGNED_R11_EAC, 0, 0, E, 1, 8};
    f[59] = {GL_COMPRESSED_RG11_EAC, 0, 0, E, 2, 16};
    f[60] = {GL_COMPRESSED_SIGNED_RG11_EAC, 0, 0, E, 2, 16};
    for (int i = 0; i < 6; ++i)
    {
        // ASTC blocks take 16 bytes at every block size, so all twelve rows share that count.
        f[61 + 2 * i] = {kASTCLinear[i], 0, 0, C, 4, 16};
        f[62 + 2 * i] = {kASTCSRGB[i], 0, 0, C, 4, 16};
    }
}

// Moves a linear row to its sRGB partner and leaves other rows alone: 33 gives 34, 34 stays 34,
// and the unpaired 12 and 47 come back unchanged. Applying it twice is harmless.
uint32_t TranslationTablesGLES::SRGBPartnerRow(uint32_t row)
{
    const bool pairedLow = row >= 1 && row <= 10;
    const bool pairedCompressed = (row >= 33 && row <= 46) || (row >= 49 && row <= 56) || (row >= 61 && row <= 72);
    if (!pairedLow && !pairedCompressed)
        return row;
    // Pairs start on an odd row everywhere they exist.
    return (row % 2 == 1) ? row + 1 : row;
}

// Indexes without a check, so the format has to lie within kTextureFormatCountGLES;
// UploadTextureGLES tests that before calling.
uint32_t TranslationTablesGLES::FormatRowForTexture(int textureFormat, bool sRGB) const
{
    const uint32_t row = kTextureFormatRows[textureFormat];
    return sRGB ? SRGBPartnerRow(row) : row;
}

// The reference leads into this object's own table, so a later Init changes what it shows.
const FormatDescGLES& TranslationTablesGLES::FormatDescForTexture(int textureFormat, bool sRGB) const
{
    return m_Formats[FormatRowForTexture(textureFormat, sRGB)];
}

// A caller must test for 0xFFFFFFFF before using the result as an index. With sRGB, format 0 moves
// from row 3 to row 4, while the float format 2 stays on 21.
uint32_t TranslationTablesGLES::FormatRowForRenderTexture(int renderTextureFormat, bool sRGB) const
{
    const uint32_t row = kRenderTextureFormatRows[renderTextureFormat];
    if (row == 0xFFFFFFFF)
        return row;
    return sRGB ? SRGBPartnerRow(row) : row;
}

// Takes 0 to 2: no depth gives the empty row 0, then the 16 bit row 29 and the deeper row 30.
uint32_t TranslationTablesGLES::DepthFormatRow(int depthFormat)
{
    static const uint32_t kRows[3] = {0, 29, 30};
    return kRows[depthFormat];
}

// The reverse lookup, independent of the device's capabilities. Where several rows share an
// internal format, one of them answers: GL_RGB8 gives 1 rather than 5, and GL_RGBA4 gives 17
// rather than 18, so the swizzle of the other row is not recovered.
uint32_t TranslationTablesGLES::FormatRowForGLInternalFormat(GLenum internalFormat)
{
    switch (internalFormat)
    {
    case GL_ALPHA:
    case 0x803C: return 13;
    case 0x803E: return 14;
    case GL_RGB8: return 1;
    case GL_SRGB8: return 2;
    case GL_SRGB_ALPHA_EXT:
    case GL_SRGB8_ALPHA8: return 4;
    case GL_BGRA8_EXT: return 7;
    case GL_RGB10_A2: return 11;
    // The single-channel formats answer their own rows, so a texture made from one keeps its size
    // and channel when it is looked up again.
    case GL_R8: return 12;
    case GL_R16: return 14;
    case GL_RGB565: return 15;
    case GL_RGB5_A1: return 16;
    case GL_RGBA4: return 17;
    case GL_R16F: return 19;
    case GL_RG16F: return 20;
    case GL_RGBA16F: return 21;
    case GL_R32F: return 22;
    case GL_RG32F: return 23;
    case GL_RGB32F: return 24;
    case GL_RGBA32F: return 25;
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT16_NONLINEAR_NV: return 29;
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH24_STENCIL8: return 30;
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: return 33;
    case GL_COMPRESSED_SRGB_S3TC_DXT1_NV: return 34;
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT: return 35;
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_NV: return 36;
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: return 37;
    case GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_NV: return 38;
    case GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG: return 39;
    case GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT: return 40;
    case GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG: return 41;
    case GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT: return 42;
    case GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG: return 43;
    case GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT: return 44;
    case GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG: return 45;
    case GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT: return 46;
    case GL_ATC_RGB_AMD: return 47;
    case GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD: return 48;
    // ETC1 answers its own row, but GL_COMPRESSED_RGB8_ETC2 answers 51 even if the texture was
    // made through row 49.
    case GL_ETC1_RGB8_OES: return 49;
    case GL_COMPRESSED_RGB8_ETC2: return 51;
    case GL_COMPRESSED_SRGB8_ETC2: return 52;
    case GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2: return 53;
    case GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2: return 54;
    case GL_COMPRESSED_RGBA8_ETC2_EAC: return 55;
    case GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC: return 56;
    case GL_COMPRESSED_R11_EAC: return 57;
    case GL_COMPRESSED_SIGNED_R11_EAC: return 58;
    case GL_COMPRESSED_RG11_EAC: return 59;
    case GL_COMPRESSED_SIGNED_RG11_EAC: return 60;
    default: break;
    }
    // Mirrors the numbering in BuildFormats: linear ASTC 6x6 is at i = 2 and gives 65, its sRGB
    // form 66.
    for (int i = 0; i < 6; ++i)
    {
        if (internalFormat == kASTCLinear[i])
            return 61 + 2 * i;
        if (internalFormat == kASTCSRGB[i])
            return 62 + 2 * i;
    }
    // GL_RGBA8 has no case above and gets its row here, as does any internal format that isn't
    // listed.
    return 3;
}

// Requires both flags, so the depth-only row 29 fails. Row 30 passes only if the device reported
// stencil when the table was built.
bool TranslationTablesGLES::IsDepthStencilRow(uint32_t row) const
{
    const uint32_t both = kFormatFlagDepth | kFormatFlagStencil;
    return (m_Formats[row].flags & both) == both;
}

// Either flag is enough, unlike the depth and stencil test above, so both 16 and 32 bit float rows
// pass.
bool TranslationTablesGLES::IsFloatOrHalfRow(uint32_t row) const
{
    return (m_Formats[row].flags & (kFormatFlagFloat | kFormatFlagHalfFloat)) != 0;
}

bool TranslationTablesGLES::IsIntegerRow(uint32_t row) const
{
    return (m_Formats[row].flags & kFormatFlagInteger) != 0;
}

GLenum TranslateBufferTarget(int targetIndex)
{
    static const GLenum kTargets[kBufferTargetCountGLES] = {GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER,
        GL_COPY_WRITE_BUFFER, GL_COPY_READ_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER,
        GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER, GL_PARAMETER_BUFFER_ARB, GL_QUERY_BUFFER,
        GL_UNIFORM_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER, GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER};
    return kTargets[targetIndex];
}

// Both ends of the range, 0 and 8, mean GL_ALWAYS.
GLenum TranslateCompareFunction(int compare)
{
    static const GLenum kCompare[9] = {
        GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return kCompare[compare];
}

// Values 3 and 4 stop at the ends of the stencil range, while 6 and 7 wrap round.
GLenum TranslateStencilOperation(int operation)
{
    static const GLenum kOperations[8] = {
        GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return kOperations[operation];
}

GLenum TranslateBlendFactor(int factor)
{
    static const GLenum kFactors[11] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR,
        GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
        GL_ONE_MINUS_SRC_ALPHA};
    return kFactors[factor];
}

// Two separate ranges: 0 to 4 are the basic equations and 21 to 35 the advanced ones, so 21 is
// GL_MULTIPLY_KHR and 35 GL_HSL_LUMINOSITY_KHR. Everything else, including the gap from 5 to 20,
// gives the marker.
GLenum TranslateBlendEquation(int equation)
{
    static const GLenum kBasic[5] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    static const GLenum kAdvanced[15] = {GL_MULTIPLY_KHR, GL_SCREEN_KHR, GL_OVERLAY_KHR, GL_DARKEN_KHR,
        GL_LIGHTEN_KHR, GL_COLORDODGE_KHR, GL_COLORBURN_KHR, GL_HARDLIGHT_KHR, GL_SOFTLIGHT_KHR, GL_DIFFERENCE_KHR,
        GL_EXCLUSION_KHR, GL_HSL_HUE_KHR, GL_HSL_SATURATION_KHR, GL_HSL_COLOR_KHR, GL_HSL_LUMINOSITY_KHR};
    if (equation >= 0 && equation < 5)
        return kBasic[equation];
    if (equation >= 21 && equation <= 35)
        return kAdvanced[equation - 21];
    return kTranslationMarker;
}

GLenum TranslateShaderStage(int stage)
{
    static const GLenum kStages[6] = {GL_VERTEX_SHADER, GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER,
        GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER, GL_COMPUTE_SHADER};
    return kStages[stage];
}

// Searches the forward table, so the two directions can't disagree: GL_FRAGMENT_SHADER gives 4. An
// unknown type gives the marker, not a stage.
uint32_t ShaderStageFromGLType(GLenum type)
{
    for (int stage = 0; stage < 6; ++stage)
        if (TranslateShaderStage(stage) == type)
            return uint32_t(stage);
    return kTranslationMarker;
}

// Gives an empty string rather than null outside 0 to 5, so the result can go straight into a
// message.
const char* ShaderStageName(int stage)
{
    static const char* const kNames[6] = {"vertex shader", "tessellation control shader",
        "tessellation evaluation shader", "geometry evaluation shader", "fragment evaluation shader",
        "compute evaluation shader"};
    return stage >= 0 && stage < 6 ? kNames[stage] : "";
}

// Topology 2 has no GL primitive here and gives the marker, which must not reach a draw call.
GLenum TranslatePrimitiveType(int topology)
{
    static const GLenum kPrimitives[6] = {
        GL_TRIANGLES, GL_TRIANGLE_STRIP, kTranslationMarker, GL_LINES, GL_LINE_STRIP, GL_POINTS};
    return kPrimitives[topology];
}

// Selectors from 3 up count colour attachments, so 3 is attachment 0 and 5 is attachment 2.
// Selector 1 has no translation.
GLenum TranslateColorBufferSelector(int selector)
{
    if (selector == 0)
        return GL_NONE;
    if (selector == 1)
        return kTranslationMarker;
    if (selector == 2)
        return GL_BACK;
    return GL_COLOR_ATTACHMENT0 + GLenum(selector - 3);
}

// Filter mode 2 blends between mip levels, so it has no plain form: without mip maps it gives the
// marker, and the caller has to choose another mode.
GLenum TranslateMinFilter(int filterMode, bool hasMipMaps)
{
    static const GLenum kPlain[3] = {GL_NEAREST, GL_LINEAR, kTranslationMarker};
    static const GLenum kMipMapped[3] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    return hasMipMaps ? kMipMapped[filterMode] : kPlain[filterMode];
}

// Magnification never uses mip levels, so mode 2 becomes GL_LINEAR like mode 1.
GLenum TranslateMagFilter(int filterMode)
{
    return filterMode == 0 ? GL_NEAREST : GL_LINEAR;
}

GLenum TranslateWrapMode(int wrapMode)
{
    return wrapMode == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

GLbitfield TranslateBlitMask(int blitSelector)
{
    static const GLbitfield kMasks[4] = {
        GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT};
    return kMasks[blitSelector];
}

GLenum TranslateCapability(int capability)
{
    static const GLenum kCapabilities[kCapabilityCountGLES] = {GL_BLEND, GL_COLOR_LOGIC_OP, GL_CULL_FACE,
        GL_DEBUG_OUTPUT, GL_DEBUG_OUTPUT_SYNCHRONOUS, GL_DEPTH_CLAMP, GL_DEPTH_TEST, GL_DITHER, GL_FRAMEBUFFER_SRGB,
        GL_LINE_SMOOTH, GL_MULTISAMPLE, GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT,
        GL_POLYGON_SMOOTH, GL_PRIMITIVE_RESTART, GL_PRIMITIVE_RESTART_FIXED_INDEX, GL_RASTERIZER_DISCARD,
        GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_ALPHA_TO_ONE, GL_SAMPLE_COVERAGE, GL_SAMPLE_SHADING, GL_SAMPLE_MASK,
        GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_TEXTURE_CUBE_MAP_SEAMLESS, GL_PROGRAM_POINT_SIZE};
    return kCapabilities[capability];
}

// The bits are not simply 1 shifted by the kind: 0x10 is left out, so kind 3 is 0x8 but kind 4 is
// 0x20.
GLbitfield TranslateBarrierKind(int barrier)
{
    static const GLbitfield kBits[13] = {
        0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000};
    return kBits[barrier];
}

uint32_t VertexAttributeKindKey(int kind)
{
    return uint32_t(kind);
}

// Counts 1 to 4 become 0, 4, 8 and 12, leaving the two lowest bits free for a kind below 4. A
// count of 0 would wrap round to a huge key.
uint32_t VertexComponentCountKey(int count)
{
    return uint32_t(count - 1) * 4;
}

// Multiples of 16, clear of the count key's bits. Kind 1, three components and type 2 add up to 1
// + 8 + 48 = 57. The keys don't rise with the type: type 2 is 48 and type 3 is 32.
uint32_t VertexComponentTypeKey(int type)
{
    static const uint32_t kKeys[5] = {0, 16, 48, 32, 64};
    return kKeys[type];
}

// Each set names the sources of red, green, blue and alpha in that order, and a descriptor's
// swizzle field is the index. The array is static, so the pointer stays valid.
const GLint* SwizzleSet(uint32_t swizzle)
{
    static const GLint kSets[9][4] = {
        {GL_ZERO, GL_ZERO, GL_ZERO, GL_ONE},
        {GL_RED, GL_ZERO, GL_ZERO, GL_ONE},
        {GL_RED, GL_GREEN, GL_ZERO, GL_ONE},
        {GL_RED, GL_GREEN, GL_BLUE, GL_ONE},
        {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA},
        {GL_BLUE, GL_GREEN, GL_RED, GL_ONE},
        {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA},
        {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED},
        {GL_ALPHA, GL_RED, GL_GREEN, GL_BLUE},
    };
    return kSets[swizzle];
}

// Bytes 4 to 7 hold the factors and 8 and 9 the equations. The whole descriptor is kept beside the
// translated values, including the first four bytes, which aren't translated here.
BlendStateGLES TranslateBlendState(const uint8_t (&descriptor)[12])
{
    BlendStateGLES state = {};
    std::memcpy(state.descriptor, descriptor, sizeof(state.descriptor));
    state.sourceColor = uint16_t(TranslateBlendFactor(descriptor[4]));
    state.destinationColor = uint16_t(TranslateBlendFactor(descriptor[5]));
    state.sourceAlpha = uint16_t(TranslateBlendFactor(descriptor[6]));
    state.destinationAlpha = uint16_t(TranslateBlendFactor(descriptor[7]));
    state.colorEquation = uint16_t(TranslateBlendEquation(descriptor[8]));
    state.alphaEquation = uint16_t(TranslateBlendEquation(descriptor[9]));
    auto isMinMax = [](uint8_t e) { return e == 3 || e == 4; };
    auto isAdvanced = [](uint8_t e) { return e >= 21 && e <= 35; };
    // One of the two equations is enough to set the class: 0 basic, 1 with min or max, 2 advanced,
    // 3 both. Colour equation 3 with alpha equation 21 gives 3.
    const bool minMax = isMinMax(descriptor[8]) || isMinMax(descriptor[9]);
    if (isAdvanced(descriptor[8]) || isAdvanced(descriptor[9]))
        state.equationClass = minMax ? 3 : 2;
    else
        state.equationClass = minMax ? 1 : 0;
    return state;
}

// Bytes 4 to 7 describe the front face and 8 to 11 the back, each as compare, pass, fail, depth
// fail. glStencilOpSeparate takes fail, depth fail, pass instead, so the fields can't be passed on
// in this order.
StencilStateGLES TranslateStencilState(const uint8_t (&descriptor)[12])
{
    StencilStateGLES state = {};
    std::memcpy(state.descriptor, descriptor, sizeof(state.descriptor));
    state.frontCompare = uint16_t(TranslateCompareFunction(descriptor[4]));
    state.frontPass = uint16_t(TranslateStencilOperation(descriptor[5]));
    state.frontFail = uint16_t(TranslateStencilOperation(descriptor[6]));
    state.frontDepthFail = uint16_t(TranslateStencilOperation(descriptor[7]));
    state.backCompare = uint16_t(TranslateCompareFunction(descriptor[8]));
    state.backPass = uint16_t(TranslateStencilOperation(descriptor[9]));
    state.backFail = uint16_t(TranslateStencilOperation(descriptor[10]));
    state.backDepthFail = uint16_t(TranslateStencilOperation(descriptor[11]));
    return state;
}

/*
 * Pins down the rows and enum values that the translation tables and state translators give for
 * known inputs. Most tests fill a GraphicsCaps by hand, pass it to Init with a level of 1 or 2,
 * and compare the resulting rows with literals, so a changed row shows up by number. The lookup
 * tests then go the other way, from an engine or GL format to a row index. The last test needs a
 * live GL interface, because it creates real textures from the rows and watches for GL errors.
 */
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include <vector>

namespace
{
// Ties a row index to the descriptor it must hold. The nested braces in the tests fill the
// descriptor in the order internal format, format, type, flags, swizzle, bytes; row 13, for
// example, ends in 0, 7, 1 for no flags, swizzle 7 and one byte.
struct RowCase
{
    uint32_t row;
    FormatDescGLES expected;
};

// Compares field by field with EXPECT rather than ASSERT, so one run reports each differing field
// and names its row instead of stopping at the first mismatch.
void ExpectRows(const TranslationTablesGLES& tables, std::initializer_list<RowCase> cases)
{
    for (const RowCase& c : cases)
    {
        const FormatDescGLES& d = tables.FormatDesc(c.row);
        EXPECT_EQ(d.internalFormat, c.expected.internalFormat) << "row " << c.row;
        EXPECT_EQ(d.format, c.expected.format) << "row " << c.row;
        EXPECT_EQ(d.type, c.expected.type) << "row " << c.row;
        EXPECT_EQ(d.flags, c.expected.flags) << "row " << c.row;
        EXPECT_EQ(d.swizzle, c.expected.swizzle) << "row " << c.row;
        EXPECT_EQ(d.bytes, c.expected.bytes) << "row " << c.row;
    }
}

// Varies only the two capabilities that the level 1 tests contrast. BGRA and packed depth-stencil
// support stay on, so rows 7 and 30 keep their native formats in both cases.
GraphicsCaps Level1Caps(bool storage, bool srgb)
{
    GraphicsCaps caps;
    caps.gl.hasTextureStorage = storage;
    caps.gl.hasSRGBTextures = srgb;
    caps.gl.bgraSupport = 1;
    caps.gl.hasPackedDepthStencil = true;
    return caps;
}
} // namespace

// Without texture storage the sRGB rows repeat the unsized enum as both internal format and
// format, as the ES 2 sRGB extension demands of glTexImage2D. Rows 1 and 3 still expect the sized
// GL_RGB8 and GL_RGBA8, so the unsized rule doesn't extend to them.
TEST(TranslationTables, Level1WithoutStorageUsesUnsizedFormats)
{
    TranslationTablesGLES tables;
    tables.Init(Level1Caps(false, true), 1);
    ExpectRows(tables, {
        {1, {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, 0, 3, 3}},
        {2, {GL_SRGB_EXT, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0, 3, 3}},
        {3, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 0, 4, 4}},
        {4, {GL_SRGB_ALPHA_EXT, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0, 4, 4}},
        {7, {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0, 6, 4}},
        {10, {GL_SRGB_ALPHA_EXT, GL_RGBA, GL_UNSIGNED_BYTE, 0, 8, 4}},
        {13, {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0, 7, 1}},
        {19, {GL_R16F, GL_RED, GL_HALF_FLOAT_OES, kFormatFlagHalfFloat, 1, 2}},
        {30, {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, kFormatFlagDepth | kFormatFlagStencil, 4, 3}},
        {33, {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, kFormatFlagCompressed, 3, 8}},
        {49, {GL_ETC1_RGB8_OES, 0, 0, kFormatFlagCompressed | kFormatFlagETC, 3, 16}},
    });
}

// glTexStorage accepts only sized internal formats, so row 4 changes from GL_SRGB_ALPHA_EXT to
// GL_SRGB8_ALPHA8 with plain GL_RGBA as its format. The storage flag marks rows that can take that
// path; row 13 lacks it because GL_ALPHA is unsized.
TEST(TranslationTables, Level1WithStorageUsesSizedFormatsAndTheStorageFlag)
{
    TranslationTablesGLES tables;
    tables.Init(Level1Caps(true, true), 1);
    const uint32_t T = kFormatFlagStorage;
    ExpectRows(tables, {
        {2, {GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE, T, 3, 3}},
        {4, {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE, T, 4, 4}},
        {7, {GL_BGRA8_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, T, 6, 4}},
        {8, {GL_SRGB8_ALPHA8, GL_BGRA_EXT, GL_UNSIGNED_BYTE, T, 6, 4}},
        // Level 1 keeps the alpha format unstored even with storage.
        {13, {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0, 7, 1}},
        {39, {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, kFormatFlagCompressed | T, 3, 32}},
    });
}

// Covers rows whose contents change with the level. Row 13 moves from GL_ALPHA to GL_R8 but keeps
// swizzle 7, and row 49 moves from ETC1 to ETC2, which can decode ETC1 data.
TEST(TranslationTables, Level2RowsAndSRGBFallbacks)
{
    GraphicsCaps caps;
    caps.gl.hasTextureStorage = true;
    caps.gl.hasSRGBTextures = true;
    caps.gl.bgraSupport = 2;
    caps.gl.hasPackedDepthStencil = true;
    TranslationTablesGLES tables;
    tables.Init(caps, 2);
    const uint32_t T = kFormatFlagStorage;
    ExpectRows(tables, {
        {7, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, T, 6, 4}},
        {13, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, T, 7, 1}},
        {21, {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, T | kFormatFlagHalfFloat, 4, 8}},
        {28, {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, T | kFormatFlagInteger, 4, 16}},
        {49, {GL_COMPRESSED_RGB8_ETC2, 0, 0, kFormatFlagCompressed | kFormatFlagETC | T, 3, 16}},
        {72, {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR, 0, 0, kFormatFlagCompressed | T, 4, 16}},
    });

    // Without sRGB textures every sRGB row, row 10 included, falls back to its linear format.
    caps.gl.hasSRGBTextures = false;
    // Init runs a second time on the same object, so it must rebuild the format rows from the new
    // caps. If it kept the earlier ones, these rows would still hold sRGB formats.
    tables.Init(caps, 2);
    for (uint32_t row : {2u, 4u, 6u, 8u, 10u})
    {
        const GLenum internal = tables.FormatDesc(row).internalFormat;
        EXPECT_TRUE(internal == GL_RGB8 || internal == GL_RGBA8) << "row " << row;
    }
}

// The boolean asks for the sRGB row: texture format 4 gives row 3 without it and row 4 with it. A
// format without an sRGB partner returns the same row either way, and 0xFFFFFFFF means that a
// render texture format has no row.
TEST(TranslationTables, FormatLookups)
{
    GraphicsCaps caps;
    TranslationTablesGLES tables;
    tables.Init(caps, 2);
    EXPECT_EQ(tables.FormatRowForRenderTexture(21, false), 0xFFFFFFFFu);
    EXPECT_EQ(tables.FormatRowForRenderTexture(21, true), 0xFFFFFFFFu);
    EXPECT_EQ(tables.FormatRowForRenderTexture(0, false), 3u);
    EXPECT_EQ(tables.FormatRowForRenderTexture(0, true), 4u);
    EXPECT_EQ(tables.FormatRowForTexture(4, false), 3u);
    EXPECT_EQ(tables.FormatRowForTexture(4, true), 4u);
    EXPECT_EQ(tables.FormatRowForTexture(34, true), 50u);
    EXPECT_EQ(tables.FormatRowForTexture(12, true), 38u);
    EXPECT_EQ(tables.FormatRowForTexture(15, true), 19u); // no sRGB partner
    EXPECT_EQ(TranslationTablesGLES::DepthFormatRow(2), 30u);

    // Reverse lookup is static, so it doesn't depend on an Init call. Where rows share a format
    // one of them wins: GL_SRGB8_ALPHA8 gives 4 although row 8 can hold it too. An unknown value
    // such as 0x1234 gives row 3, the same answer as GL_RGBA8, so callers can't detect a failed
    // lookup from the result.
    struct ReverseCase
    {
        GLenum internalFormat;
        uint32_t row;
    } reverse[] = {
        {GL_R16, 14}, // the 16-bit normalised row, not the half-float one
        {GL_R8, 12}, // single channel, not RGBA
        {GL_R16F, 19},
        {GL_ALPHA, 13},
        {GL_SRGB8_ALPHA8, 4},
        {GL_ETC1_RGB8_OES, 49},
        {GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR, 66},
        {GL_DEPTH24_STENCIL8, 30},
        {GL_RGBA8, 3},
        {0x1234, 3},
    };
    for (const ReverseCase& c : reverse)
        EXPECT_EQ(TranslationTablesGLES::FormatRowForGLInternalFormat(c.internalFormat), c.row) << c.internalFormat;
}

// Two instances are set up at different levels. The vertex type and framebuffer target entries
// must agree between them, while the format rows must not be shared.
TEST(TranslationTables, SmallTablesKeepTheFirstInitialisation)
{
    GraphicsCaps caps;
    TranslationTablesGLES first, second;
    first.Init(caps, 2);
    second.Init(caps, 1);
    EXPECT_EQ(second.VertexComponentType(1), first.VertexComponentType(1));
    EXPECT_EQ(second.FramebufferTarget(0), first.FramebufferTarget(0));
    // The format table follows each interface's own level.
    EXPECT_EQ(first.FormatDesc(19).type, GLenum(GL_HALF_FLOAT));
    // GL_HALF_FLOAT and GL_HALF_FLOAT_OES are different numbers for the same kind of data, so this
    // pair fails if the second Init overwrote or reused the first instance's rows.
    EXPECT_EQ(second.FormatDesc(19).type, GLenum(GL_HALF_FLOAT_OES));
}

// Feeds packed state bytes to the translators. In the first blend block, 5 and 10 become
// GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA, and the 4 becomes GL_MAX for alpha with equation class
// 1. In the second, 21 selects GL_MULTIPLY_KHR, which belongs to class 3.
TEST(TranslationTables, StateTranslations)
{
    const uint8_t blend[12] = {0, 0, 0, 0, 5, 10, 1, 0, 0, 4, 0, 0};
    const BlendStateGLES translated = TranslateBlendState(blend);
    EXPECT_EQ(translated.sourceColor, GL_SRC_ALPHA);
    EXPECT_EQ(translated.destinationColor, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(translated.alphaEquation, GL_MAX);
    EXPECT_EQ(translated.equationClass, 1);
    const uint8_t advanced[12] = {0, 0, 0, 0, 1, 0, 1, 0, 21, 3, 0, 0};
    EXPECT_EQ(TranslateBlendState(advanced).equationClass, 3);
    EXPECT_EQ(TranslateBlendState(advanced).colorEquation, GL_MULTIPLY_KHR);

    // Bytes 4 to 7 describe the front face and bytes 8 to 11 the back face, each starting with the
    // comparison: 3 gives GL_EQUAL and 8 gives GL_ALWAYS. The values within a face all differ, so
    // mixed-up fields can't pass unnoticed.
    const uint8_t stencil[12] = {1, 0xFF, 0x0F, 0, 3, 2, 1, 0, 8, 6, 7, 5};
    const StencilStateGLES s = TranslateStencilState(stencil);
    EXPECT_EQ(s.frontCompare, GL_EQUAL);
    EXPECT_EQ(s.frontPass, GL_REPLACE);
    EXPECT_EQ(s.backCompare, GL_ALWAYS);
    EXPECT_EQ(s.backDepthFail, GL_INVERT);
    EXPECT_EQ(TranslateBlendEquation(7), kGLUnsupportedMarker);
    EXPECT_EQ(ShaderStageFromGLType(GL_FRAGMENT_SHADER), 4u);
    EXPECT_EQ(ShaderStageFromGLType(GL_TEXTURE_2D), kGLUnsupportedMarker);
    // The selector isn't the attachment index: 10 stands for attachment 7.
    EXPECT_EQ(TranslateColorBufferSelector(10), GLenum(GL_COLOR_ATTACHMENT7));
    // The keys are meant to be combined with OR. For these inputs the result is 12 + 48 + 1 = 61,
    // where the three parts occupy separate bits.
    EXPECT_EQ(VertexComponentCountKey(4) | VertexComponentTypeKey(2) | VertexAttributeKindKey(1), 12u | 48u | 1u);
}

TEST_F(GLInterfaceLevel2Test, EveryRowMesaSupportsMakesA16x16Texture)
{
    std::vector<GLint> compressed(size_t(gl->GetInteger(GL_NUM_COMPRESSED_TEXTURE_FORMATS)));
    gl->gl.glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, compressed.data());
    // Only compressed formats are checked against the driver's list, since that query doesn't
    // report uncompressed ones. Uncompressed rows count as supported, apart from the coverage
    // format, which is ruled out by name.
    auto isSupported = [&](const FormatDescGLES& desc) {
        if (desc.internalFormat == GL_COVERAGE_COMPONENT4_NV)
            return false;
        if ((desc.flags & kFormatFlagCompressed) == 0)
            return true;
        return std::find(compressed.begin(), compressed.end(), GLint(desc.internalFormat)) != compressed.end();
    };
    GLCallRecorder recorder(*gl);
    int made = 0;
    // Starts at row 1, so row 0 is never used to create a texture.
    for (uint32_t row = 1; row < kFormatRowCountGLES; ++row)
    {
        if (!isSupported(gl->tables.FormatDesc(row)))
            continue;
        recorder.CheckErrors(true);
        GLuint texture = gl->CreateTexture(2, row, 1, 16, 16, 1);
        gl->DeleteTexture(texture);
        for (const GLErrorRecordGLES& error : recorder.Errors())
            ADD_FAILURE() << "row " << row << ": " << error.call << " raised 0x" << std::hex << error.error;
        // Resetting after each row keeps one row's errors from being reported against the next;
        // checking is switched on again at the top of the loop.
        recorder.Reset();
        ++made;
    }
    // Guards against an empty pass: if the filter skipped nearly everything, the loop would raise
    // no errors and prove nothing. At least 51 rows must have been tried.
    EXPECT_GT(made, 50);
}

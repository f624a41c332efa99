/*
 * Sends textures of many formats through the GLES upload functions and checks the texels that
 * arrive, the byte counts returned, the console text and the GL calls made. Format support is
 * switched by writing to the caps before an upload, so the same bytes can take the native path or
 * the software decoder on one GL. Texels come back through a framebuffer attachment, or by drawing
 * the texture where it may be compressed. Both readers call GL directly and therefore reset the
 * interface's state before they return. The swizzle and sparse tests put their own functions into
 * the GL entry table to count or fake calls.
 */
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

#include "Runtime/Device/GLES/TextureUploadGLES.h"
#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Image/TextureFormat.h"

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;
using Texel = std::array<int, 4>;

// Draws one level of a 2D texture texel for texel (texelFetch at each fragment) into an RGBA8
// target of the level's size and reads it back, so compressed textures can be compared too.
Bytes DrawLevelAndReadBack(GLInterfaceGLES& gl, GLuint texture, int level, int width, int height)
{
    // Needs no vertex buffer: ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so the corners are
    // (-1,-1), (3,-1) and (-1,3), one triangle that covers the whole target.
    static const char* kVertex = "#version 300 es\n"
                                 "void main() {\n"
                                 "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
                                 "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
                                 "}\n";
    // The level given to texelFetch counts from the texture's base level, so 0 reads whichever
    // level is set as the base below and the shader never changes.
    static const char* kFragment = "#version 300 es\n"
                                   "precision highp float;\n"
                                   "uniform highp sampler2D image;\n"
                                   "out vec4 result;\n"
                                   "void main() { result = texelFetch(image, ivec2(gl_FragCoord.xy), 0); }\n";
    const GLEntryPointsGLES& f = gl.gl;
    // Stages are given by index, 0 for vertex and 4 for fragment, in the order of CreateProgram's
    // five shader arguments; the three between stay 0.
    GLuint vertex = gl.CompileShader(0, kVertex);
    GLuint fragment = gl.CompileShader(4, kFragment);
    EXPECT_TRUE(gl.CheckShaderCompiled(vertex));
    EXPECT_TRUE(gl.CheckShaderCompiled(fragment));
    GLuint program = gl.CreateProgram(vertex, 0, 0, 0, fragment);
    gl.LinkProgram(program);
    EXPECT_TRUE(gl.CheckProgramLinked(program));

    GLuint target = 0, framebuffer = 0;
    f.glGenTextures(1, &target);
    // The target is set up on unit 1, which leaves unit 0 to the texture that the shader samples.
    f.glActiveTexture(GL_TEXTURE1);
    f.glBindTexture(GL_TEXTURE_2D, target);
    f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    f.glGenFramebuffers(1, &framebuffer);
    f.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    EXPECT_EQ(f.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    // Base and top level at the level read: the texture is complete without its other levels.
    f.glActiveTexture(GL_TEXTURE0);
    f.glBindTexture(GL_TEXTURE_2D, texture);
    // These parameters stay on the texture after the function returns. That does no harm to a loop
    // over levels, since each call sets both limits again for its own level.
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, level);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    f.glUseProgram(program);
    f.glUniform1i(f.glGetUniformLocation(program, "image"), 0);
    // Texels have to reach the target unchanged and in full, so every fixed stage that could
    // blend, reject or clip a fragment is turned off first.
    f.glDisable(GL_BLEND);
    f.glDisable(GL_DEPTH_TEST);
    f.glDisable(GL_SCISSOR_TEST);
    f.glDisable(GL_CULL_FACE);
    f.glViewport(0, 0, width, height);
    f.glDrawArrays(GL_TRIANGLES, 0, 3);
    // Four bytes per pixel keep each row a multiple of 4, so GL's default pack alignment adds no
    // padding and the buffer is exactly width * height * 4.
    Bytes pixels(size_t(width) * height * 4);
    f.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f.glDeleteFramebuffers(1, &framebuffer);
    f.glDeleteTextures(1, &target);
    gl.DeleteProgram(program);
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    // The calls above went straight to the entry points, past the interface. Without the reset,
    // its record of bindings could disagree with GL in the next upload.
    gl.ResetState(GLContextRecordGLES {});
    return pixels;
}

// Reads an uncompressed level (or cube face, face >= 0) through a framebuffer attachment.
Bytes ReadAttachedLevel(GLInterfaceGLES& gl, GLuint texture, int face, int level, int width, int height)
{
    const GLEntryPointsGLES& f = gl.gl;
    GLuint framebuffer = 0;
    f.glGenFramebuffers(1, &framebuffer);
    f.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The six cube face targets are consecutive values starting at positive X, so face 3 is
    // negative Y. Callers pass -1 for a 2D texture.
    f.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
        face >= 0 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face) : GL_TEXTURE_2D, texture, level);
    EXPECT_EQ(f.glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    Bytes pixels(size_t(width) * height * 4);
    // Row 0 of the result is the first row that was uploaded, since GL counts rows the same way in
    // both directions. Results can thus be compared with source bytes without flipping.
    f.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    f.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    f.glDeleteFramebuffers(1, &framebuffer);
    gl.ResetState(GLContextRecordGLES {});
    return pixels;
}

// Rows are tightly packed from y = 0: at width 4, texel (3, 3) starts at byte (3 * 4 + 3) * 4 =
// 60. The caller must keep x and y inside the image.
Texel TexelAt(const Bytes& rgba, int width, int x, int y)
{
    const uint8_t* p = rgba.data() + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// One DXT5 block: texels 0-3 take colour and alpha codes 0-3, the rest code 0. End points red
// and blue, alpha 200 and 100 (eight-entry mode).
Bytes DXT5TestBlock()
{
    return {200, 100, 0x88, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
}

// A DDS file's first level chain: the header is 128 bytes; the format's four characters at 84.
struct DDSFile
{
    int width = 0;
    int height = 0;
    int mipCount = 0;
    std::string fourCC;
    Bytes data;
};

DDSFile ReadDDS(const char* name)
{
    std::ifstream in(std::string(RADIR_GLES_FIXTURES) + "/" + name, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DDSFile dds;
    // A file that cannot be opened yields no bytes and ends here as well. The caller notices
    // through the empty fourCC, which matches none of its expected codes.
    if (file.size() < 128 || std::memcmp(file.data(), "DDS ", 4) != 0)
        return dds;
    // Header numbers are little-endian, and putting them together byte by byte gives the same
    // value on any host.
    auto u32 = [&](size_t at) { return int(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24); };
    dds.height = u32(12);
    dds.width = u32(16);
    // A header may leave the mip count at 0, which still means one level; a count of 0 would make
    // the level loops compare nothing.
    dds.mipCount = std::max(1, u32(28));
    dds.fourCC.assign(reinterpret_cast<const char*>(file.data()) + 84, 4);
    dds.data.assign(file.begin() + 128, file.end());
    return dds;
}

class TextureUploadTest : public GLInterfaceLevel2Test
{
protected:
    void SetUp() override
    {
        GLInterfaceLevel2Test::SetUp();
        // The base SetUp can end without a GL interface, in which case there is nothing to make a
        // texture with.
        if (gl != nullptr)
            texture = gl->GenTexture();
    }
    void TearDown() override
    {
        // The texture goes before the base class tears down, while the interface that deletes it
        // is still there.
        if (gl != nullptr)
            gl->DeleteTexture(texture);
        GLInterfaceLevel2Test::TearDown();
    }

    GLuint texture = 0;
};
} // namespace

TEST_F(TextureUploadTest, UploadFormatsFollowTheDevice)
{
    // Each row sets four caps and names the format the upload has to choose. Support for the
    // format itself does not always keep it: ARGB32 becomes RGBA32 even when marked as supported.
    // ARGBFloat falls back in two steps, to RGBAFloat if the device has that and otherwise to
    // RGBA32.
    struct Case
    {
        int format;
        int bgraSupport;
        bool isOpenGLES;
        bool supportsOwnFormat;
        bool supportsRGBAFloat;
        int expected;
    } cases[] = {
        {kTexFormatAlpha8, 0, false, true, true, kTexFormatRGBA32},
        {kTexFormatAlpha8, 2, false, true, true, kTexFormatAlpha8},
        {kTexFormatAlpha8, 0, true, true, true, kTexFormatAlpha8},
        {kTexFormatARGB4444, 0, true, true, true, kTexFormatRGBA4444},
        {kTexFormatARGB32, 0, true, true, true, kTexFormatRGBA32},
        {kTexFormatBGR24, 0, true, true, true, kTexFormatRGB24},
        {kTexFormatARGBFloat, 0, true, true, true, kTexFormatARGBFloat},
        {kTexFormatARGBFloat, 0, true, false, true, kTexFormatRGBAFloat},
        {kTexFormatARGBFloat, 0, true, false, false, kTexFormatRGBA32},
        {kTexFormatBGRA32, 1, true, true, true, kTexFormatBGRA32},
        {kTexFormatBGRA32, 1, true, false, true, kTexFormatRGBA32},
        {kTexFormatPVRTC_RGB_4BPP, 0, true, false, true, kTexFormatRGBA32},
        {kTexFormatPVRTC_RGB_4BPP, 0, true, true, true, kTexFormatPVRTC_RGB_4BPP},
        {kTexFormatRGB565, 0, true, true, true, kTexFormatRGB565},
    };
    for (const Case& c : cases)
    {
        caps.gl.bgraSupport = c.bgraSupport;
        caps.gl.isOpenGLES = c.isOpenGLES;
        // Both caps are written for every row, so a format that appears several times never sees
        // the previous row's answer. RGBAFloat is written last and would override a row testing
        // that format itself; no row does.
        caps.supportsTextureFormat[c.format] = c.supportsOwnFormat;
        caps.supportsTextureFormat[kTexFormatRGBAFloat] = c.supportsRGBAFloat;
        EXPECT_EQ(UploadTextureFormat(c.format), c.expected) << "format " << c.format;
    }
}

TEST_F(TextureUploadTest, PVRTCWithoutSupportUploadsDecompressedRGBAWithOneWarning)
{
    caps.supportsTextureFormat[kTexFormatPVRTC_RGB_4BPP] = false;
    // 8x8 with two levels: level 0 is 32 bytes, level 1 (4x4) is 32 bytes as well.
    Bytes data(64);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 37 + 11);
    ConsoleCapture console;
    const size_t uploaded = UploadTextureGLES(
        *gl, nullptr, texture, 2, kTexFormatPVRTC_RGB_4BPP, data.data(), data.size(), 0, 8, 8, 1, 2, false);
    // The return value counts the decompressed bytes handed to GL, 256 + 64 = 320, and not the 64
    // bytes of PVRTC data.
    EXPECT_EQ(uploaded, size_t(8 * 8 * 4 + 4 * 4 * 4));
    // The whole console text is compared, so a second warning for level 1 would fail the test.
    EXPECT_EQ(console.Text(), "WARNING: PVRTC texture format is not supported, decompressing texture\n");

    Bytes expected(8 * 8 * 4);
    // Only the first 32 bytes, level 0, are decoded for comparison. Level 1 is covered by the byte
    // count alone.
    ASSERT_TRUE(DecompressTextureImage(kTexFormatPVRTC_RGB_4BPP, 8, 8, data.data(), 32, 8, 8, expected.data()));
    EXPECT_EQ(ReadAttachedLevel(*gl, texture, -1, 0, 8, 8), expected);
}

TEST_F(TextureUploadTest, ARGB32AlwaysUploadsAsRGBA32)
{
    // A, R, G, B per texel.
    const Bytes argb = {255, 10, 20, 30, 128, 40, 50, 60, 0, 70, 80, 90, 64, 100, 110, 120};
    EXPECT_EQ(UploadTextureGLES(*gl, nullptr, texture, 2, kTexFormatARGB32, argb.data(), argb.size(), 0, 2, 2, 1, 1,
                  false),
        size_t(16));
    const Bytes rgba = ReadAttachedLevel(*gl, texture, -1, 0, 2, 2);
    // Alpha moves from first to last in each texel. The third one keeps its colour 70, 80, 90
    // although its alpha is 0, so nothing is multiplied by alpha on the way.
    EXPECT_EQ(rgba, (Bytes {10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0, 100, 110, 120, 64}));
}

TEST_F(TextureUploadTest, CubeFacesAreReadAtTheFaceStride)
{
    // 32x32 RGBA32 faces are 4096 bytes apart: face f is filled with (f * 40, 255 - f, f, 255).
    Bytes data(6 * 4096);
    for (int face = 0; face < 6; ++face)
        for (int texel = 0; texel < 1024; ++texel)
        {
            uint8_t* p = data.data() + face * 4096 + texel * 4;
            p[0] = uint8_t(face * 40);
            p[1] = uint8_t(255 - face);
            p[2] = uint8_t(face);
            p[3] = 255;
        }
    EXPECT_EQ(UploadTextureGLES(*gl, nullptr, texture, 4, kTexFormatRGBA32, data.data(), data.size(), 4096, 32, 32, 1,
                  1, false),
        size_t(6 * 4096));
    // Face 3 was filled with (3 * 40, 255 - 3, 3, 255) = (120, 252, 3, 255), and its data starts
    // at 3 * 4096 = 12288. A wrong stride would bring in another face's colour.
    const Bytes face3 = ReadAttachedLevel(*gl, texture, 3, 0, 32, 32);
    EXPECT_EQ(TexelAt(face3, 32, 0, 0), (Texel {120, 252, 3, 255}));
    EXPECT_EQ(TexelAt(face3, 32, 31, 31), (Texel {120, 252, 3, 255}));
    EXPECT_EQ(std::memcmp(face3.data(), data.data() + 12288, 4096), 0);
}

TEST_F(TextureUploadTest, DXT5WithoutSupportBecomesRGBAWithEachPixelsBytesReversed)
{
    // The cap is cleared before the upload because support is looked up during the call; this
    // forces the software decoder even on a GL that has DXT5.
    caps.supportsTextureFormat[kTexFormatDXT5] = false;
    const Bytes block = DXT5TestBlock();
    // The decoder hands DXT5 texels over byte-reversed ...
    Bytes decoded(64);
    ASSERT_TRUE(DecompressTextureImage(kTexFormatDXT5, 4, 4, block.data(), block.size(), 4, 4, decoded.data()));
    // This is the order alpha, blue, green, red: a red texel with alpha 200 reads 200, 0, 0, 255
    // here and 255, 0, 0, 200 once uploaded.
    EXPECT_EQ(TexelAt(decoded, 4, 0, 0), (Texel {200, 0, 0, 255}));
    // ... and the upload turns every pixel around into 64 bytes of RGBA.
    ConsoleCapture console;
    EXPECT_EQ(UploadTextureGLES(*gl, nullptr, texture, 2, kTexFormatDXT5, block.data(), block.size(), 0, 4, 4, 1, 1,
                  false),
        size_t(64));
    EXPECT_EQ(console.Text(), "WARNING: DXT texture format is not supported, decompressing texture\n");
    const Bytes rgba = ReadAttachedLevel(*gl, texture, -1, 0, 4, 4);
    EXPECT_EQ(TexelAt(rgba, 4, 0, 0), (Texel {255, 0, 0, 200}));
    EXPECT_EQ(TexelAt(rgba, 4, 1, 0), (Texel {0, 0, 255, 100}));
    // Codes 2 and 3 are mixtures of the end points. Alpha is (6 * 200 + 100) / 7 = 185 and (5 *
    // 200 + 2 * 100) / 7 = 171, cut to whole numbers. The colours are compared exactly too, so a
    // change to the decoder's rounding shows up here.
    EXPECT_EQ(TexelAt(rgba, 4, 2, 0), (Texel {170, 0, 84, 185}));
    EXPECT_EQ(TexelAt(rgba, 4, 3, 0), (Texel {85, 0, 169, 171}));
    EXPECT_EQ(TexelAt(rgba, 4, 3, 3), (Texel {255, 0, 0, 200}));
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(rgba[i * 4 + k], decoded[i * 4 + 3 - k]) << "texel " << i;
}

// ImageMagick's DXT1 (with mip levels) and DXT5 files, uploaded as compressed blocks and
// through the software path, draw the same texels.
TEST_F(TextureUploadTest, ImageMagickBlocksDrawTheSameNativelyAndDecompressed)
{
    struct Case
    {
        const char* file;
        int format;
        const char* fourCC;
    } cases[] = {
        {"Gradient16-DXT5.dds", kTexFormatDXT5, "DXT5"},
        {"Radial16-DXT1.dds", kTexFormatDXT1, "DXT1"},
    };
    // This has to look at the caps before the loop overwrites them. It also lets the loop set each
    // cap back to true, since both formats are known to be supported from here on.
    if (!caps.supportsTextureFormat[kTexFormatDXT1] || !caps.supportsTextureFormat[kTexFormatDXT5])
        GTEST_SKIP() << "this GL has no S3TC textures to compare with";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const DDSFile dds = ReadDDS(c.file);
        ASSERT_EQ(dds.fourCC, c.fourCC);
        ASSERT_EQ(dds.width, 16);
        // The data after the header must be exactly one mip chain, or the levels would be read
        // from the wrong offsets.
        ASSERT_EQ(dds.data.size(), size_t(CalculateMipChainSize(dds.width, dds.height, c.format, dds.mipCount)));
        // Immutable storage keeps its first format: a texture name each.
        GLuint native = gl->GenTexture();
        GLuint software = gl->GenTexture();
        caps.supportsTextureFormat[c.format] = true;
        EXPECT_GT(UploadTextureGLES(*gl, nullptr, native, 2, c.format, dds.data.data(), dds.data.size(), 0,
                      dds.width, dds.height, 1, dds.mipCount, false),
            0u);
        // Only the cap changes between the two uploads, so the same bytes now go through the
        // decoder. It is set back straight after, ready for the next file.
        caps.supportsTextureFormat[c.format] = false;
        ConsoleCapture console;
        EXPECT_GT(UploadTextureGLES(*gl, nullptr, software, 2, c.format, dds.data.data(), dds.data.size(), 0,
                      dds.width, dds.height, 1, dds.mipCount, false),
            0u);
        caps.supportsTextureFormat[c.format] = true;
        for (int level = 0; level < dds.mipCount; ++level)
        {
            // Sizes halve per level but stop at 1: a 16 texel side gives 16, 8, 4, 2, 1.
            const int w = std::max(1, dds.width >> level);
            const int h = std::max(1, dds.height >> level);
            const Bytes drawn = DrawLevelAndReadBack(*gl, native, level, w, h);
            EXPECT_EQ(DrawLevelAndReadBack(*gl, software, level, w, h), drawn) << "level " << level;
            if (level == 0)
            {
                // Two empty images would also be equal, so the native result must contain
                // something other than zeros.
                EXPECT_NE(drawn, Bytes(drawn.size(), 0));
            }
        }
        gl->DeleteTexture(native);
        gl->DeleteTexture(software);
    }
}

// Interpolated entries round as the GPU's decoder does, in both DXT1 modes and in DXT5 alpha.
TEST_F(TextureUploadTest, HandMadeBlocksDrawTheSameNativelyAndDecompressed)
{
    // All three formats are needed for real here, because the GPU's own decoder provides the
    // expected texels.
    if (!caps.supportsTextureFormat[kTexFormatDXT1] || !caps.supportsTextureFormat[kTexFormatDXT3]
        || !caps.supportsTextureFormat[kTexFormatDXT5])
        GTEST_SKIP() << "this GL has no S3TC textures to compare with";
    struct Case
    {
        int format;
        Bytes block;
    } cases[] = {
        // Three colours and black: c0 (33, 97, 205) below c1 (66, 190, 255) with odd sums.
        {kTexFormatDXT1, {0x0C, 0x22, 0x1F, 0x45, 0xE4, 0xE4, 0xE4, 0xE4}},
        // Four colours from the same end points swapped.
        {kTexFormatDXT1, {0x1F, 0x45, 0x0C, 0x22, 0xE4, 0x1B, 0xB1, 0x4E}},
        // Both alpha modes' codes: a0 > a1, then a0 <= a1 in the second block.
        {kTexFormatDXT5, {201, 30, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA, 0x1F, 0x45, 0x0C, 0x22, 0xE4, 0x1B, 0xB1, 0x4E}},
        {kTexFormatDXT5, {31, 202, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA, 0x0C, 0x22, 0x1F, 0x45, 0xE4, 0xE4, 0xE4, 0xE4}},
        // Explicit 4-bit alpha, every nibble value once; the colour half always has four colours.
        {kTexFormatDXT3, {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0x0C, 0x22, 0x1F, 0x45, 0xE4, 0x1B, 0xB1, 0x4E}},
    };
    // Each block is a whole 4 x 4 texture with one level. Fresh names are made for every case, as
    // the two uploads may give their textures different storage formats.
    for (const Case& c : cases)
    {
        GLuint native = gl->GenTexture();
        GLuint software = gl->GenTexture();
        caps.supportsTextureFormat[c.format] = true;
        UploadTextureGLES(*gl, nullptr, native, 2, c.format, c.block.data(), c.block.size(), 0, 4, 4, 1, 1, false);
        caps.supportsTextureFormat[c.format] = false;
        ConsoleCapture console;
        UploadTextureGLES(*gl, nullptr, software, 2, c.format, c.block.data(), c.block.size(), 0, 4, 4, 1, 1, false);
        caps.supportsTextureFormat[c.format] = true;
        // Formats repeat among the cases, so the message adds the block's first byte, which
        // differs in every row.
        EXPECT_EQ(DrawLevelAndReadBack(*gl, software, 0, 4, 4), DrawLevelAndReadBack(*gl, native, 0, 4, 4))
            << "format " << c.format << " block starting " << int(c.block[0]);
        gl->DeleteTexture(native);
        gl->DeleteTexture(software);
    }
}

TEST_F(TextureUploadTest, ShortDataIsRefusedBeforeAnyGLCall)
{
    // needed is the exact size of the data. 16 x 16 RGBA32 with five levels takes 1024 + 256 + 64
    // + 16 + 4 = 1364 bytes, and DXT5 levels below 4 x 4 still take a full 16-byte block. The last
    // cube face needs only its own size after five strides. A volume halves in depth too, giving
    // 64 + 8 + 1.
    struct Case
    {
        int targetIndex;
        int format;
        size_t faceStride;
        int width, height, depth, mips;
        size_t needed;
    } cases[] = {
        {2, kTexFormatRGBA32, 0, 16, 16, 1, 5, 1364},
        {2, kTexFormatDXT5, 0, 8, 8, 1, 4, 64 + 16 + 16 + 16},
        {4, kTexFormatRGB24, 768, 16, 16, 1, 1, 5 * 768 + 768},
        {3, kTexFormatAlpha8, 0, 4, 4, 4, 3, 64 + 8 + 1},
    };
    for (const Case& c : cases)
    {
        const Bytes data(c.needed);
        // The recorder is new for each case, so the successful upload at the end of one case does
        // not spoil the zero expected in the next.
        GLCallRecorder recorder(*gl);
        ConsoleCapture console;
        EXPECT_EQ(UploadTextureGLES(*gl, nullptr, texture, c.targetIndex, c.format, data.data(), c.needed - 1,
                      c.faceStride, c.width, c.height, c.depth, c.mips, false),
            0u)
            << "format " << c.format;
        EXPECT_EQ(recorder.Total(), 0);
        EXPECT_NE(console.Text().find("Texture upload refused: " + std::to_string(c.needed - 1) + " bytes of data, "
                      + std::to_string(c.needed) + " needed"),
            std::string::npos)
            << console.Text();
        // The same call with the one missing byte added must pass, which pins the limit from both
        // sides.
        EXPECT_GT(UploadTextureGLES(*gl, nullptr, texture, c.targetIndex, c.format, data.data(), c.needed,
                      c.faceStride, c.width, c.height, c.depth, c.mips, false),
            0u);
    }
    GLCallRecorder recorder(*gl);
    ConsoleCapture console;
    const uint8_t byte = 0;
    // Formats 22 and 99 are turned down as well, whatever the size, and the sub-image gets 1 byte
    // where one RGBA32 texel needs 4. None of the three may reach GL.
    EXPECT_EQ(UploadTextureGLES(*gl, nullptr, texture, 2, 22, &byte, 1, 0, 1, 1, 1, 1, false), 0u);
    EXPECT_EQ(UploadTextureGLES(*gl, nullptr, texture, 2, 99, &byte, 1, 0, 1, 1, 1, 1, false), 0u);
    EXPECT_FALSE(UploadTextureSubImageGLES(*gl, nullptr, texture, kTexFormatRGBA32, &byte, 1, 0, 0, 0, 1, 1, false));
    EXPECT_EQ(recorder.Total(), 0);
}

namespace
{
// The counter is a global because a GL entry point is a plain function pointer and cannot carry
// state of its own.
int s_SwizzleCalls = 0;
void CountSwizzleParameters(GLenum target, GLenum parameter, GLint value)
{
    // The four swizzle parameters are consecutive, red to alpha, so a range check catches them
    // all. Each call is still passed on, so the upload works as usual.
    if (parameter >= GL_TEXTURE_SWIZZLE_R && parameter <= GL_TEXTURE_SWIZZLE_A)
        ++s_SwizzleCalls;
    GLCallRecorder::Real().glTexParameteri(target, parameter, value);
}
} // namespace

TEST_F(TextureUploadTest, SwizzleOnlyWhenBGRAComesBySwizzle)
{
    const Bytes data(4 * 4 * 4);
    GLCallRecorder recorder(*gl);
    // The replacement goes in after the recorder is built, and it forwards through
    // GLCallRecorder::Real().
    gl->gl.glTexParameteri = &CountSwizzleParameters;
    for (int bgraSupport : {0, 1, 2})
        for (int format : {kTexFormatAlpha8, kTexFormatBGRA32, kTexFormatRGBA32})
        {
            caps.gl.bgraSupport = bgraSupport;
            s_SwizzleCalls = 0;
            UploadTextureGLES(*gl, nullptr, texture, 2, format, data.data(), data.size(), 0, 4, 4, 1, 1, false);
            // Of the nine combinations only two swizzle: Alpha8 and BGRA32 at support 2. Both set
            // all four channels, hence 4 calls; RGBA32 must set none.
            const bool swizzled = bgraSupport == 2 && format != kTexFormatRGBA32;
            EXPECT_EQ(s_SwizzleCalls, swizzled ? 4 : 0) << "bgraSupport " << bgraSupport << " format " << format;
        }
}

TEST_F(TextureUploadTest, SubImagesConvertOrDecompressTheirRectangle)
{
    // The texture starts as zeros, so a texel outside the two rectangles, such as (0, 0), shows
    // whether an upload wrote too far.
    const Bytes zero(8 * 8 * 4);
    ASSERT_GT(UploadTextureGLES(*gl, nullptr, texture, 2, kTexFormatRGBA32, zero.data(), zero.size(), 0, 8, 8, 1, 1,
                  false),
        0u);
    const Bytes argb = {255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12};
    // The 2 x 2 rectangle at (1, 1) reaches to (2, 2), so the last source texel, colour 10, 11,
    // 12, is expected there.
    EXPECT_TRUE(
        UploadTextureSubImageGLES(*gl, nullptr, texture, kTexFormatARGB32, argb.data(), argb.size(), 0, 1, 1, 2, 2, false));
    caps.supportsTextureFormat[kTexFormatDXT5] = false;
    const Bytes block = DXT5TestBlock();
    // The texture itself is RGBA32, so the block has to be decompressed before it goes to (4, 4).
    // Its third texel lands at (6, 4) with the same values a full upload gives.
    EXPECT_TRUE(
        UploadTextureSubImageGLES(*gl, nullptr, texture, kTexFormatDXT5, block.data(), block.size(), 0, 4, 4, 4, 4, false));
    const Bytes rgba = ReadAttachedLevel(*gl, texture, -1, 0, 8, 8);
    EXPECT_EQ(TexelAt(rgba, 8, 0, 0), (Texel {0, 0, 0, 0}));
    EXPECT_EQ(TexelAt(rgba, 8, 1, 1), (Texel {1, 2, 3, 255}));
    EXPECT_EQ(TexelAt(rgba, 8, 2, 2), (Texel {10, 11, 12, 255}));
    EXPECT_EQ(TexelAt(rgba, 8, 4, 4), (Texel {255, 0, 0, 200}));
    EXPECT_EQ(TexelAt(rgba, 8, 6, 4), (Texel {170, 0, 84, 185}));
}

namespace
{
int s_SparseCommits = 0;
int s_SparseDecommits = 0;
// Gives 16 for whatever is asked about the format, so tiles measure 16 in each direction on any
// GL.
void SparseTileSizeOf16(GLenum, GLenum, GLenum, GLsizei, GLint* params)
{
    *params = 16;
}
// Only the number of sparse levels is faked. Other queries get the real answer, because code in
// between may depend on them.
void SparseLevelsAnswer2(GLenum parameter, GLint* value)
{
    if (parameter == GL_NUM_SPARSE_LEVELS_ARB)
        *value = 2;
    else
        GLCallRecorder::Real().glGetIntegerv(parameter, value);
}
// Swallows the sparse flag, so the texture gets ordinary storage and the test also runs on a GL
// that lacks the extension.
void SparseTextureParameter(GLenum target, GLenum parameter, GLint value)
{
    if (parameter != GL_TEXTURE_SPARSE_ARB)
        GLCallRecorder::Real().glTexParameteri(target, parameter, value);
}
// Nothing is committed or released here; the calls are only counted by kind. The texels are there
// all along, which is why the test can read them back later.
void SparsePageCommitment(GLenum, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLboolean commit)
{
    ++(commit ? s_SparseCommits : s_SparseDecommits);
}
} // namespace

TEST_F(TextureUploadTest, SparseTilesCommitAboveTheMipTailOnly)
{
    GLCallRecorder recorder(*gl);
    gl->gl.glGetInternalformativ = &SparseTileSizeOf16;
    gl->gl.glGetIntegerv = &SparseLevelsAnswer2;
    gl->gl.glTexParameteri = &SparseTextureParameter;
    gl->gl.glTexPageCommitment = &SparsePageCommitment;
    s_SparseCommits = s_SparseDecommits = 0;
    const uint32_t row = gl->tables.FormatRowForTexture(kTexFormatRGBA32, false);
    // The four levels measure 32, 16, 8 and 4. With 16 texel tiles, levels 0 and 1 are made of
    // tiles while 8 and 4 are smaller than one, so the mip tail starts at level 2.
    const SparseTextureInfo info = CreateSparseTextureGLES(*gl, nullptr, 77, texture, 32, 32, row, 4);
    EXPECT_EQ(info.tileWidth, 16);
    ASSERT_NE(GetSparseTextureTable().Find(77), nullptr);
    EXPECT_EQ(GetSparseTextureTable().Find(77)->firstMipTailLevel, 2);
    EXPECT_EQ(s_SparseCommits, 1); // the mip tail at creation

    recorder.Reset();
    // The numbers after the texture are the tile's column, row and level. Level 2 is in the tail,
    // which was committed as a whole at creation, so the call must do nothing.
    UploadSparseTileGLES(*gl, nullptr, 77, texture, 0, 0, 2, nullptr, 0);
    EXPECT_EQ(recorder.Total(), 0);
    EXPECT_EQ(s_SparseCommits + s_SparseDecommits, 1);

    // A tile without data gives its memory back: one decommit and no upload.
    UploadSparseTileGLES(*gl, nullptr, 77, texture, 1, 0, 0, nullptr, 0);
    EXPECT_EQ(s_SparseDecommits, 1);
    Bytes tile(16 * 16 * 4, 0x7F);
    ConsoleCapture console;
    // The size check has to come before the commit, or a refused tile would be left with memory
    // but no contents. The commit count therefore stays at 1.
    UploadSparseTileGLES(*gl, nullptr, 77, texture, 1, 1, 0, tile.data(), tile.size() - 1);
    EXPECT_EQ(s_SparseCommits, 1);
    EXPECT_NE(console.Text().find("Texture upload refused"), std::string::npos);
    UploadSparseTileGLES(*gl, nullptr, 77, texture, 1, 1, 0, tile.data(), tile.size());
    EXPECT_EQ(s_SparseCommits, 2);
    const Bytes rgba = ReadAttachedLevel(*gl, texture, -1, 0, 32, 32);
    // Tile (1, 1) of level 0 starts at texel (16, 16).
    EXPECT_EQ(TexelAt(rgba, 32, 16, 16), (Texel {0x7F, 0x7F, 0x7F, 0x7F}));

    DeleteSparseTextureGLES(77);
    EXPECT_EQ(GetSparseTextureTable().Find(77), nullptr);
    // The data is complete this time, so only the missing table entry can stop the upload.
    UploadSparseTileGLES(*gl, nullptr, 77, texture, 0, 0, 0, tile.data(), tile.size());
    EXPECT_EQ(s_SparseCommits, 2);
}

/*
 * Checks how GLInterfaceGLES creates, fills, configures and deletes textures, samplers and
 * renderbuffers on a real context. Results come from return values, from GL's own queries and from
 * the calls a GLCallRecorder counts. Where a test needs to see an argument or control an answer,
 * it puts its own function into the interface's table after making the recorder, in place of the
 * counting stub. Deletions are checked against the cache too, which must not go on treating a
 * deleted name as bound.
 */
#include "Runtime/Device/GLES/Tests/GLTestSupport.h"

TEST_F(GLInterfaceLevel2Test, CompressedFamiliesKeepTheirSmallestMipSize)
{
    // At 256x256 a full chain has nine levels, 256 down to 1. Stopping at 16 leaves five, at 8 six
    // and at 4 seven. The four-level row would lose all four levels (4 - 4 = 0) and is raised to
    // one.
    struct Case
    {
        uint32_t row;
        int targetIndex;
        int mipCount;
        int expected;
    } cases[] = {
        {39, 2, 9, 5}, // PVRTC 2 bpp: down to 16
        {41, 2, 9, 6}, // PVRTC 4 bpp: down to 8 on 2D
        {41, 4, 9, 5}, // ... and to 16 on cube maps
        {51, 2, 9, 7}, // ETC2: down to 4
        {37, 2, 9, 9}, // S3TC keeps every level
        {61, 2, 9, 9}, // ASTC too
        {39, 2, 4, 1}, // fewer levels than the format drops: one level
        {3, 2, 1, 1},
    };
    for (const Case& c : cases)
    {
        GLuint texture = gl->GenTexture();
        EXPECT_EQ(gl->CreateTextureStorage(texture, c.targetIndex, c.row, c.mipCount, 256, 256, 1), c.expected)
            << "row " << c.row;
        gl->DeleteTexture(texture);
        EXPECT_EQ(texture, kGLNoName);
    }
}

TEST_F(GLInterfaceLevel2Test, TextureCreationRestoresTheUnitsBinding)
{
    const GLuint bound = gl->GenTexture();
    // Leaves unit 1 active with this texture on it. The calls below work on another texture and
    // must put this one back.
    gl->BindTextureOnUnit(1, bound, 2);
    GLuint texture = gl->CreateTexture(2, 3, 3, 16, 16, 1);
    const uint8_t pixels[16 * 16 * 4] = {};
    gl->UploadTextureLevel(texture, 2, -1, 3, 0, 16, 16, 1, 0, pixels);
    gl->UploadTextureRegion(texture, 2, 3, 1, 0, 0, 0, 4, 4, 1, 0, pixels);
    gl->GenerateTextureMipmaps(texture, 2);
    // GL answers for the active unit, which is still unit 1. The interface's own record is checked
    // as well, since the two would disagree if only one had been restored.
    EXPECT_EQ(GLuint(gl->GetInteger(GL_TEXTURE_BINDING_2D)), bound);
    EXPECT_EQ(gl->BoundTexture(1), bound);
    // The parameter and swizzle calls below take no texture name; they act on what is bound here.
    gl->BindTexture(texture, 2);
    GLint immutable = 0;
    gl->gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    EXPECT_EQ(immutable, 1);
    gl->SetTextureParameters(2, 2, 1, 4, true, 0, 0.0f, 0);
    GLint minFilter = 0, wrap = 0, compare = 0;
    gl->gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    gl->gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
    gl->gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &compare);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(compare, GL_COMPARE_REF_TO_TEXTURE);
    gl->SetTextureSwizzle(2, 7);
    GLint swizzleAlpha = 0;
    gl->gl.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, &swizzleAlpha);
    EXPECT_EQ(swizzleAlpha, GL_RED);
    gl->DeleteTexture(texture);
}

namespace
{
GLint s_LastTexImageInternalFormat = 0;
// Keeps the format of the latest call and forwards past the counting stub. An error raised here is
// therefore read only after the next counted call.
void GL_APIENTRY RecordTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
    GLint border, GLenum format, GLenum type, const void* pixels)
{
    s_LastTexImageInternalFormat = internalFormat;
    GLCallRecorder::Real().glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
} // namespace

TEST_F(GLInterfaceLevel1Test, UncompressedTextureWithoutStorageUsesItsUnsizedFormat)
{
    ASSERT_FALSE(caps.gl.hasTextureStorage); // Mesa advertises no texture-storage extension to ES 2
    GLCallRecorder recorder(*gl);
    // Has to follow the recorder: made later, the recorder would take this function for the real
    // one, and it would call itself through Real().
    gl->gl.glTexImage2D = &RecordTexImage2D;
    recorder.CheckErrors(true);
    GLuint texture = gl->CreateTexture(2, 3, 3, 8, 8, 1);
    // ES 2 wants the internal format to equal the unsized pixel format, so a sized one would be an
    // error.
    EXPECT_EQ(s_LastTexImageInternalFormat, GL_RGBA);
    EXPECT_EQ(recorder.Counts().glGenerateMipmap, 1);
    EXPECT_TRUE(recorder.Errors().empty());
    gl->DeleteTexture(texture);
}

TEST_F(GLInterfaceLevel2Test, DeletingATextureUnbindsItFromEveryUnit)
{
    GLuint texture = gl->GenTexture();
    const GLuint other = gl->GenTexture();
    // Two units hold the doomed texture and unit 4, bound last and so left active, holds another.
    // Deletion must clear 3 and 5, and leave both unit 4's texture and the active unit alone.
    gl->BindTextureOnUnit(3, texture, 2);
    gl->BindTextureOnUnit(5, texture, 2);
    gl->BindTextureOnUnit(4, other, 2);
    gl->DeleteTexture(texture);
    EXPECT_EQ(gl->BoundTexture(3), 0u);
    EXPECT_EQ(gl->BoundTexture(5), 0u);
    EXPECT_EQ(gl->BoundTexture(4), other);
    EXPECT_EQ(gl->GetInteger(GL_ACTIVE_TEXTURE), GL_TEXTURE4);
    // GL reports the binding of the active unit only, so unit 5 is selected to see that GL itself
    // dropped the texture.
    gl->ActiveTexture(5);
    EXPECT_EQ(gl->GetInteger(GL_TEXTURE_BINDING_2D), 0);
}

namespace
{
// Answers every query with 256, so the tile size does not depend on what the driver supports.
void GL_APIENTRY TileSizeOf256(GLenum, GLenum, GLenum, GLsizei, GLint* params)
{
    *params = 256;
}
} // namespace

TEST_F(GLInterfaceLevel2Test, SparseTextureOffTheTileGridFailsWithTheMessage)
{
    GLCallRecorder recorder(*gl);
    gl->gl.glGetInternalformativ = &TileSizeOf256;
    ConsoleCapture console;
    int tileWidth = 0, tileHeight = 0, firstNonResident = -1;
    // 1024 is 4 * 256, but 1000 is 3 * 256 + 232, so the width alone is enough to refuse the
    // texture.
    EXPECT_FALSE(gl->CreateSparseTexture(2, 3, 1, 1000, 1024, tileWidth, tileHeight, firstNonResident));
    EXPECT_NE(console.Text().find("Sparse textures on OpenGL must be multiple of tile size. Tile size for this format "
                                  "is 256x256; trying to create texture of size 1000x1024"),
        std::string::npos)
        << console.Text();
    // The tile size is handed back even on failure, while the zero counts below show that the
    // refusal comes before any storage or parameter call.
    EXPECT_EQ(tileWidth, 256);
    EXPECT_EQ(recorder.Counts().glTexStorage2D, 0);
    EXPECT_EQ(recorder.Counts().glTexParameteri, 0);
}

TEST_F(GLInterfaceLevel2Test, SamplersAndRenderbuffers)
{
    GLCallRecorder recorder(*gl);
    GLuint sampler = gl->CreateSampler(1, 0, 0);
    EXPECT_NE(sampler, 0u);
    EXPECT_EQ(recorder.Counts().glSamplerParameteri, 5); // wrap S, T, R, magnification, minification
    // DeleteSampler overwrites its argument, so the old name is kept for the bind after it.
    const GLuint name = sampler;
    gl->BindSampler(2, name);
    gl->DeleteSampler(sampler);
    EXPECT_EQ(sampler, kGLNoName);
    recorder.Reset();
    gl->BindSampler(2, name); // a recycled name must reach GL
    EXPECT_EQ(recorder.Counts().glBindSampler, 1);
    gl->BindSampler(2, 0);

    GLuint renderbuffer = gl->CreateRenderbuffer(4, 30, 32, 32);
    EXPECT_EQ(recorder.Counts().glRenderbufferStorageMultisample, 1);
    gl->DeleteRenderbuffer(renderbuffer);
    EXPECT_EQ(renderbuffer, kGLNoName);
    // The variable now holds kGLNoName, so this second delete must not reach GL and the count
    // stays at one.
    gl->DeleteRenderbuffer(renderbuffer);
    EXPECT_EQ(recorder.Counts().glDeleteRenderbuffers, 1);
}

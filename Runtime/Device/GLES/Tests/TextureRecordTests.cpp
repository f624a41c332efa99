/*
 * Checks the table that ties the engine's texture ids to GL texture names, and the device uploads
 * that go through it. The tests reach a record through the device or through the free functions,
 * then judge the outcome by the name looked up, the texture bound to a unit, the console text and
 * the GL calls counted by a GLCallRecorder. Records live from first use until they are deleted or
 * unregistered, and only deleting also removes the GL texture.
 */
#include "Runtime/Device/GLES/TextureRecordGLES.h"

#include "Runtime/Device/GLES/Tests/SurfaceTestSupport.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Image/TextureFormat.h"

#include <vector>

using TextureRecordTest = SurfaceTestGLES;

TEST_F(TextureRecordTest, NamesAreMadeOnFirstUseAndReused)
{
    const int32_t id = device->CreateTextureID();
    GfxSamplerSettings settings;
    // Setting parameters comes before any upload here, so this call alone has to make the GL name.
    // The upload further down must then find that name and keep it.
    SetTextureParamsGLES(*gl, *state, id, 2, settings);
    const GLuint name = GetNativeTextureNameGLES(id);
    ASSERT_NE(name, 0u);
    const std::vector<uint8_t> pixels(8 * 8 * 4, 200);
    device->UploadTexture2D(id, 2, pixels.data(), pixels.size(), 8, 8, kTexFormatRGBA32, 1, 0, 0);
    EXPECT_EQ(GetNativeTextureNameGLES(id), name);

    // Nothing was recorded for id + 999, so unit 4 has to end up with texture 0 while unit 3 gets
    // the real name.
    const GfxTextureBinding bindings[] = {{3, 0, id}, {4, 0, id + 999}};
    SetTexturesGLES(*gl, *state, 2, bindings);
    EXPECT_EQ(gl->BoundTexture(3), name);
    EXPECT_EQ(gl->BoundTexture(4), 0u);

    DeleteTextureGLES(*gl, *state, id);
    EXPECT_EQ(FindTextureRecordGLES(id), nullptr);
    EXPECT_EQ(gl->BoundTexture(3), 0u);
    // GL unbinds a deleted texture by itself. The cached unit must forget the name too, or a new
    // texture given the same number would look already bound.
    EXPECT_EQ(state->units[3].texture, kGLNoName);
}

TEST_F(TextureRecordTest, UnknownIdsAndOutsideTexturesAreLeftAlone)
{
    GLCallRecorder recorder(*gl);
    DeleteTextureGLES(*gl, *state, 424242);
    SetTextureNameGLES(*gl, 424242, "nothing");
    EXPECT_EQ(recorder.Total(), 0);

    GLuint outside = 0;
    // The test generates this name itself and so owns it: unregistering drops only the record, and
    // the test deletes the texture at the end.
    gl->gl.glGenTextures(1, &outside);
    const int32_t id = device->CreateTextureID();
    RegisterNativeTextureGLES(id, outside, 2);
    EXPECT_EQ(GetNativeTextureNameGLES(id), outside);
    UnregisterNativeTextureGLES(id);
    EXPECT_EQ(GetNativeTextureNameGLES(id), 0u);
    EXPECT_EQ(recorder.Counts().glDeleteTextures, 0);
    gl->gl.glDeleteTextures(1, &outside);
}

TEST_F(TextureRecordTest, TheDeviceRefusesUploadsShorterThanTheirLevels)
{
    const int32_t id = device->CreateTextureID();
    // Two levels of 8 x 8 RGBA32 need 256 + 64 bytes.
    std::vector<uint8_t> pixels(256 + 63, 1);
    GLCallRecorder recorder(*gl);
    {
        ConsoleCapture console;
        // Each call falls short: 319 of 320 bytes, 15 of the 16 that 2 x 2 texels take, and 319 of
        // the 384 in six 64-byte faces.
        device->UploadTexture2D(id, 2, pixels.data(), pixels.size(), 8, 8, kTexFormatRGBA32, 2, 0, 0);
        device->UploadTextureSubData2D(id, pixels.data(), 15, 0, 0, 0, 2, 2, kTexFormatRGBA32, 0);
        device->UploadTextureCube(id, pixels.data(), pixels.size(), 64, 4, kTexFormatRGBA32, 1, 0, 0);
        EXPECT_NE(console.Text().find("Texture upload refused"), std::string::npos);
    }
    EXPECT_EQ(recorder.Counts().glTexSubImage2D + recorder.Counts().glTexImage2D, 0);

    pixels.resize(256 + 64);
    device->UploadTexture2D(id, 2, pixels.data(), pixels.size(), 8, 8, kTexFormatRGBA32, 2, 0, 0);
    EXPECT_EQ(recorder.Counts().glTexSubImage2D + recorder.Counts().glTexImage2D, 2);
    device->DeleteTexture(id);
}

// The workaround's glFinish comes once a frame, before the frame's first upload of any kind.
TEST_F(TextureRecordTest, FinishBeforeUploadRunsOncePerFrameWhenTheCapabilityAsks)
{
    EXPECT_FALSE(GetGraphicsCaps().finishBeforeTextureUpload) << "no OpenGL ES rule asks for it";
    const std::vector<uint8_t> pixels(8 * 8 * 4 * 6, 7);
    struct Case
    {
        bool finish;
        int finishesInFirstFrame;
        int finishesInSecondFrame;
    } cases[] = {{false, 0, 0}, {true, 1, 1}};
    for (const Case& test : cases)
    {
        GetGraphicsCaps().finishBeforeTextureUpload = test.finish;
        const int32_t a = device->CreateTextureID();
        const int32_t b = device->CreateTextureID();
        GLCallRecorder recorder(*gl);
        device->UploadTexture2D(a, 2, pixels.data(), 256, 8, 8, kTexFormatRGBA32, 1, 0, 0);
        device->UploadTextureSubData2D(a, pixels.data(), 64, 0, 0, 0, 4, 4, kTexFormatRGBA32, 0);
        device->UploadTextureCube(b, pixels.data(), pixels.size(), 256, 8, kTexFormatRGBA32, 1, 0, 0);
        // Three uploads of different kinds share one finish. EndFrame arms it again, so the two
        // uploads of the next frame bring the total to 2.
        EXPECT_EQ(recorder.Counts().glFinish, test.finishesInFirstFrame) << test.finish;
        device->EndFrame();
        device->UploadTexture2D(a, 2, pixels.data(), 256, 8, 8, kTexFormatRGBA32, 1, 0, 0);
        device->UploadTexture2D(a, 2, pixels.data(), 256, 8, 8, kTexFormatRGBA32, 1, 0, 0);
        EXPECT_EQ(recorder.Counts().glFinish, test.finishesInFirstFrame + test.finishesInSecondFrame) << test.finish;
        device->EndFrame();
        DeleteTextureGLES(*gl, *state, a);
        DeleteTextureGLES(*gl, *state, b);
    }
    GetGraphicsCaps().finishBeforeTextureUpload = false;
}

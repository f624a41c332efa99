/*
 * Clears a render texture and reads it back through a real GL ES context, where the fixture it
 * builds on uses a device that records calls. SetUp prepares the base fixture first and then swaps
 * the device, skipping the test if no context can be made. TearDown runs in the opposite order:
 * textures, swapped device, base fixture.
 */
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Image/ImageReference.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Tests/RenderTargetTestSupport.h"

#include <array>
#include <vector>

namespace
{
// The real OpenGL ES device on Mesa in place of the recording device for one test.
class RenderTextureGLESTest : public RenderTargetTest
{
protected:
    void SetUp() override
    {
        RenderTargetTest::SetUp();
        if (!m_Swap.Install())
            GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
        m_Device = m_Swap.Get();
        ASSERT_NE(m_Device, nullptr);
    }
    void TearDown() override
    {
        // Still null when SetUp skipped the test, because the skip returns before m_Device is set
        // while TearDown runs all the same.
        if (m_Device != nullptr)
        {
            // The textures go while their device is current.
            for (size_t i = 0; i < m_Textures.size(); ++i)
                if (Object::IDToPointer(m_TextureIDs[i]) == m_Textures[i])
                    DestroyObjectNow(m_Textures[i]);
            // Emptied so that the base TearDown has nothing left to walk; its loop counts by this
            // list.
            m_Textures.clear();
            m_Device = nullptr;
        }
        m_Swap.Remove();
        RenderTargetTest::TearDown();
    }

    GLESTestDeviceSwap m_Swap;
    GfxDeviceGLES* m_Device = nullptr;
};
} // namespace

TEST_F(RenderTextureGLESTest, ClearedRenderTextureReadsBackExactly)
{
    ASSERT_TRUE(GetGraphicsCaps().supportsRenderTextures);
    RenderTexture* texture = MakeTexture(64, 32);
    // No Create comes before this, so SetActive has to make the surfaces itself.
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    EXPECT_EQ(m_Device->GetCurrentTargetWidth(), 64);
    m_Device->Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f), 1.0f, 0,
        ShaderPassContext {});

    std::vector<uint8_t> pixels(64 * 32 * 4, 0);
    ImageReference image(64, 32, 64 * 4, kTexFormatRGBA32, pixels.data());
    ASSERT_TRUE(m_Device->ReadbackImage(image, 0, 0, 64, 32, 0, 0));
    for (int pixel = 0; pixel < 64 * 32; ++pixel)
    {
        const std::array<uint8_t, 4> rgba = {pixels[pixel * 4], pixels[pixel * 4 + 1], pixels[pixel * 4 + 2],
            pixels[pixel * 4 + 3]};
        // The green value 0.5 is 127.5 on a scale of 255 and is expected as 128; the other
        // channels are exact.
        ASSERT_EQ(rgba, (std::array<uint8_t, 4> {255, 128, 0, 255})) << "pixel " << pixel;
    }
    // The back buffer becomes the target first, so that Release does not take away surfaces still
    // being drawn to.
    RenderTexture::SetBackBufferActive();
    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
}

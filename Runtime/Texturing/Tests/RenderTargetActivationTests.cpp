/*
 * Checks what reaches the device when a render texture or the back buffer is made active:
 * surfaces, viewport, projection flip, mip level, and load and store actions. The recording device
 * keeps each setup, and the tests mostly look at the last one. Activating also has effects on the
 * texture left behind, such as resolving its samples. Releasing the active texture has to switch
 * to the back buffer, and the script entry points check their buffers before binding.
 */
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/PixelRect.h"
#include "Runtime/Texturing/RenderBuffer.h"
#include "Runtime/Texturing/RenderTextureHooks.h"
#include "Runtime/Texturing/Tests/RenderTargetTestSupport.h"

namespace
{
using RenderTargetActivationTest = RenderTargetTest;
} // namespace

TEST(PixelRectTest, RoundsEdgesToWholePixels)
{
    struct Case
    {
        Rectf rect;
        RectInt expected;
    };
    // Edges are rounded, not sizes. In the first row the left edge 0.4 becomes 0 and the right
    // edge 10.6 becomes 11, so the width is 11; the top edge 0.6 and the bottom edge 10.9 become 1
    // and 11, so the height is 10.
    const Case cases[] = {
        {{0.4f, 0.6f, 10.2f, 10.3f}, {0, 1, 11, 10}},
        {{-0.6f, 0, 1, 1}, {-1, 0, 1, 1}},
        {{-3, 0, 1, 1}, {-3, 0, 3, 1}}, // the right edge -1.5 counts as 0
        {{0, 0, 640, 360}, {0, 0, 640, 360}},
    };
    for (const Case& c : cases)
    {
        const RectInt result = RectfToRectInt(c.rect);
        EXPECT_EQ(result, c.expected) << c.rect.x << "," << c.rect.y << "," << c.rect.width << "," << c.rect.height
                                      << " -> " << result.x << "," << result.y << "," << result.width << ","
                                      << result.height;
    }
}

TEST_F(RenderTargetActivationTest, SetActiveBindsTheTextureWithItsViewportAndFlip)
{
    RenderTexture* texture = MakeTexture(64, 32);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    const RenderTargetSetup& setup = device().setups.back();
    EXPECT_EQ(setup.color[0], texture->GetColorSurface());
    EXPECT_EQ(setup.depthSurface, texture->GetDepthSurface());
    EXPECT_EQ(setup.cubeFace, -1);
    // The parentheses around the braced rectangle are needed because the preprocessor would
    // otherwise split the macro's argument at the commas.
    EXPECT_EQ(device().GetViewport(), (RectInt {0, 0, 64, 32}));
    // Drawing into a texture flips the projection and drawing to the back buffer does not;
    // skipRenderTextureFlip, set further down, turns the flip off for textures too.
    EXPECT_TRUE(device().GetInvertProjectionMatrix());
    EXPECT_EQ(RenderTexture::GetActive(), texture);

    RenderTexture::SetBackBufferActive();
    EXPECT_EQ(device().setups.back().color[0], &m_BackColor);
    EXPECT_EQ(device().GetViewport(), (RectInt {0, 0, 640, 360})); // the screen without a current camera
    EXPECT_FALSE(device().GetInvertProjectionMatrix());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    GetGraphicsCaps().skipRenderTextureFlip = true;
    RenderTexture::SetActive(texture);
    EXPECT_FALSE(device().GetInvertProjectionMatrix());
}

TEST_F(RenderTargetActivationTest, BackBufferViewportFollowsTheRenderingCamera)
{
    RenderTextureHooks hooks;
    hooks.currentCameraPixelRect = [](Rectf& rect, bool) {
        rect = Rectf(0.4f, 0.6f, 10.2f, 10.3f);
        return true;
    };
    SetRenderTextureHooks(hooks);
    RenderTexture::SetBackBufferActive();
    // Reset before the check, as the hooks are global and would otherwise change the back buffer
    // viewport of later tests.
    SetRenderTextureHooks(RenderTextureHooks());
    EXPECT_EQ(device().GetViewport(), (RectInt {0, 1, 11, 10}));
}

TEST_F(RenderTargetActivationTest, MipLevelIsLimitedToTheChain)
{
    RenderTexture* mipped = MakeTexture(16, 16);
    mipped->SetMipMap(true);
    // A 16-pixel chain has the levels 16, 8, 4, 2 and 1, numbered 0 to 4, so a request for 5 ends
    // at 4 with a viewport of one pixel.
    ASSERT_TRUE(RenderTexture::SetActive(mipped, 5));
    EXPECT_EQ(device().setups.back().mipLevel, 4);
    EXPECT_EQ(device().GetViewport(), (RectInt {0, 0, 1, 1}));

    RenderTexture* plain = MakeTexture(16, 16);
    ASSERT_TRUE(RenderTexture::SetActive(plain, 5));
    // Without mipmaps level 0 is the only one, and the viewport keeps the full size.
    EXPECT_EQ(device().setups.back().mipLevel, 0);
    EXPECT_EQ(device().GetViewport(), (RectInt {0, 0, 16, 16}));
}

TEST_F(RenderTargetActivationTest, FlagsBecomeLoadActionsAndSetupFlags)
{
    RenderTexture* texture = MakeTexture(32, 32);
    ASSERT_TRUE(texture->Create());
    // Actions left on the surfaces are meant for the next activation: SetActive moves them into
    // the setup and resets them to 0, so they do not apply twice.
    texture->GetColorSurface()->loadAction = 1;
    texture->GetColorSurface()->storeAction = 1;
    texture->GetDepthSurface()->storeAction = 1;
    // An odd rectangle that matches neither the texture nor the screen, so that finding it
    // unchanged below proves the viewport was kept.
    device().SetViewport({1, 2, 3, 4});
    RenderTexture::SetActive(texture, 0, -1, RenderTexture::kActivateDepthDontCare | RenderTexture::kActivateKeepViewport);
    const RenderTargetSetup& setup = device().setups.back();
    EXPECT_EQ(setup.colorLoadAction[0], 1);
    EXPECT_EQ(setup.colorStoreAction[0], 1);
    // The flag decides the depth load action, while the store action set on the surface still
    // passes through.
    EXPECT_EQ(setup.depthLoadAction, kSurfaceLoadDontCare);
    EXPECT_EQ(setup.depthStoreAction, 1);
    EXPECT_EQ(texture->GetColorSurface()->loadAction, 0); // taken over by the setup
    EXPECT_EQ(texture->GetDepthSurface()->storeAction, 0);
    EXPECT_EQ(device().GetViewport(), (RectInt {1, 2, 3, 4}));

    struct FlagCase
    {
        uint32_t flags;
        int32_t setupFlags;
    };
    // Activation flags and setup flags use different bits, so they are translated one by one: 4
    // becomes 1, 8 becomes 2 and 2 becomes 8. Flag 1 sets no setup flag, and 4 | 16 combines to 1
    // + 16 = 17.
    const FlagCase cases[] = {{4, 1}, {8, 2}, {2, 8}, {16, 16}, {1, 0}, {4 | 16, 17}};
    for (const FlagCase& c : cases)
    {
        // The texture is already active here, yet each call has to issue a setup, or the new flags
        // would not reach the device.
        RenderTexture::SetActive(texture, 0, -1, c.flags);
        EXPECT_EQ(device().setups.back().flags, c.setupFlags) << c.flags;
    }
}

TEST_F(RenderTargetActivationTest, FailedAndVolumeTexturesAreNotBound)
{
    RenderTexture* empty = MakeTexture(16, 16);
    // A width of 0 leaves nothing to create, and the last setup on the device is still one for the
    // back buffer.
    empty->SetWidth(0);
    {
        LogMessageCapture messages;
        RenderTexture::SetActive(empty);
        EXPECT_EQ(device().setups.back().color[0], &m_BackColor);
    }
    // Both capabilities are switched on so that the refusal comes from the activation and not from
    // a lack of 3D support.
    GetGraphicsCaps().supports3DTextures = GetGraphicsCaps().supports3DRenderTextures = true;
    RenderTexture* volume = MakeTexture(16, 16);
    volume->SetDimension(3);
    LogMessageCapture messages;
    const size_t before = device().setups.size();
    EXPECT_FALSE(RenderTexture::SetActive(volume));
    // The second attempt is refused as well, but the message is logged once for both, so repeated
    // calls do not flood the log.
    EXPECT_FALSE(RenderTexture::SetActive(volume));
    EXPECT_EQ(device().setups.size(), before);
    EXPECT_EQ(messages.Count("3D RenderTexture cannot be set as active render target"), 1);
}

TEST_F(RenderTargetActivationTest, AntiAliasedTexturesResolveWhenUnbound)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.supportsRenderTextureMSAA = true;
    caps.msaaSampleMasks[0] = caps.msaaSampleMasks[44 + 2] = 1 << 2;
    RenderTexture* texture = MakeTexture(32, 32);
    texture->SetAntiAliasing(2);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    // Activating the bound texture again is no reason to resolve, because drawing into it may go
    // on.
    RenderTexture::SetActive(texture);
    EXPECT_TRUE(device().resolves.empty()); // still bound
    // Leaving the texture copies the multisampled colour surface into the resolved one.
    RenderTexture::SetBackBufferActive();
    ASSERT_EQ(device().resolves.size(), 1u);
    EXPECT_EQ(device().resolves[0].first, texture->GetColorSurface());
    EXPECT_EQ(device().resolves[0].second, texture->GetResolvedColorSurface());
}

TEST_F(RenderTargetActivationTest, ReleasingTheActiveTextureBindsTheBackBufferFirst)
{
    RenderTexture* texture = MakeTexture(32, 32);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    LogMessageCapture messages;
    // The back buffer has to be bound before the surfaces are freed, or the device would keep
    // pointing at them.
    texture->Release();
    EXPECT_EQ(messages.Count("Releasing render texture that is set to be RenderTexture.active!"), 1);
    EXPECT_EQ(device().activeSetup.color[0], &m_BackColor);
    EXPECT_FALSE(texture->IsCreated());
}

TEST_F(RenderTargetActivationTest, ScriptRenderBufferArgumentsAreChecked)
{
    RenderTexture* texture = MakeTexture(32, 32);
    ASSERT_TRUE(texture->Create());
    const int32_t id = texture->GetInstanceID();
    const RenderBuffer rtColor {id, texture->GetColorSurface()};
    const RenderBuffer rtDepth {id, texture->GetDepthSurface()};
    // Instance id 0 marks a buffer of the screen; a buffer of a render texture carries that
    // texture's id.
    const RenderBuffer screenColor {0, &m_BackColor};
    const RenderBuffer screenDepth {0, &m_BackDepth};
    const RenderBuffer none {};
    struct Case
    {
        int count;
        RenderBuffer colors[2];
        RenderBuffer depth;
        const char* message;
    };
    // Each row but the last two trips one check. The first passes good buffers with a count of 0,
    // which shows that the count alone is enough to refuse. Colour and depth must both come from
    // the screen or both from a texture, and the last two rows are those accepted pairs.
    const Case cases[] = {
        {0, {rtColor, none}, rtDepth, "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array."},
        {1, {rtColor, none}, none, "Graphics.SetRenderTarget called with bad depth RenderBuffer."},
        {1, {none, none}, rtDepth, "Graphics.SetRenderTarget called with bad color RenderBuffer."},
        {2, {rtColor, screenColor}, rtDepth,
            "Graphics.SetRenderTarget called with the color RenderBuffer array having both from-RT and from-Screen "
            "RenderBuffers."},
        {1, {screenColor, none}, rtDepth,
            "Graphics.SetRenderTarget called with color RenderBuffer from screen and depth RenderBuffer from "
            "RenderTexture"},
        {1, {rtColor, none}, screenDepth,
            "Graphics.SetRenderTarget called with depth RenderBuffer from screen and color RenderBuffer from "
            "RenderTexture"},
        {1, {rtColor, none}, rtDepth, nullptr},
        {1, {screenColor, none}, screenDepth, nullptr},
    };
    for (const Case& c : cases)
    {
        const char* message = CheckSetRenderTargetArguments(c.count, c.colors, c.depth);
        // Null means the arguments are accepted. It is compared separately because the other rows
        // compare the text of the message.
        if (c.message == nullptr)
            EXPECT_EQ(message, nullptr);
        else
            EXPECT_STREQ(message, c.message);
    }

    // The level comes before the face: 3 is the mip level and 2 the cube face. Level 3 is kept
    // although mipmaps were never switched on, whereas SetActive limited such a texture to level 0
    // in the mip test above.
    SetRenderTargetFromBuffers(1, &rtColor, rtDepth, 3, 2);
    EXPECT_EQ(device().setups.back().color[0], texture->GetColorSurface());
    EXPECT_EQ(device().setups.back().cubeFace, 2);
    EXPECT_EQ(device().setups.back().mipLevel, 3); // 32 pixels: six levels
    // Screen buffers take the back buffer path, so the last setup no longer refers to the texture.
    SetRenderTargetFromBuffers(1, &screenColor, screenDepth, 0, -1);
    EXPECT_EQ(device().setups.back().color[0], &m_BackColor);
}

/*
 * Covers the life of a RenderTexture on the recording device: setters and loading, the checks and
 * fallbacks in Create, the records kept while the surfaces exist, and their removal on release.
 * Most tests change the global caps or the texture's fields, call Create and compare the log and
 * the surfaces with what is expected. A texture's settings are open until Create succeeds, so the
 * order of setter, load and Create calls is part of what is tested.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Texturing/RenderSurfaceOwnerMap.h"
#include "Runtime/Texturing/TextureIdRegistry.h"
#include "Runtime/Texturing/Tests/RenderTargetTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using RenderTextureTest = RenderTargetTest;
} // namespace

// A refused case must log exactly its own message, which also fixes the order of the checks: the
// 300 by 300 cube map is turned down for its shape, although this fixture does not switch cube-map
// rendering on either.
TEST_F(RenderTextureTest, CreateChecksRunInOrderWithTheirMessages)
{
    struct Case
    {
        int width, height, dimension;
        const char* message; // null: created
        int createdWidth, createdHeight;
    };
    // The size limit is 2048. Powers of two above it are halved together: 8192 by 16 becomes 4096
    // by 8 and then 2048 by 4. A size such as 3000 by 100 is refused instead of being scaled.
    const Case cases[] = {
        {0, 16, 2, "RenderTexture.Create failed: width & height must be larger than 0", 0, 0},
        {300, 300, 4, "RenderTexture.Create failed: cube maps must be power of two and width must match height", 0, 0},
        {3000, 100, 2, "RenderTexture.Create failed: requested size is too large.", 0, 0},
        {4096, 4096, 2, nullptr, 2048, 2048},
        {8192, 16, 2, nullptr, 2048, 4}, // halving stops at 4
        {640, 480, 2, nullptr, 640, 480},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " dimension " << c.dimension);
        RenderTexture* texture = MakeTexture(c.width, c.height);
        texture->SetDimension(c.dimension);
        // A load clamps sizes below 1; the setters after it do not.
        texture->SetWidth(c.width);
        // Capturing starts after the setters, so the log holds what Create itself reports.
        LogMessageCapture messages;
        const bool created = texture->Create();
        EXPECT_EQ(created, c.message == nullptr);
        EXPECT_EQ(texture->IsCreated(), created);
        if (c.message != nullptr)
        {
            ASSERT_EQ(messages.Messages().size(), 1u);
            EXPECT_EQ(messages.Messages()[0], c.message);
        }
        else
        {
            EXPECT_TRUE(messages.Messages().empty());
            EXPECT_EQ(texture->GetWidth(), c.createdWidth);
            EXPECT_EQ(texture->GetHeight(), c.createdHeight);
            // The surface has to take the reduced size too, not just the texture's own fields.
            EXPECT_EQ(texture->GetColorSurface()->width, c.createdWidth);
        }
    }
}

// One obstacle is set up at a time and lifted before the next, so every refusal has a single
// cause.
TEST_F(RenderTextureTest, CreateRefusesUnsupportedDevicesAndFormats)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    RenderTexture* texture = MakeTexture(64, 64);
    caps.supportsRenderTextures = false;
    {
        LogMessageCapture messages;
        EXPECT_FALSE(texture->Create());
        // A device without render textures is refused silently: Create returns false and logs
        // nothing.
        EXPECT_TRUE(messages.Messages().empty());
    }
    caps.supportsRenderTextures = true;
    // Entry 0 belongs to colour format 0, which a new texture has.
    caps.supportsRenderTextureFormat[0] = false;
    {
        LogMessageCapture messages;
        EXPECT_FALSE(texture->Create());
        EXPECT_EQ(messages.Count("RenderTexture.Create failed: format unsupported."), 1);
    }
    caps.supportsRenderTextureFormat[0] = true;
    caps.npotRenderTextureSupport = 0;
    texture->SetWidth(100);
    {
        LogMessageCapture messages;
        EXPECT_FALSE(texture->Create());
        EXPECT_EQ(messages.Count("RenderTexture.Create failed: non-power-of-two sizes not supported."), 1);
    }
    // The cap stays at 0 from here on, so the width goes back to a power of two and the size
    // cannot be the reason for the next two refusals.
    texture->SetWidth(64);
    texture->SetDimension(3);
    {
        LogMessageCapture messages;
        EXPECT_FALSE(texture->Create());
        EXPECT_EQ(messages.Count("RenderTexture.Create failed: volume texture not supported."), 1);
    }
    texture->SetDimension(4);
    {
        LogMessageCapture messages;
        EXPECT_FALSE(texture->Create());
        EXPECT_EQ(messages.Count("RenderTexture.Create failed: cubemap not supported."), 1);
    }
}

// Before creation a setter logs a bad value and keeps the old one. After creation the layout
// setters below refuse even valid values, since the surfaces already exist in the old layout.
TEST_F(RenderTextureTest, SettersValidateAndAreRefusedOnceCreated)
{
    RenderTexture* texture = MakeTexture(64, 32);
    {
        LogMessageCapture messages;
        texture->SetAntiAliasing(3);
        texture->SetDepthFormat(3);
        texture->SetColorFormat(22);
        EXPECT_EQ(messages.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"), 1);
        EXPECT_EQ(messages.Count("Invalid DepthBufferFormat!"), 1);
        EXPECT_EQ(messages.Count("Invalid RenderTextureFormat!"), 1);
        // The three refused values leave what a new texture starts with: one sample, depth format
        // 2 and colour format 0.
        EXPECT_EQ(texture->GetAntiAliasing(), 1);
        EXPECT_EQ(texture->GetDepthFormat(), 2);
        EXPECT_EQ(texture->GetColorFormat(), 0);
    }
    texture->SetColorFormat(RenderTexture::kFormatDefault); // stored as the device's default
    EXPECT_EQ(texture->GetColorFormat(), 0);
    // Format 3 differs from the 0 that is tried after creation, so the check at the end shows that
    // the refusal held.
    texture->SetColorFormat(3);
    ASSERT_TRUE(texture->Create());

    LogMessageCapture messages;
    texture->SetWidth(8);
    texture->SetHeight(8);
    texture->SetAntiAliasing(2);
    texture->SetDepthFormat(0);
    texture->SetColorFormat(0);
    texture->SetDimension(4);
    texture->SetMipMap(true);
    texture->SetGenerateMips(false);
    texture->SetSRGBReadWrite(true);
    const char* refusals[] = {"Setting width of", "Setting height of", "Setting anti-aliasing of",
        "Setting depth format of", "Setting color format of", "Setting dimension of", "Setting mipmap mode of",
        "Setting mipmap generation of", "Setting sRGB mode of"};
    // Each message is one of these openings plus a shared ending, counted once, so a setter that
    // logged another one's text would fail here.
    for (const char* refusal : refusals)
        EXPECT_EQ(messages.Count(std::string(refusal) + " already created render texture is not supported!"), 1)
            << refusal;
    EXPECT_EQ(texture->GetWidth(), 64);
    EXPECT_EQ(texture->GetHeight(), 32);
    EXPECT_EQ(texture->GetColorFormat(), 3);
    EXPECT_EQ(texture->GetDimension(), 2);
    // A shadow map's comparison is set at creation and can still change.
    EXPECT_EQ(texture->GetSamplerCompareMode(), 0);
    texture->SetSamplerCompareMode(1);
    EXPECT_EQ(texture->GetSamplerCompareMode(), 1);
}

// The setters store a size as given; it is the load that repairs it.
TEST_F(RenderTextureTest, StoredBadValuesAreClampedOrRefusedWithoutCrashing)
{
    RenderTexture* texture = MakeTexture(64, 64);
    texture->SetAntiAliasing(8);
    LogMessageCapture messages;
    // Values a damaged file can hold, past what the setters take.
    texture->SetWidth(-5);
    // A second load does the repair: the width of -5 becomes 1, and Create then works.
    texture->OnAfterLoad(kAwakeNewObject);
    EXPECT_EQ(texture->GetWidth(), 1);
    EXPECT_TRUE(texture->Create());
    texture->Release();

    RenderTexture* cube = MakeTexture(16, 64);
    cube->SetDimension(4);
    cube->OnAfterLoad(kAwakeNewObject);
    // For a cube map the load makes the height follow the width, so 16 by 64 becomes 16 by 16.
    EXPECT_EQ(cube->GetHeight(), 16);
}

// SetColorFormat refuses bad values, so the test writes a good texture out, changes one byte and
// reads the result into another texture.
TEST_F(RenderTextureTest, StoredColorFormatPastTheTablesLoadsAsARGB32)
{
    RenderTexture* source = MakeTexture(32, 32);
    // Depth 1 and colour 5 are not what a new texture has, so the pattern below also proves that
    // both were written and not just left at their defaults.
    source->SetDepthFormat(1);
    source->SetColorFormat(5);
    std::vector<uint8_t> bytes = WriteBytes(*source);
    // Width, height, anti-aliasing, depth and colour format, as stored one after the other.
    const uint8_t stored[] = {32, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(stored), std::end(stored));
    ASSERT_NE(at, bytes.end());
    // Five 32-bit values lie in a row, so the colour format starts at byte 4 * 4 = 16. Its low
    // byte comes first, and 99 fits into it.
    at[16] = 99;

    RenderTexture* damaged = MakeTexture(32, 32);
    ReadBytes<StreamReadTransfer>(*damaged, bytes);
    // Reading alone keeps the 99; the correction happens in OnAfterLoad, which therefore has to
    // run before Create.
    ASSERT_EQ(damaged->GetColorFormat(), 99);
    LogMessageCapture messages;
    damaged->OnAfterLoad(kAwakeNewObject);
    EXPECT_EQ(messages.Count("Invalid RenderTextureFormat!"), 1);
    EXPECT_EQ(damaged->GetColorFormat(), RenderTexture::kFormatARGB32);
    // Only the bad field is replaced: the stored depth format survives.
    EXPECT_EQ(damaged->GetDepthFormat(), 1);
    EXPECT_TRUE(damaged->Create());
}

// Create enters the texture in three places: the frame statistics, the owner map for both
// surfaces, and the id registry. Release has to undo the memory count and the owner entries.
TEST_F(RenderTextureTest, CreationRegistersSurfacesMemoryAndIds)
{
    RenderTexture* texture = MakeTexture(64, 32);
    texture->SetDepthFormat(1);
    // The count is shared by the whole device, so the test compares differences and not totals.
    const int64_t before = device().GetFrameStats().renderTextureBytes;
    ASSERT_TRUE(texture->Create());
    // Four bytes a pixel for colour and two for depth format 1: 8192 + 4096 = 12288 bytes.
    EXPECT_EQ(texture->GetRegisteredMemorySize(), 64 * 32 * 4 + 64 * 32 * 2);
    EXPECT_EQ(device().GetFrameStats().renderTextureBytes - before, texture->GetRegisteredMemorySize());
    EXPECT_EQ(GetRenderSurfaceOwnerMap()->Find(texture->GetColorSurface()), texture);
    EXPECT_EQ(GetRenderSurfaceOwnerMap()->Find(texture->GetDepthSurface()), texture);
    EXPECT_EQ(GetTextureIdRegistry().Find(texture->GetTextureID()), texture);
    EXPECT_EQ(texture->GetColorSurface()->textureID, texture->GetTextureID());
    EXPECT_TRUE(texture->Create()); // already created: nothing new

    // Kept for the lookup after Release, where the pointer serves as a key and is not followed.
    RenderSurfaceBase* color = texture->GetColorSurface();
    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(device().GetFrameStats().renderTextureBytes, before);
    EXPECT_EQ(GetRenderSurfaceOwnerMap()->Find(color), nullptr);
}

// A depth texture is read through its depth surface, so it cannot go without one; Create raises
// depth format 0 to 1, warns once and still succeeds.
TEST_F(RenderTextureTest, NativeDepthWithoutDepthBufferGetsSixteenBits)
{
    GetGraphicsCaps().supportsDepthRenderTexture = true;
    RenderTexture* texture = MakeTexture(32, 32);
    texture->SetColorFormat(1);
    texture->SetDepthFormat(0);
    LogMessageCapture messages;
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(messages.Count("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                             "Changing to a 16 bit depth buffer."),
        1);
    EXPECT_EQ(texture->GetDepthFormat(), 1);
    // The depth surface carries the texture id here, and the colour surface has none to offer to
    // shaders.
    EXPECT_EQ(texture->GetColorSurface()->textureID, 0);
    EXPECT_EQ(texture->GetDepthSurface()->textureID, texture->GetTextureID());
}

TEST_F(RenderTextureTest, AntiAliasingFallsBackToWhatTheDeviceAllows)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.supportsRenderTextureMSAA = true;
    // Bit n allows n samples, so 2 + 4 + 16 = 22 permits one, two and four. A request for eight
    // has no bit and drops to four.
    caps.msaaSampleMasks[0] = (1 << 1) | (1 << 2) | (1 << 4);
    caps.msaaSampleMasks[44 + 2] = (1 << 1) | (1 << 2) | (1 << 4);
    RenderTexture* texture = MakeTexture(32, 32);
    texture->SetAntiAliasing(8);
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(texture->GetColorSurface()->samples, 4);
    // Without a device resolve, a single-sampled copy carries the texture id.
    ASSERT_NE(texture->GetResolvedColorSurface(), nullptr);
    EXPECT_EQ(texture->GetResolvedColorSurface()->textureID, texture->GetTextureID());
    // The multisampled surface gets no id of its own, since shaders read the resolved copy.
    EXPECT_EQ(texture->GetColorSurface()->textureID, 0);

    RenderTexture* cube = MakeTexture(32, 32);
    cube->SetDimension(4);
    cube->SetAntiAliasing(4);
    // Create refuses a cube map without this cap.
    GetGraphicsCaps().supportsRenderToCubemap = true;
    ASSERT_TRUE(cube->Create());
    // Four samples are allowed by the masks set above, yet a cube map gets one.
    EXPECT_EQ(cube->GetColorSurface()->samples, 1);
}

// The rectangle lies on the source, so a negative start costs pixels, while the texture's size
// limits only how many are taken.
TEST_F(RenderTextureTest, GrabPixelsClipsToTheTextureAndCountsTheGrab)
{
    RenderTexture* texture = MakeTexture(64, 64);
    const int32_t grabsBefore = device().GetFrameStats().grabs;
    texture->GrabPixels(-10, 5, 100, 200);
    ASSERT_EQ(device().grabs.size(), 1u);
    EXPECT_EQ(device().GetFrameStats().grabs, grabsBefore + 1);
    const auto& grab = device().grabs[0];
    EXPECT_EQ(grab.color, texture->GetColorSurface());
    EXPECT_EQ(grab.x, 0);
    EXPECT_EQ(grab.width, 64); // 90 columns, limited to the width
    EXPECT_EQ(grab.y, 5);
    // The 200 rows are cut to the texture's height of 64. The start at row 5 does not shorten them
    // further, because it is a source position.
    EXPECT_EQ(grab.height, 64);
    texture->Release();
    RenderTexture* narrow = MakeTexture(128, 64);
    narrow->GrabPixels(-10, 0, 100, 10);
    // At 128 wide the texture no longer limits the grab, which shows the clipping alone: 100 - 10
    // = 90.
    EXPECT_EQ(device().grabs.back().width, 90);
}

// The sign of the texel height tells shaders which way up the image is: -1/32 without the flip and
// 1/32 with it. Where the device skips flipping, the height stays positive even for false.
TEST_F(RenderTextureTest, VerticalFlipSignsTheTexelHeightUnlessSkipped)
{
    RenderTexture* texture = MakeTexture(64, 32);
    texture->SetVerticalFlip(false);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), -1.0f / 32);
    texture->SetVerticalFlip(true);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 32);
    GetGraphicsCaps().skipRenderTextureFlip = true;
    texture->SetVerticalFlip(false);
    EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 32);
}

TEST_F(RenderTextureTest, ReleaseAllReleasesEveryLoadedTexture)
{
    RenderTexture* first = MakeTexture(16, 16);
    RenderTexture* second = MakeTexture(32, 32);
    ASSERT_TRUE(first->Create());
    ASSERT_TRUE(second->Create());
    // The texture made last heads the list of loaded ones.
    EXPECT_EQ(RenderTexture::GetFirstLoaded(), second);
    RenderTexture::ReleaseAll();
    EXPECT_FALSE(first->IsCreated());
    EXPECT_FALSE(second->IsCreated());
    // The back buffer has to be the target afterwards, so that no released surface stays bound.
    EXPECT_EQ(device().activeSetup.color[0], &m_BackColor);
}

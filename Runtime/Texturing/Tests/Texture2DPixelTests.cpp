/*
 * Tests Texture2D's pixel data in memory and what of it reaches the device. Textures are
 * initialised, filled or changed through the pixel calls and then uploaded or read back, while the
 * recording device keeps the uploads, deletions and readbacks for comparison. Fresh pixel data
 * holds 0xCD bytes, which several tests use to show that memory was left alone. The data block is
 * counted by reference and can be shared with a pending upload, so a write may move the texture to
 * a new block.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Image/ImagePixelAccess.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/TextureLevelCopy.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <vector>

namespace
{
class Texture2DPixelTest : public TextureDeviceTest
{
};

// An RGBA32 texture whose pixel (x, y) holds (x, y, 7, 255).
void FillCoordinates(Texture2D& texture)
{
    // Writes four bytes a pixel from the start of the data, so the texture must be RGBA32 and only
    // its first level is filled. Coordinates have to stay below 256 to fit a byte.
    SharedTextureData* data = texture.GetTextureData();
    uint8_t* pixels = data->GetPixels();
    for (int y = 0; y < data->GetHeight(); ++y)
        for (int x = 0; x < data->GetWidth(); ++x)
        {
            uint8_t* pixel = pixels + (y * data->GetWidth() + x) * 4;
            pixel[0] = uint8_t(x);
            pixel[1] = uint8_t(y);
            pixel[2] = 7;
            pixel[3] = 255;
        }
}
} // namespace

// Bad image and level numbers are reported and refused without touching pixels. A colour read
// still has to return something, and that is opaque white.
TEST_F(Texture2DPixelTest, ReadsOfAMissingImageOrLevelAreRefused)
{
    LogMessageCapture messages;
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    const ColorRGBAf white = texture.GetPixelBilinear(1, 0.5f, 0.5f);
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.g, 1.0f);
    EXPECT_EQ(white.b, 1.0f);
    EXPECT_EQ(white.a, 1.0f);
    EXPECT_EQ(messages.Count("GetPixelBilinear called on an undefined image (valid values are 0 - 0"), 1);

    ColorRGBAf out[16];
    // The last argument is the image and the fifth the mip level; with one of each, level 1 and
    // image 2 are both out of range.
    EXPECT_FALSE(texture.GetPixels(0, 0, 1, 1, 1, out, 0));
    EXPECT_EQ(messages.Count("Invalid mip level"), 1);
    EXPECT_FALSE(texture.GetPixels(0, 0, 1, 1, 0, out, 2));
    EXPECT_EQ(messages.Count("GetPixels called on an undefined image (valid values are 0 - 0"), 1);
    texture.SetPixel(3, 0, 0, ColorRGBAf(0, 0, 0, 0));
    EXPECT_EQ(messages.Count("SetPixel called on an undefined image (valid values are 0 - 0"), 1);

    // Width 0 reads nothing and succeeds even without data.
    Texture2D empty(kMemBaseObject, kCreateObjectDefault);
    // The empty size is handled before the check for data, so the same texture fails as soon as
    // one pixel is asked for.
    EXPECT_TRUE(empty.GetPixels(0, 0, 0, 4, 0, out, 0));
    EXPECT_FALSE(empty.GetPixels(0, 0, 1, 1, 0, out, 0));
    EXPECT_EQ(messages.Count("has no data"), 1);
}

TEST_F(Texture2DPixelTest, Pixels32ChecksTheBufferSize)
{
    LogMessageCapture messages;
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(8, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    FillCoordinates(texture);
    std::vector<ColorRGBA32> colors(32);
    // 8 by 4 needs 32 colours, so 31 is one too few.
    EXPECT_FALSE(texture.GetPixels32(0, colors.data(), 31));
    EXPECT_EQ(messages.Count("GetPixels32 failed: insufficent pixel buffer size (31), must be at least 8 x 4"), 1);
    ASSERT_TRUE(texture.GetPixels32(0, colors.data(), 32));
    // Rows follow one another, so index 8 * 3 + 5 = 29 is pixel (5, 3), which holds its own
    // coordinates.
    EXPECT_EQ(colors[8 * 3 + 5].r, 5);
    EXPECT_EQ(colors[8 * 3 + 5].g, 3);

    // One short: nothing written.
    std::vector<ColorRGBA32> red(32, ColorRGBA32(255, 0, 0, 255));
    texture.SetPixels32(0, red.data(), 31);
    // FillCoordinates left 0 in the red byte of pixel (0, 0); a partial write would have made it
    // 255.
    EXPECT_EQ(texture.GetTextureData()->GetPixels()[0], 0);
    texture.SetPixels32(0, red.data(), 32);
    EXPECT_EQ(texture.GetTextureData()->GetPixels()[0], 255);
}

TEST_F(Texture2DPixelTest, CompressedPixelsDecodeOrFail)
{
    LogMessageCapture messages;
    Texture2D pvrtc(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(pvrtc.InitTexture(8, 8, kTexFormatPVRTC_RGB_2BPP, 0, 1, -1, nullptr));
    std::vector<ColorRGBA32> colors(256);
    EXPECT_FALSE(pvrtc.GetPixels32(0, colors.data(), 64));
    // The PVRTC decoder needs room for at least 16 by 16 pixels, so 64 colours are refused
    // although the image itself is 8 by 8.
    EXPECT_EQ(messages.Count("insufficent pixel buffer size (64), must be at least 16 x 16"), 1);
    EXPECT_TRUE(pvrtc.GetPixels32(0, colors.data(), 256));

    // No software decoder for DXT here: a failure, not an untouched buffer reported as read.
    Texture2D dxt(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(dxt.InitTexture(8, 8, kTexFormatDXT5, 0, 1, -1, nullptr));
    EXPECT_FALSE(dxt.GetPixels32(0, colors.data(), 256));

    Texture2D etc(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(etc.InitTexture(8, 8, kTexFormatETC1_RGB, 0, 1, -1, nullptr));
    etc.SetPixel(0, 1, 1, ColorRGBAf(0, 0, 0, 0));
    EXPECT_EQ(messages.Count("Unsupported texture format - needs to be ARGB32"), 1);
    // The refused write must leave the compressed bytes as they were.
    EXPECT_EQ(etc.GetTextureData()->GetPixels()[0], 0xCD);
}

// A block with a second holder must not change under it: the write goes to a new copy, and the
// holder keeps the old bytes.
TEST_F(Texture2DPixelTest, WritesCopyDataAPendingUploadHolds)
{
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    SharedTextureData* pending = texture.GetTextureData();
    pending->AddRef(); // as the upload queue does
    texture.SetPixel(0, 0, 0, ColorRGBAf(0, 0, 0, 0));
    EXPECT_NE(texture.GetTextureData(), pending);
    EXPECT_EQ(pending->GetPixels()[0], 0xCD);
    EXPECT_EQ(texture.GetTextureData()->GetPixels()[0], 0);
    // Gives back the extra reference, after the last look at the block, which may be freed here.
    pending->Release();
}

// Picks the level to start scaling from. For 256 to 64 that is level 2, exactly 64 wide; for 65
// level 2 would be too small, so level 1 with 128 is taken. A source smaller than the target stays
// at level 0. In the last case the width alone leads to level 3, though that level is just 2 high.
TEST(TextureLevelCopy, ChooseSourceMipLevel)
{
    struct Case
    {
        int sw, sh, dw, dh, expected;
    };
    const Case cases[] = {
        {256, 256, 64, 64, 2}, {256, 256, 65, 65, 1}, {100, 60, 128, 64, 0}, {1, 1, 8, 8, 0}, {512, 16, 64, 16, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSourceMipLevel(c.sw, c.sh, c.dw, c.dh), c.expected) << c.sw << "x" << c.sh;
}

// With restricted support, a 100 by 60 texture with mipmaps goes up twice at 128 by 64: once
// stretched to fill it and once at its own size with the rest padded.
TEST_F(Texture2DPixelTest, RestrictedNPOTUploadsAScaledAndAnUnscaledCopy)
{
    GetGraphicsCaps().npotSupport = 1;
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(100, 60, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, -1, nullptr));
    FillCoordinates(texture);
    texture.UploadTexture(false);
    ASSERT_EQ(device().uploads.size(), 2u);
    const auto& main = device().uploads[0];
    const auto& unscaled = device().uploads[1];
    EXPECT_EQ(main.textureID, texture.GetTextureID());
    EXPECT_EQ(main.width, 128);
    EXPECT_EQ(main.height, 64);
    // The extra 16 is the readable flag, which only the main upload carries.
    EXPECT_EQ(main.flags, 3u + 16u);
    EXPECT_EQ(unscaled.textureID, texture.GetUnscaledTextureID());
    EXPECT_NE(unscaled.textureID, main.textureID);
    EXPECT_EQ(unscaled.width, 128);
    EXPECT_EQ(unscaled.flags, 3u); // never the readable flag
    // The texel size follows the uploaded 128 by 64, not the original 100 by 60.
    EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 1.0f / 128.0f);
    EXPECT_FLOAT_EQ(texture.GetTexelSizeY(), 1.0f / 64.0f);

    // The unscaled copy: the image in the corner, its last column and row repeated.
    auto pixelOf = [&](int x, int y) { return &unscaled.bytes[size_t(y * 128 + x) * 4]; };
    EXPECT_EQ(pixelOf(42, 17)[0], 42);
    EXPECT_EQ(pixelOf(42, 17)[1], 17);
    // Column 127 lies past the image, so it repeats the last source column, 99; row 63 likewise
    // repeats row 59.
    EXPECT_EQ(pixelOf(127, 10)[0], 99);
    EXPECT_EQ(pixelOf(127, 10)[1], 10);
    EXPECT_EQ(pixelOf(5, 63)[1], 59);
    // The scaled copy spans the whole image: its far corner is the far source corner.
    const uint8_t* last = &main.bytes[size_t(63 * 128 + 127) * 4];
    // Scaling may blend neighbouring pixels, so a difference of 1 is allowed.
    EXPECT_NEAR(last[0], 99, 1);
    EXPECT_NEAR(last[1], 59, 1);

    // Both device textures get their sampling parameters, and both have to be deleted later.
    EXPECT_EQ(device().params.size(), 2u);
    texture.DeleteDeviceTextures();
    EXPECT_EQ(device().deleted.size(), 2u);
}

TEST_F(Texture2DPixelTest, ApplyRebuildsMipsOnlyForUncompressedFormats)
{
    LogMessageCapture messages;
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, -1, nullptr));
    std::vector<ColorRGBA32> green(16, ColorRGBA32(0, 255, 0, 255));
    texture.SetPixels32(0, green.data(), 16);
    texture.Apply(true, false);
    ColorRGBA32 smallest[1];
    // Level 2 of a 4 by 4 texture is a single pixel. SetPixels32 wrote level 0, so green here
    // means that Apply rebuilt the levels below it.
    ASSERT_TRUE(texture.GetPixels32(2, smallest, 1));
    EXPECT_EQ(smallest[0].g, 255);
    EXPECT_EQ(device().uploads.size(), 1u);

    Texture2D dxt(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(dxt.InitTexture(8, 8, kTexFormatDXT5, Texture2D::kMipMapFlag, 1, -1, nullptr));
    dxt.Apply(true, false);
    // For DXT5 the request to rebuild is dropped without a message, and the upload still takes
    // place.
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(device().uploads.size(), 2u);

    // Made unreadable: the data is gone and reloads leave the device texture alone.
    texture.Apply(false, true);
    EXPECT_EQ(texture.GetTextureData(), nullptr);
    // Drops the earlier records, so the two checks below speak only of the unload and reload.
    device().Clear();
    texture.UnloadFromGfxDevice(false);
    texture.UploadToGfxDevice();
    EXPECT_TRUE(device().uploads.empty());
    // With the pixels gone a deleted device texture could not be uploaded again, so the unload has
    // to keep it.
    EXPECT_TRUE(device().deleted.empty());
}

TEST_F(Texture2DPixelTest, ReadPixelsClipsToTheTextureAndChecksItsArguments)
{
    LogMessageCapture messages;
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(64, 64, kTexFormatARGB32, 0, 1, -1, nullptr));
    texture.ReadPixels(0, -10, 0, 100, 8, 0, 0, false, false);
    ASSERT_EQ(device().readbacks.size(), 1u);
    const auto& read = device().readbacks[0];
    EXPECT_EQ(read.x, 0);
    EXPECT_EQ(read.width, 64); // 100 - 10, then cut at the texture's edge
    EXPECT_EQ(read.height, 8);
    // Byte 63 * 4 starts the last pixel of row 0, so the readback filled the full width.
    EXPECT_EQ(texture.GetTextureData()->GetPixels()[63 * 4], 0x11);
    EXPECT_EQ(texture.GetTextureData()->GetPixels()[8 * 64 * 4], 0xCD); // row 8 untouched

    struct Case
    {
        int image, sourceX, width, height, destinationX, format;
        const char* message;
    };
    // Each row breaks one rule. A destination of 64 is the first column past the edge, image 1
    // does not exist in a texture with one image, and RGBA32 is refused where ARGB32 is accepted
    // above.
    const Case cases[] = {
        {0, 0, 4, 4, 64, kTexFormatARGB32, "Trying to read pixels out of bounds"},
        {0, 0, -1, 4, 0, kTexFormatARGB32, "Negative read pixels rectangle width|height"},
        {1, 0, 4, 4, 0, kTexFormatARGB32, "ReadPixels called on undefined image 1 (valid values are 0 - 0"},
        {0, 0, 4, 4, 0, kTexFormatRGBA32, "Unsupported texture format for ReadPixels"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Clears the previous records, so that an empty list proves this case never reached the
        // device.
        device().Clear();
        Texture2D target(kMemBaseObject, kCreateObjectDefault);
        ASSERT_TRUE(target.InitTexture(64, 64, c.format, 0, 1, -1, nullptr));
        target.ReadPixels(c.image, c.sourceX, 0, c.width, c.height, c.destinationX, 0, false, false);
        // The capture spans all the cases; a count of 1 works because no two share a message.
        EXPECT_EQ(messages.Count(c.message), 1);
        EXPECT_TRUE(device().readbacks.empty());
    }
}

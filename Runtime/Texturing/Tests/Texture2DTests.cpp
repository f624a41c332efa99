/*
 * Checks how 2D, cube and 3D textures allocate their pixels, refuse bad input and hand their data
 * to the device. Each test creates a texture through InitTexture, mostly follows with
 * UploadTexture, and then reads the recorded uploads and deletions or the captured log messages.
 * The byte counts matter most: uncompressed pixel blocks carry one spare pixel at the end that is
 * allocated but not uploaded. Device capabilities are shared global state, so a test sets the ones
 * it depends on before the call that reads them.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/Texture3D.h"
#include "Runtime/Texturing/TextureIdRegistry.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <algorithm>
#include <cstring>

namespace
{
class Texture2DTest : public TextureDeviceTest
{
};

// The caller must keep count within the block, since nothing here checks it. A count of 0 gives
// true.
bool AllBytesAre(const uint8_t* bytes, size_t count, uint8_t value)
{
    return std::all_of(bytes, bytes + count, [value](uint8_t byte) { return byte == value; });
}
} // namespace

TEST_F(Texture2DTest, NewTextureDataIsFilledAndPadded)
{
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatARGB32, 0, 1, -1, nullptr));
    SharedTextureData* data = texture.GetTextureData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetPixelBytes(), 68u); // 4x4x4 and one spare pixel
    EXPECT_TRUE(AllBytesAre(data->GetPixels(), 68, 0xCD));
    EXPECT_EQ(texture.GetMipmapCount(), 1);
    EXPECT_NE(texture.GetTextureID(), 0);
    EXPECT_EQ(texture.GetUnscaledTextureID(), texture.GetTextureID()); // no unscaled copy yet

    // The same object is initialised again, which replaces its earlier data. The levels are 16x8,
    // 8x4, 4x2, 2x1 and 1x1, hence five: the chain runs until both sides are 1.
    ASSERT_TRUE(texture.InitTexture(16, 8, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, -1, nullptr));
    EXPECT_EQ(texture.GetMipmapCount(), 5);
    EXPECT_EQ(texture.GetTextureData()->GetImageSize(), CalculateFullMipChainSize(16, 8, kTexFormatRGBA32));
    // DXT1 stores each 4x4 block in 8 bytes, so 8x8 takes four blocks, 32 bytes.
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatDXT1, 0, 1, -1, nullptr));
    EXPECT_EQ(texture.GetTextureData()->GetPixelBytes(), 32u); // blocks get no spare pixel
}

TEST_F(Texture2DTest, InitTextureRefusesBadSizesAndFormats)
{
    struct Case
    {
        int width, height, format, imageCount;
        const char* message; // null: refused without a message
    };
    // In the last row both sides are within range and the format is valid, so only the total
    // fails: 16384 * 16384 * 16 bytes is already 2^32 for one image, and there are six.
    const Case cases[] = {
        {16385, 1, kTexFormatARGB32, 1, "Texture has out of range width / height"},
        {-1, 1, kTexFormatARGB32, 1, "Texture has out of range width / height"},
        {1, 16385, kTexFormatARGB32, 1, "Texture has out of range width / height"},
        {4, 4, 0, 1, "TextureFormat is invalid!"},
        {4, 4, 77, 1, "TextureFormat is invalid!"},
        {16384, 16384, kTexFormatRGBAFloat, 6, nullptr}, // bytes beyond 32 bits
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " format " << c.format);
        // A new capture for each row, because several rows expect the same message and each must
        // count exactly one.
        LogMessageCapture messages;
        Texture2D texture(kMemBaseObject, kCreateObjectDefault);
        // A valid 2x2 texture goes first, so that the refused call has a state it could damage.
        ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatARGB32, 0, 1, -1, nullptr));
        EXPECT_FALSE(texture.InitTexture(c.width, c.height, c.format, 0, c.imageCount, -1, nullptr));
        if (c.message != nullptr)
            EXPECT_EQ(messages.Count(c.message), 1);
        else
            EXPECT_TRUE(messages.Messages().empty());
        EXPECT_EQ(texture.GetDataWidth(), 2); // the old state stays
    }
}

TEST_F(Texture2DTest, DeviceSizeFollowsNPOTSupport)
{
    struct Case
    {
        int npotSupport;
        bool mipMaps;
        int expectGLWidth, expectGLHeight, expectWrap;
    };
    // Sizes that the device cannot take are rounded up to the next power of two, 100 to 128 and 60
    // to 64. With restricted support that depends on mipmaps: a chain forces the rounding, a
    // single level keeps its size.
    const Case cases[] = {
        {1, true, 128, 64, 0},
        {1, false, 100, 60, 1}, // restricted support samples only with clamping
        {2, true, 100, 60, 0},
        {0, false, 128, 64, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "npotSupport " << c.npotSupport << " mips " << c.mipMaps);
        GetGraphicsCaps().npotSupport = c.npotSupport;
        Texture2D texture(kMemBaseObject, kCreateObjectDefault);
        ASSERT_TRUE(
            texture.InitTexture(100, 60, kTexFormatARGB32, c.mipMaps ? Texture2D::kMipMapFlag : 0, 1, -1, nullptr));
        EXPECT_EQ(texture.GetGLWidth(), c.expectGLWidth);
        EXPECT_EQ(texture.GetGLHeight(), c.expectGLHeight);
        // The texel size follows the size on the device, not that of the data: 1/128 rather than
        // 1/100 in the first row.
        EXPECT_FLOAT_EQ(texture.GetTexelSizeX(), 1.0f / float(c.expectGLWidth));
        EXPECT_FLOAT_EQ(texture.GetTexelSizeY(), 1.0f / float(c.expectGLHeight));
        EXPECT_EQ(texture.GetSettings().m_WrapMode, c.expectWrap);
        EXPECT_FALSE(texture.IsPowerOfTwoSize());
    }
}

TEST_F(Texture2DTest, UploadHandsOverTheOwnPixelsAndKeepsThemUnchangedForTheDevice)
{
    GetGraphicsCaps().maxTextureSize = 4096;
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(32, 32, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, -1, nullptr));
    SharedTextureData* data = texture.GetTextureData();
    texture.UploadTexture(false);
    ASSERT_EQ(device().uploads.size(), 1u);
    const auto& upload = device().uploads[0];
    EXPECT_EQ(upload.data, data->GetPixels()); // by reference, no copy
    EXPECT_EQ(upload.size, size_t(data->GetImageSize()));
    EXPECT_EQ(upload.mipCount, 6);
    // Bit 2 marks a texture the device has not seen yet; the later upload of the same texture
    // comes without it.
    EXPECT_EQ(upload.flags, 3u + 16u); // new and readable
    EXPECT_EQ(GetTextureIdRegistry().Find(texture.GetTextureID()), &texture);
    EXPECT_TRUE(texture.IsUploaded());

    // A write while something else holds the data copies it first.
    data->AddRef();
    texture.MakeTextureDataUnique();
    EXPECT_NE(texture.GetTextureData(), data);
    texture.GetTextureData()->GetPixels()[0] = 1;
    EXPECT_EQ(data->GetPixels()[0], 0xCD);
    data->Release();

    device().Clear();
    texture.UploadTexture(false);
    ASSERT_EQ(device().uploads.size(), 1u);
    EXPECT_EQ(device().uploads[0].flags, 1u + 16u); // an update of the existing texture

    // Called by hand so that the removal from the registry and the deletion on the device can be
    // checked while the object still exists.
    texture.CleanupBeforeDestroy();
    EXPECT_EQ(GetTextureIdRegistry().Find(texture.GetTextureID()), nullptr);
    EXPECT_EQ(device().deleted.size(), 1u);
}

TEST_F(Texture2DTest, NonReadableTextureDropsItsPixelsAfterUpload)
{
    LogMessageCapture messages;
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kUploadFlag4, 1, -1, nullptr));
    // Must be cleared before the upload, which decides there whether to keep the pixels. The
    // readable bit, 16, is then missing from the flags, while the 4 given to InitTexture is passed
    // on.
    texture.m_IsReadable = false;
    texture.UploadTexture(false);
    ASSERT_EQ(device().uploads.size(), 1u);
    EXPECT_EQ(device().uploads[0].flags, 3u + 4u);
    EXPECT_EQ(texture.GetTextureData(), nullptr);
    // With the pixels gone, a second upload has nothing to send and logs that instead.
    texture.UploadTexture(false);
    EXPECT_EQ(messages.Count("No texture data available to upload"), 1);
}

TEST_F(Texture2DTest, CubemapCreationAndUpload)
{
    LogMessageCapture messages;
    Cubemap cubemap(kMemBaseObject, kCreateObjectDefault);
    // 64x32 has two power of two sides, so only the rule about square faces can refuse it. 48x48
    // is square and fails on the other rule.
    EXPECT_FALSE(cubemap.InitTexture(64, 32, kTexFormatARGB32, 0, 1, -1, nullptr));
    EXPECT_EQ(messages.Count("Cubemap faces must be square"), 1);
    EXPECT_FALSE(cubemap.InitTexture(48, 48, kTexFormatARGB32, 0, 1, -1, nullptr));
    EXPECT_EQ(messages.Count("Texture has non-power of two size"), 1);

    ASSERT_TRUE(cubemap.InitTexture(64, 64, kTexFormatARGB32, Texture2D::kMipMapFlag, 1, -1, nullptr));
    // One face with its chain is 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 = 21844 bytes. The image
    // count is 6 although 1 was passed in.
    EXPECT_EQ(cubemap.GetTextureData()->GetImageSize(), 21844);
    EXPECT_EQ(cubemap.GetTextureData()->GetImageCount(), 6);
    EXPECT_EQ(cubemap.GetTextureData()->GetPixelBytes(), size_t(6 * 21844 + 4));

    cubemap.UploadTexture(false);
    ASSERT_EQ(device().uploads.size(), 1u);
    const auto& upload = device().uploads[0];
    EXPECT_EQ(upload.kind, 4);
    // Six whole faces without the spare pixel: 131064 bytes out of the 131068 allocated.
    EXPECT_EQ(upload.size, size_t(6 * 21844));
    EXPECT_EQ(upload.faceSize, 21844u);
    EXPECT_EQ(upload.width, 64);
    EXPECT_EQ(upload.mipCount, 7);
    EXPECT_EQ(cubemap.GetSettings().m_WrapMode, 1); // clamp from the first upload on
    EXPECT_EQ(cubemap.GetDimension(), 4);
}

TEST_F(Texture2DTest, CubemapWithoutSixFacesIsNotUploaded)
{
    LogMessageCapture messages;
    Cubemap cubemap(kMemBaseObject, kCreateObjectDefault);
    // Through the 2D creation, as a corrupt file would leave it.
    ASSERT_TRUE(cubemap.Texture2D::InitTexture(8, 8, kTexFormatARGB32, 0, 2, -1, nullptr));
    cubemap.UploadTexture(false);
    EXPECT_EQ(messages.Count("GetGLWidth() != GetGLHeight() || GetImageCount() != 6"), 1);
    EXPECT_TRUE(device().uploads.empty());
}

TEST_F(Texture2DTest, Texture3DApplyRebuildsTheMipChainThenUploads)
{
    Texture3D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(2, 2, 2, kTexFormatARGB32, true));
    // Fills just level 0, which is 32 bytes. Level 1 is the single pixel at offset 32 and still
    // holds the 0xCD fill.
    std::memset(texture.GetPixels(), 200, 2 * 2 * 2 * 4);
    const size_t uploads = device().uploads.size();
    texture.Apply(false);
    EXPECT_EQ(texture.GetPixels()[32], 0xCD) << "the chain is left alone without updateMipmaps";
    texture.Apply(true);
    // The average of eight pixels of 200 is again 200, so the rebuilt pixel has a known value.
    EXPECT_TRUE(AllBytesAre(texture.GetPixels() + 32, 4, 200));
    // Each Apply uploads once, with or without rebuilding the chain. The count is taken relative
    // to the start, so earlier uploads do not matter.
    EXPECT_EQ(device().uploads.size(), uploads + 2);
    texture.CleanupBeforeDestroy();
}

TEST_F(Texture2DTest, Texture3DCreationAndUpload)
{
    LogMessageCapture messages;
    Texture3D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(texture.InitTexture(32, 32, 32, kTexFormatARGB32, true));
    EXPECT_EQ(texture.GetMipmapCount(), 6);
    // The six levels take 131072 + 16384 + 2048 + 256 + 32 + 4 = 149796 bytes. The fill check on
    // the next line also covers the spare pixel, up to 149800.
    EXPECT_EQ(texture.GetDataSize(), 149796u);
    EXPECT_TRUE(AllBytesAre(texture.GetPixels(), 149800, 0xCD));

    struct Case
    {
        int width, height, depth, format;
        const char* message;
    };
    // Each row breaks one rule. 2048 on every side passes the range check, but at one byte a pixel
    // it comes to 2^33 bytes.
    const Case cases[] = {
        {32, 32, 32, kTexFormatDXT1, "Invalid texture format for Texture3D"},
        {32, 24, 32, kTexFormatARGB32, "Texture3D has non-power of two size"},
        {4096, 4, 4, kTexFormatARGB32, "Texture3D has out of range width / height / depth"},
        {2048, 2048, 2048, kTexFormatAlpha8, "Texture3D is too large"},
    };
    // The rows share one texture and one capture: every refusal must leave the 32x32x32 data in
    // place, and the messages all differ, so each counts once.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(texture.InitTexture(c.width, c.height, c.depth, c.format, false));
        EXPECT_EQ(messages.Count(c.message), 1);
        EXPECT_EQ(texture.GetDataSize(), 149796u); // unchanged
    }

    // Without 3D support the upload is skipped, and the texture keeps its data, so the same call
    // works once the capability is back.
    GetGraphicsCaps().supports3DTextures = false;
    texture.UploadTexture(false);
    EXPECT_TRUE(device().uploads.empty());
    GetGraphicsCaps().supports3DTextures = true;
    texture.UploadTexture(false);
    ASSERT_EQ(device().uploads.size(), 1u);
    EXPECT_EQ(device().uploads[0].kind, 3);
    EXPECT_EQ(device().uploads[0].size, 149796u);
    EXPECT_EQ(device().uploads[0].flags, 2u);
    texture.CleanupBeforeDestroy();
    EXPECT_EQ(device().deleted.size(), 1u);
}

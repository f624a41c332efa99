/*
 * Loads encoded pictures into textures and checks the resulting format, size, pixels and
 * readability. The PNG input is encoded on the spot from a picture whose pixel values give away
 * their position, while the JPEG comes from a fixture file. Input that cannot be decoded has to
 * end in the built-in fallback picture, with a return value of true and nothing logged. Uploads
 * are observed through the recording device of the base fixture.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Image/Decoders/FallbackImage.h"
#include "Runtime/Image/Decoders/PngEncoder.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Texturing/LoadImageIntoTexture.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
class LoadImageIntoTextureTest : public TextureDeviceTest
{
};

// A 5x3 RGBA picture whose pixel (x, y) in memory order is (x * 40, y * 80, 9, 200 + x).
dynamic_array<uint8_t> EncodeTestPicture()
{
    Image picture(5, 3, kTexFormatRGBA32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
        {
            uint8_t* pixel = picture.GetRowPtr(y) + x * 4;
            pixel[0] = uint8_t(x * 40);
            pixel[1] = uint8_t(y * 80);
            pixel[2] = 9;
            pixel[3] = uint8_t(200 + x);
        }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // ASSERT_TRUE works only in functions returning void, so a failed encode is recorded here and
    // the bytes are returned regardless.
    EXPECT_TRUE(EncodeImageToPNG(picture, bytes));
    return bytes;
}
} // namespace

TEST_F(LoadImageIntoTextureTest, PngFillsTheTextureBottomRowFirst)
{
    const dynamic_array<uint8_t> png = EncodeTestPicture();
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    // Starts at another size, with mipmaps, to show that loading replaces the size but keeps
    // ARGB32 and the mip chain.
    ASSERT_TRUE(texture.InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipMapFlag, 1, -1, nullptr));
    // Both rounds use the same texture, so the second one loads over a texture that already has
    // the right size.
    for (bool compress : {false, true})
    {
        SCOPED_TRACE(compress ? "compress asked" : "plain");
        ASSERT_TRUE(LoadImageIntoTexture(texture, png.data(), png.size(), compress, false));
        EXPECT_EQ(texture.GetTextureFormat(), kTexFormatARGB32); // never uninitialised blocks
        EXPECT_EQ(texture.GetDataWidth(), 5);
        EXPECT_EQ(texture.GetDataHeight(), 3);
        EXPECT_TRUE(texture.HasMipMap());
        ColorRGBA32 colors[15];
        ASSERT_TRUE(texture.GetPixels32(0, colors, 15));
        // Element 13 is x 3, y 2: red 3 * 40, green 2 * 80, alpha 200 + 3. The storage is ARGB32,
        // so this also checks the channel order on the way out.
        EXPECT_EQ(colors[2 * 5 + 3].r, 120); // x 3 of row 2
        EXPECT_EQ(colors[2 * 5 + 3].g, 160);
        EXPECT_EQ(colors[2 * 5 + 3].a, 203);
    }
}

TEST_F(LoadImageIntoTextureTest, JpegDecodesToRGB24AndUploads)
{
    std::ifstream file(std::string(RADIR_TEXTURING_IMAGE_FIXTURES) + "/grey.jpg", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<uint8_t> jpeg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(jpeg.empty());
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    ASSERT_TRUE(LoadImageIntoTextureAndUpload(texture, jpeg.data(), jpeg.size(), false, true));
    ASSERT_EQ(device().uploads.size(), 1u);
    EXPECT_EQ(device().uploads[0].format, kTexFormatRGB24);
    EXPECT_EQ(texture.GetTextureData(), nullptr); // made non-readable: gone after upload
}

TEST_F(LoadImageIntoTextureTest, UndecodableBytesLoadTheQuestionMarkAsASuccess)
{
    const dynamic_array<uint8_t> png = EncodeTestPicture();
    // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes end 7 bytes into the next
    // chunk: recognisable as PNG, but without complete pixel data.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + 40);
    const std::vector<uint8_t> gif {'G', 'I', 'F', '8', '9', 'a'};
    // Starts with 0xFF as a JPEG does, but the second byte is not the 0xD8 that completes the
    // start marker.
    const std::vector<uint8_t> fakeJpeg {0xFF, 0x00, 0x12};
    struct Case
    {
        const char* what;
        const std::vector<uint8_t>* bytes;
    };
    const Case cases[] = {{"truncated PNG", &truncated}, {"another format", &gif}, {"broken JPEG", &fakeJpeg},
        {"no bytes", nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogMessageCapture messages;
        Texture2D texture(kMemBaseObject, kCreateObjectDefault);
        texture.SetName("Picture");
        EXPECT_TRUE(LoadImageIntoTexture(
            texture, c.bytes ? c.bytes->data() : nullptr, c.bytes ? c.bytes->size() : 0, false, false));
        // Neither the return value nor the log tells the caller that decoding failed; the pixels
        // are the sign.
        EXPECT_TRUE(messages.Messages().empty());
        ASSERT_NE(texture.GetTextureData(), nullptr);
        EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
        EXPECT_EQ(std::memcmp(texture.GetTextureData()->GetPixels(), kFallbackImageRGB24, 192), 0);
    }
    // A load that fell back is a success like any other: markNonReadable applies to it.
    Texture2D texture(kMemBaseObject, kCreateObjectDefault);
    EXPECT_TRUE(LoadImageIntoTexture(texture, gif.data(), gif.size(), false, true));
    EXPECT_FALSE(texture.m_IsReadable);
}

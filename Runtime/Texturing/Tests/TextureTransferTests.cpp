/*
 * Checks that textures written to bytes come back equal through the plain stream reader, the
 * type-tree reader and the byte-swapping reader, and that damaged fields give an empty texture
 * with one logged error. Most tests build a source with InitTexture, fill its pixels with a known
 * pattern, write it with WriteBytes and compare the texture that was read. Several tests edit the
 * written bytes at fixed offsets, which hold only for an empty name and the present field order. A
 * change to the stored layout therefore means updating those offsets as well.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
// The stored layout itself: the cubemap remap test instantiates it through its base here.
#include "Runtime/Texturing/Texture2DTransfer.h"
#include "Runtime/Texturing/Texture3D.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <cstring>
#include <vector>

namespace
{
class TextureTransferTest : public TextureDeviceTest
{
};

// Stand-ins with a type name, as the readers need one.
struct StoredTexture2D : Texture2D
{
    StoredTexture2D()
        : Texture2D(kMemBaseObject, kCreateObjectDefault)
    {
    }
    static const char* GetTypeString() { return "Texture2D"; }
};
struct StoredCubemap : Cubemap
{
    StoredCubemap()
        : Cubemap(kMemBaseObject, kCreateObjectDefault)
    {
    }
    static const char* GetTypeString() { return "Cubemap"; }
};
struct StoredTexture3D : Texture3D
{
    StoredTexture3D()
        : Texture3D(kMemBaseObject, kCreateObjectDefault)
    {
    }
    static const char* GetTypeString() { return "Texture3D"; }
};

// The values run 1, 8, 15 and so on, wrapping at 256: byte 36 is 253 and byte 37 is 4. As 7 is
// odd, the pattern repeats only after 256 bytes, so shifted or swapped pixels show up in a
// comparison.
void FillPattern(uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i * 7 + 1);
}

// The source must hold pixels, as its data is used without a check. The comparison covers the
// images themselves and not any padding behind them.
void ExpectSameTexture(Texture2D& read, Texture2D& source)
{
    // A failed ASSERT leaves this helper before the null data is used below, but the calling test
    // goes on.
    ASSERT_NE(read.GetTextureData(), nullptr);
    EXPECT_EQ(read.GetDataWidth(), source.GetDataWidth());
    EXPECT_EQ(read.GetDataHeight(), source.GetDataHeight());
    EXPECT_EQ(read.GetTextureFormat(), source.GetTextureFormat());
    EXPECT_EQ(read.GetMipmapCount(), source.GetMipmapCount());
    EXPECT_EQ(read.GetImageCount(), source.GetImageCount());
    EXPECT_EQ(read.GetSettings().m_FilterMode, source.GetSettings().m_FilterMode);
    EXPECT_EQ(read.GetSettings().m_MipBias, source.GetSettings().m_MipBias);
    EXPECT_EQ(read.GetUsageMode(), source.GetUsageMode());
    EXPECT_EQ(read.GetStoredColorSpace(), source.GetStoredColorSpace());
    const size_t bytes = size_t(source.GetTextureData()->GetImageSize()) * size_t(source.GetImageCount());
    EXPECT_EQ(std::memcmp(read.GetTextureData()->GetPixels(), source.GetTextureData()->GetPixels(), bytes), 0);
}

// Reverses four bytes in place: 01 02 03 04 becomes 04 03 02 01. The vector must reach at least to
// at + 3.
void SwapWord(std::vector<uint8_t>& bytes, size_t at)
{
    std::swap(bytes[at], bytes[at + 3]);
    std::swap(bytes[at + 1], bytes[at + 2]);
}

// Hands back the id it was given, so the remap counts references without changing the texture.
struct CountingFunctor : GenerateIDFunctor
{
    int visited = 0;
    InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags) override
    {
        ++visited;
        return id;
    }
};
// The version 1 layout: a mip-map switch where the count is now.
struct VersionOneLayout
{
    CoreString name;
    // imageSize here and mipMap below have no default, so a test must set both before the layout
    // is written.
    int32_t width = 16, height = 8, imageSize, format = kTexFormatRGBA32;
    bool mipMap;
    bool readable = true, readAllowed = true;
    int32_t imageCount = 1, dimension = 2;
    GLTextureSettings settings;
    int32_t lightmap = 0, colorSpace = 1;
    std::vector<uint8_t> pixels;
    StreamingInfo stream;
    static const char* GetTypeString() { return "Texture2D"; }
    template<class T> void Transfer(T& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        transfer.Transfer(width, "m_Width");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(imageSize, "m_CompleteImageSize");
        transfer.Transfer(format, "m_TextureFormat");
        transfer.Transfer(mipMap, "m_MipMap");
        transfer.Transfer(readable, "m_IsReadable");
        transfer.Transfer(readAllowed, "m_ReadAllowed");
        // The three switches above take one byte each, so padding is needed to bring the next
        // 32-bit field back to a 4-byte boundary.
        transfer.Align();
        transfer.Transfer(imageCount, "m_ImageCount");
        transfer.Transfer(dimension, "m_TextureDimension");
        transfer.Transfer(settings, "m_TextureSettings");
        transfer.Transfer(lightmap, "m_LightmapFormat");
        transfer.Transfer(colorSpace, "m_ColorSpace");
        // The byte count comes from the vector and not from imageSize, so the two agree only if
        // the test sizes pixels to match.
        int32_t count = int32_t(pixels.size());
        transfer.TransferTypelessSize(count, "image data", 1);
        transfer.TransferTypelessBytes(count, pixels.data());
        transfer.Transfer(stream, "m_StreamData");
    }
};
} // namespace

TEST_F(TextureTransferTest, Texture2DRoundTripsThroughEveryTransfer)
{
    StoredTexture2D source;
    ASSERT_TRUE(source.InitTexture(8, 4, kTexFormatARGB4444, Texture2D::kMipMapFlag, 1, -1, nullptr));
    FillPattern(source.GetTextureData()->GetPixels(), size_t(source.GetTextureData()->GetImageSize()));
    // These values differ from the zero that usage mode and colour space start with, so a field
    // lost on the way would fail the comparison.
    source.GetSettings().m_FilterMode = 2;
    source.GetSettings().m_MipBias = 0.5f;
    source.SetUsageMode(2);
    source.SetStoredColorSpace(1);
    const std::vector<uint8_t> bytes = WriteBytes(source);

    StoredTexture2D viaStream;
    ReadBytes<StreamReadTransfer>(viaStream, bytes);
    ExpectSameTexture(viaStream, source);

    StoredTexture2D viaTree;
    ReadThroughTree(viaTree, source);
    ExpectSameTexture(viaTree, source);

    const TypeTree tree = BuildTree(source);
    const char* const names[] = {"m_Name", "m_Width", "m_Height", "m_CompleteImageSize", "m_TextureFormat",
        "m_MipCount", "m_IsReadable", "m_ReadAllowed", "m_ImageCount", "m_TextureDimension", "m_TextureSettings"};
    std::vector<std::string> stored;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        stored.emplace_back(child.Name());
    // An ASSERT, because the loop below indexes stored up to the length of names. Further fields
    // may follow those names, as long as m_StreamData comes last.
    ASSERT_GE(stored.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(stored[i], names[i]);
    EXPECT_EQ(stored.back(), "m_StreamData");

    // The same bytes stored big-endian: every word swapped, the 16-bit pixels too.
    std::vector<uint8_t> big = bytes;
    // Offset 0 is the length of the empty name, 4 to 20 the fields from width to mip count, and 60
    // the pixel byte count. Offset 24 is left out because it holds the two one-byte switches,
    // which have no byte order.
    const size_t wordsAt[] = {0, 4, 8, 12, 16, 20, 28, 32, 36, 40, 44, 48, 52, 56, 60};
    for (size_t at : wordsAt)
        SwapWord(big, at);
    const size_t pixelBytes = size_t(source.GetTextureData()->GetImageSize());
    // ARGB4444 has two bytes per texel, so its pixels are swapped in pairs and not as words.
    // Reading them back right depends on Texture2D::SwapTextureDataBytes.
    for (size_t i = 0; i < pixelBytes; i += 2)
        std::swap(big[64 + i], big[64 + i + 1]);
    // The stream fields start at the next 4-byte boundary after the pixels, which begin at 64.
    // With 86 pixel bytes, the size rounds up to 88 and the fields start at 152.
    const size_t streamAt = 64 + ((pixelBytes + 3) & ~size_t(3));
    for (size_t at = streamAt; at < streamAt + 12; at += 4)
        SwapWord(big, at);
    StoredTexture2D swapped;
    ReadBytes<SwappedStreamReadTransfer>(swapped, big);
    ExpectSameTexture(swapped, source);
}

TEST_F(TextureTransferTest, VersionOneStoresAMipMapSwitch)
{
    for (bool mipMap : {true, false})
    {
        SCOPED_TRACE(mipMap ? "mip map" : "one level");
        VersionOneLayout old;
        old.mipMap = mipMap;
        // With mip maps the 16 x 8 chain has 128 + 32 + 8 + 2 + 1 = 171 texels, or 684 bytes at 4
        // bytes each. Without them it is one level of 512 bytes.
        old.imageSize = mipMap ? CalculateFullMipChainSize(16, 8, kTexFormatRGBA32) : 16 * 8 * 4;
        old.pixels.resize(size_t(old.imageSize));
        FillPattern(old.pixels.data(), old.pixels.size());
        StoredTexture2D read;
        // Goes through the tree because the old field name and type have to be matched by the
        // description stored with the data.
        ReadThroughTree(read, old);
        ASSERT_NE(read.GetTextureData(), nullptr);
        // The switch has to turn into a count: sides 16, 8, 4, 2 and 1 make five levels.
        EXPECT_EQ(read.GetMipmapCount(), mipMap ? 5 : 1);
        EXPECT_EQ(read.GetStoredColorSpace(), 1);
        EXPECT_EQ(std::memcmp(read.GetTextureData()->GetPixels(), old.pixels.data(), old.pixels.size()), 0);
    }
}

TEST_F(TextureTransferTest, CorruptStoredFieldsLoadAnEmptyTexture)
{
    struct Case
    {
        const char* what;
        int offset; // of the 32-bit field to overwrite
        int32_t value;
    };
    // Offsets after a 4-byte empty name.
    const Case cases[] = {
        {"width beyond the largest side", 4, 16385},
        {"negative height", 8, -4},
        {"image size not the chain size", 12, 12},
        {"unknown format", 16, 77},
        {"more levels than the size has", 20, 9},
        {"negative image count", 28, -1},
        {"stored bytes not size x images", 60, 64},
    };
    StoredTexture2D source;
    ASSERT_TRUE(source.InitTexture(8, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    const std::vector<uint8_t> bytes = WriteBytes(source);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> corrupt = bytes;
        // Copies the value in the machine's own byte order, which is what the plain stream reader
        // expects.
        std::memcpy(&corrupt[size_t(c.offset)], &c.value, 4);
        LogMessageCapture messages;
        StoredTexture2D read;
        read.SetName("Broken");
        ReadBytes<StreamReadTransfer>(read, corrupt);
        EXPECT_EQ(read.GetTextureData(), nullptr);
        EXPECT_EQ(read.GetDataWidth(), 0);
        EXPECT_EQ(messages.Count("has corrupt data"), 1);
        read.OnAfterLoad(AwakeFromLoadMode(0)); // nothing to upload, nothing read past
        EXPECT_TRUE(device().uploads.empty());
    }

    // What a non-readable texture writes after upload reads back as an empty texture, quietly.
    StoredTexture2D uploaded;
    ASSERT_TRUE(uploaded.InitTexture(8, 4, kTexFormatRGBA32, 0, 1, -1, nullptr));
    // With this off, UploadTexture releases the pixels at its end, so WriteBytes below finds a
    // texture without data.
    uploaded.m_IsReadable = false;
    uploaded.UploadTexture(false);
    const std::vector<uint8_t> emptyBytes = WriteBytes(uploaded);
    int32_t fields[6];
    // The copy starts behind the 4-byte empty name, so index 0 is the width, 3 the format and 4
    // the mip count. The mip count is stored as 1 even though there are no pixels.
    std::memcpy(fields, &emptyBytes[4], sizeof(fields));
    EXPECT_EQ(fields[0], 0);
    EXPECT_EQ(fields[3], 0);
    EXPECT_EQ(fields[4], 1);
    // The capture starts after the upload and the write, so only messages from the read are
    // counted.
    LogMessageCapture messages;
    StoredTexture2D read;
    ReadBytes<StreamReadTransfer>(read, emptyBytes);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(TextureTransferTest, CubemapStoresItsSourceTextures)
{
    StoredCubemap source;
    ASSERT_TRUE(source.InitTexture(4, 4, kTexFormatRGBA32, 0, 6, -1, nullptr));
    // Six faces of 4 x 4 texels at 4 bytes each, so 64 bytes per face.
    FillPattern(source.GetTextureData()->GetPixels(), 6 * 64);
    const std::vector<uint8_t> bytes = WriteBytes(source);
    StoredCubemap read;
    ReadBytes<StreamReadTransfer>(read, bytes);
    ExpectSameTexture(read, source);
    EXPECT_EQ(read.m_SourceTextures.size(), 6u);
    StoredCubemap viaTree;
    ReadThroughTree(viaTree, source);
    ExpectSameTexture(viaTree, source);

    CountingFunctor functor;
    PPtrRemapTransfer remap(functor, false);
    source.Transfer(remap);
    // One visit for each of the six source textures; a smaller number would mean references that a
    // remap misses.
    EXPECT_EQ(functor.visited, 6);
}

TEST_F(TextureTransferTest, Texture3DRoundTripsAndChecksItsSizes)
{
    StoredTexture3D source;
    ASSERT_TRUE(source.InitTexture(4, 4, 2, kTexFormatRGBA32, true));
    FillPattern(source.GetPixels(), source.GetDataSize());
    const std::vector<uint8_t> bytes = WriteBytes(source);
    // ASSERT_EQ contains a plain return, so the lambda must return void. The size is asserted
    // before memcmp, which would otherwise read past the shorter buffer.
    auto expectSame = [&](StoredTexture3D& read) {
        EXPECT_EQ(read.GetDepth(), 2);
        EXPECT_EQ(read.GetMipmapCount(), 3);
        ASSERT_EQ(read.GetDataSize(), source.GetDataSize());
        EXPECT_EQ(std::memcmp(read.GetPixels(), source.GetPixels(), source.GetDataSize()), 0);
    };
    StoredTexture3D viaStream;
    ReadBytes<StreamReadTransfer>(viaStream, bytes);
    expectSame(viaStream);
    StoredTexture3D viaTree;
    ReadThroughTree(viaTree, source);
    expectSame(viaTree);

    // The data size must be what the sizes and format make.
    std::vector<uint8_t> corrupt = bytes;
    // Offset 4 is the width, as in the 2D layout. Making it 64 while the stored bytes still fit a
    // width of 4 breaks the size check and nothing else.
    const int32_t wideWidth = 64;
    std::memcpy(&corrupt[4], &wideWidth, 4);
    LogMessageCapture messages;
    StoredTexture3D read;
    ReadBytes<StreamReadTransfer>(read, corrupt);
    EXPECT_EQ(messages.Count("has corrupt data"), 1);
    EXPECT_EQ(read.GetPixels(), nullptr);
    // A 3D texture without pixels still reaches the device, as an upload of size 0. It is the only
    // upload in this test, since SetUp cleared the record and neither creating nor reading these
    // textures uploads them.
    read.UploadTexture(false);
    EXPECT_EQ(device().uploads.size(), 1u);
    EXPECT_EQ(device().uploads[0].size, 0u);
}

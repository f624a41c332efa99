/*
 * Writes real serialized textures whose pixels lie in a separate temporary file, loads them back
 * and checks what reaches the recording device. The fixture owns the file system, the read manager
 * and the pixel file; StoredStreamedTexture turns a source texture into bytes that ReadBytes loads
 * into a second object. Loading has two steps, OnAfterLoadThreaded to queue the read and
 * OnAfterLoad to finish it on the main thread. The tests cover a good region, a missing file, a
 * region of the wrong size and a cubemap.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"
#include "Runtime/Device/AsyncUploadManager.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Texturing/Cubemap.h"
#include "Runtime/Texturing/SharedTextureData.h"
#include "Runtime/Texturing/Texture2D.h"
#include "Runtime/Texturing/Tests/TextureRecordingDevice.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Fixes the constructor arguments so that a test can declare the texture without any.
// GetTypeString gives the name of the base type, not the name of this struct.
struct StreamedTexture2D : Texture2D
{
    StreamedTexture2D()
        : Texture2D(kMemBaseObject, kCreateObjectDefault)
    {
    }
    static const char* GetTypeString() { return "Texture2D"; }
};

struct StreamedCubemap : Cubemap
{
    StreamedCubemap()
        : Cubemap(kMemBaseObject, kCreateObjectDefault)
    {
    }
    static const char* GetTypeString() { return "Cubemap"; }
};

class Texture2DStreamingTest : public TextureDeviceTest
{
protected:
    // The base fixture comes first, then the file system, then the read manager. TearDown releases
    // them in the reverse order.
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        CreateFileSystem();
        CreateAsyncReadManager();
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's file.
        path = (std::filesystem::temp_directory_path() / "radir-texture-stream-").string() + std::to_string(getpid())
            + ".resS";
        // 64 bytes of something else, then the 16x16 RGBA32 pixels.
        filePixels.resize(64 + 1024);
        // The pattern repeats every 256 bytes, and 64 is no multiple of that, so a read from the
        // wrong place shows. Byte 0 is 5, while byte 64 is 64 * 13 + 5 = 837, stored as 69.
        for (size_t i = 0; i < filePixels.size(); ++i)
            filePixels[i] = uint8_t(i * 13 + 5);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test reads the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(filePixels.data()), std::streamsize(filePixels.size()));
    }
    void TearDown() override
    {
        ReleaseAsyncReadManager();
        DestroyFileSystem();
        std::remove(path.c_str());
        TextureDeviceTest::TearDown();
    }

    // A stored non-readable 16x16 RGBA32 texture whose pixels lie in the file at offset 64.
    std::vector<uint8_t> StoredStreamedTexture(uint32_t streamSize, const std::string& streamPath)
    {
        StreamedTexture2D source;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(source.InitTexture(16, 16, kTexFormatRGBA32, 0, 1, -1, nullptr));
        source.SetName("Streamed");
        source.m_IsReadable = false;
        source.GetSettings().m_FilterMode = 0;
        source.GetSettings().m_WrapMode = 1;
        source.m_StreamData.offset = 64;
        // The caller picks the size, so a test can store one that disagrees with the 16 * 16 * 4 =
        // 1024 bytes the texture needs.
        source.m_StreamData.size = streamSize;
        source.m_StreamData.path = streamPath.c_str();
        return WriteBytes(source);
    }

    std::string path;
    std::vector<uint8_t> filePixels;
};
} // namespace

TEST_F(Texture2DStreamingTest, StreamedPixelsReachTheDeviceThroughTheUploadQueue)
{
    StreamedTexture2D texture;
    ReadBytes<StreamReadTransfer>(texture, StoredStreamedTexture(1024, path));
    ASSERT_TRUE(texture.IsStreamed());

    // The loading thread's step only queues.
    texture.OnAfterLoadThreaded();
    AsyncUploadRequest* request = nullptr;
    uint32_t counter = 0;
    ASSERT_TRUE(texture.StartAsyncUpload(request, counter));
    // Nothing may have reached the device yet, although the request is already under way.
    EXPECT_TRUE(device().uploads.empty());
    AsyncUploadRequest* again = nullptr;
    uint32_t againCounter = 0;
    ASSERT_TRUE(texture.StartAsyncUpload(again, againCounter));
    EXPECT_EQ(again, request) << "asked twice, the texture hands back the request it started";
    EXPECT_EQ(againCounter, counter);

    // The main thread's step waits for it.
    texture.OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_TRUE(IsAsyncUploadDone(request, counter));
    ASSERT_EQ(device().uploads.size(), 1u);
    const TextureRecordingDevice::Upload& upload = device().uploads[0];
    EXPECT_EQ(upload.textureID, texture.GetTextureID());
    EXPECT_EQ(upload.width, 16);
    EXPECT_EQ(upload.format, kTexFormatRGBA32);
    // Skips the 64 leading bytes, so the upload must match exactly the 1024 bytes that follow
    // them.
    EXPECT_EQ(upload.bytes, std::vector<uint8_t>(filePixels.begin() + 64, filePixels.end()));
    ASSERT_FALSE(device().params.empty());
    EXPECT_EQ(device().params.back().settings.filterMode, 0);
    EXPECT_EQ(device().params.back().settings.wrapMode, 1);
    EXPECT_EQ(texture.GetTextureData(), nullptr) << "a non-readable texture keeps no pixels";
    EXPECT_TRUE(texture.IsUploaded());
}

TEST_F(Texture2DStreamingTest, AMissingStreamFileCompletesWithoutAnUpload)
{
    // The captured lines are static and may still hold text from an earlier test.
    ConsoleCapture::s_Lines.clear();
    SetConsoleHandler(&ConsoleCapture::Capture);
    StreamedTexture2D texture;
    ReadBytes<StreamReadTransfer>(texture, StoredStreamedTexture(1024, "/nonexistent/radir/Streamed.resS"));
    // Called without the threaded step before it, so this call alone has to start the load, wait
    // for it and return even though the file cannot be read.
    texture.OnAfterLoad(kAwakeFromFileLoad);
    // The handler is removed before the checks, so that it takes in only what the load printed.
    SetConsoleHandler(nullptr);
    EXPECT_TRUE(device().uploads.empty());
    EXPECT_NE(ConsoleCapture::AllText().find(
                  "async texture load: failed to load Streamed from /nonexistent/radir/Streamed.resS\n"),
        std::string::npos)
        << ConsoleCapture::AllText();
}

TEST_F(Texture2DStreamingTest, AStreamRegionOfTheWrongSizeLoadsTheTextureEmpty)
{
    LogMessageCapture log;
    StreamedTexture2D texture;
    // The file does hold 1024 bytes after the offset, so it is only the stored size of 1000 that
    // makes the texture corrupt. The message is expected from the read itself, before OnAfterLoad
    // runs.
    ReadBytes<StreamReadTransfer>(texture, StoredStreamedTexture(1000, path));
    EXPECT_FALSE(texture.IsStreamed());
    EXPECT_EQ(LogMessageCapture::Count("Texture 'Streamed' has corrupt data and is loaded empty"), 1);
    texture.OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_TRUE(device().uploads.empty());
}

TEST_F(Texture2DStreamingTest, StreamedCubemapFacesUploadAsACube)
{
    StreamedCubemap source;
    ASSERT_TRUE(source.InitTexture(4, 4, kTexFormatRGBA32, 0, 6, -1, nullptr));
    source.m_IsReadable = false;
    source.m_StreamData.offset = 64;
    // Six faces of 4 * 4 * 4 = 64 bytes make 384, which ends at byte 448 of the 1088 in the file.
    source.m_StreamData.size = 6 * 64;
    source.m_StreamData.path = path.c_str();
    StreamedCubemap cubemap;
    ReadBytes<StreamReadTransfer>(cubemap, WriteBytes(source));
    ASSERT_TRUE(cubemap.IsStreamed());
    cubemap.OnAfterLoad(kAwakeFromFileLoad);
    ASSERT_EQ(device().uploads.size(), 1u);
    const TextureRecordingDevice::Upload& upload = device().uploads[0];
    EXPECT_EQ(upload.kind, 4);
    EXPECT_EQ(upload.size, size_t(6 * 64));
    EXPECT_EQ(upload.faceSize, size_t(64));
    EXPECT_EQ(upload.width, 4);
    ASSERT_FALSE(device().params.empty());
    EXPECT_EQ(device().params.back().dimension, 4);
    // The source never set a wrap mode; the cubemap switches to clamping by itself when it
    // uploads.
    EXPECT_EQ(device().params.back().settings.wrapMode, 1);
}

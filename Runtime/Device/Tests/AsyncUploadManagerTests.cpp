/*
 * Drives the texture upload queue as a frame loop would: a request is acquired, filled in and
 * submitted, then later frames read its file data into a ring buffer and hand it to a device that
 * keeps what arrives. The fixture owns that device and a temporary file, puts the file system and
 * read manager up around each test, and pumps frames at the end until the queue is idle. A test
 * waits on a request together with the counter its submission returned. Further tests convert on
 * the CPU with and without job workers, send a compressed level to a real GL context, and check
 * the ring's arithmetic and the sampler bits without the queue.
 */
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/AsyncUploadManager.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/TextureUploadGLES.h"
#include "Runtime/Image/Decoders/TextureDecompression.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Global because the console handler is a plain function pointer with nowhere to carry a test
// object. SetUp clears it, so text logged by one test cannot satisfy a search in the next.
std::string s_QueueConsole;
int CaptureQueueConsole(int, const char* format, va_list args)
{
    // vsnprintf never writes past the buffer: a message longer than 1023 characters is cut, not
    // overrun.
    char buffer[1024];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    s_QueueConsole += buffer;
    return 0;
}

// What reached the device's 2D upload.
struct CapturedUpload
{
    int32_t textureID;
    int width;
    int height;
    int format;
    int mipCount;
    Bytes data;
};

// Keeps the recorder's own bookkeeping by calling the base class in the upload and sampler
// overrides, and adds copies the tests can compare byte for byte.
class UploadCaptureDevice : public RecordingGfxDevice
{
public:
    UploadCaptureDevice()
        : RecordingGfxDevice(kGfxRendererOpenGLES3x)
    {
    }
    void UploadTexture2D(int32_t textureID, int dimension, const uint8_t* data, size_t size, int width, int height,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) override
    {
        RecordingGfxDevice::UploadTexture2D(
            textureID, dimension, data, size, width, height, format, mipCount, uploadFlags, colorSpace);
        // The bytes are copied because the pointer is only good during the call: the queue's data
        // sits in the ring, which is reused and freed once the queue goes idle.
        uploads.push_back({textureID, width, height, format, mipCount, Bytes(data, data + size)});
    }
    void SetTextureParams(int32_t textureID, int dimension, const GfxSamplerSettings& settings) override
    {
        RecordingGfxDevice::SetTextureParams(textureID, dimension, settings);
        // Each call overwrites the last, so a test that checks this should have sent one request.
        lastSampler = settings;
    }
    void SetTextureName(int32_t, const char* name) override { names.emplace_back(name); }
    std::vector<CapturedUpload> uploads;
    std::vector<std::string> names;
    GfxSamplerSettings lastSampler;
};

class AsyncUploadQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fetched, not created, and never deleted here: the same manager may serve the next test,
        // which is why each test has to leave it idle.
        manager = GetAsyncUploadManager();
        ASSERT_NE(manager, nullptr);
        CreateFileSystem();
        CreateAsyncReadManager();
        // The process id in the name keeps two test processes running at once from writing the
        // same file.
        path = (std::filesystem::temp_directory_path() / "radir-upload-queue-").string() + std::to_string(getpid())
            + ".bin";
        s_QueueConsole.clear();
        SetConsoleHandler(&CaptureQueueConsole);
    }
    // Order matters: outstanding requests are drained while the read manager and file system still
    // exist, and the file is removed only after nothing can be reading it.
    void TearDown() override
    {
        SetConsoleHandler(nullptr);
        // Every test leaves the queue idle: the next frame frees the ring.
        Drain();
        // Drain stops as soon as the completed count reaches the submitted count, when the ring
        // may still be allocated. This extra frame finds the queue idle and frees it.
        device.ProcessAsyncUploads(100, 4);
        EXPECT_EQ(manager->GetRing(), nullptr);
        ReleaseAsyncReadManager();
        DestroyFileSystem();
        std::remove(path.c_str());
    }

    // Byte i is i * 7 + seed modulo 256, so seed 3 gives 3, 10, 17 and so on. Neighbouring bytes
    // differ, which makes a read that is off by a few bytes show up.
    void WriteFile(size_t size, uint8_t seed)
    {
        Bytes bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(i * 7 + seed);
        // The stream is a temporary, closed at the end of this statement, so the data is in the
        // file before a request is submitted.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
    }

    // A 2D RGBA32 request of width x height at the file offset.
    AsyncUploadRequest* MakeRequest(int32_t textureID, int width, int height, int32_t offset = 0)
    {
        AsyncUploadRequest* request = AcquireAsyncUploadRequest();
        request->textureID = textureID;
        request->format = kTexFormatRGBA32;
        request->width = width;
        request->height = height;
        // One level of four bytes a texel: 8 x 8 gives 256.
        request->imageSize = width * height * 4;
        request->imageCount = 1;
        // One word carries three things: the mip count in the low bits (1), the dimension at its
        // shift (2), and the sampler as filter 1, wrap 1, anisotropy 3.
        request->flags = 1 | (2u << kAsyncUploadDimensionShift) | PackAsyncUploadSampler(1, 1, 3);
        request->fileOffset = offset;
        // The string is a fixture member, so it stays alive through the drain in TearDown.
        request->filePath = path.c_str();
        request->name = "queued";
        return request;
    }

    // Frames until every submitted request has finished.
    void Drain()
    {
        // Bounded at 5000 frames of at least a millisecond each, so a stuck queue ends in a failed
        // check rather than a hang.
        for (int frame = 0; frame < 5000 && manager->GetCompleted() != manager->GetSubmitted(); ++frame)
        {
            device.ProcessAsyncUploads(100, 4);
            usleep(1000);
        }
    }

    AsyncUploadManager* manager = nullptr;
    UploadCaptureDevice device;
    std::string path;
};
} // namespace

// The plain path from end to end: one submission gives one upload, with the sampler and the name
// applied to the texture as well.
TEST_F(AsyncUploadQueueTest, RequestIsReadUploadedAndCompletedOnce)
{
    WriteFile(4096, 3);
    AsyncUploadRequest* request = MakeRequest(11, 8, 8, 256);
    const uint32_t counter = SubmitAsyncUploadRequest(request);
    EXPECT_NE(counter, 0u);
    EXPECT_FALSE(IsAsyncUploadDone(request, counter));
    // Runs the queue from the calling thread until this request is finished, so no frame has to be
    // processed by hand. The last argument is the ring setting in megabytes, as in
    // ProcessAsyncUploads.
    device.SyncAsyncUpload(11, request, counter, 4);
    EXPECT_TRUE(IsAsyncUploadDone(request, counter));

    ASSERT_EQ(device.uploads.size(), 1u);
    const CapturedUpload& upload = device.uploads[0];
    EXPECT_EQ(upload.textureID, 11);
    EXPECT_EQ(upload.width, 8);
    EXPECT_EQ(upload.format, kTexFormatRGBA32);
    ASSERT_EQ(upload.data.size(), 256u);
    for (size_t i = 0; i < upload.data.size(); ++i)
        ASSERT_EQ(upload.data[i], uint8_t((256 + i) * 7 + 3)) << i;
    // The three values MakeRequest packed into the flags, unpacked again on the way to the device.
    EXPECT_EQ(device.lastSampler.filterMode, 1);
    EXPECT_EQ(device.lastSampler.wrapMode, 1);
    EXPECT_EQ(device.lastSampler.anisoLevel, 3);
    EXPECT_EQ(device.names, (std::vector<std::string> {"queued"}));
}

TEST_F(AsyncUploadQueueTest, RingFollowsTheSettingGrowsWhenIdleAndIsFreedWhenIdle)
{
    WriteFile(6 * 1048576, 1);
    // A small request first: a 4 MB setting gives a 4 MB ring.
    AsyncUploadRequest* small = MakeRequest(1, 16, 16);
    const uint32_t smallCounter = SubmitAsyncUploadRequest(small);
    // A 6 MB request cannot fit while the small one is in flight.
    AsyncUploadRequest* large = MakeRequest(2, 1024, 1536);
    const uint32_t largeCounter = SubmitAsyncUploadRequest(large);
    // A slice of 0 ms starts reads but uploads nothing, so the small request is certain to be
    // still in flight for the checks below.
    device.ProcessAsyncUploads(0, 4);
    ASSERT_NE(manager->GetRing(), nullptr);
    EXPECT_EQ(manager->GetRing()->GetCapacity(), 4194304u);
    EXPECT_EQ(manager->GetIssued(), 1);
    // The large image is 1024 x 1536 x 4 = 6291456 bytes, and the queue asks for one pixel (4
    // bytes) more: 6291460, above the 4194304 the ring has.
    EXPECT_EQ(manager->GetWantedSize(), 6 * 1048576 + 4);

    // Until the small one has finished, nothing else is read and the ring keeps its size.
    while (!IsAsyncUploadDone(small, smallCounter))
    {
        // Checked before each frame: a ring with data in flight must not be replaced, since the
        // pending read and upload point into it.
        EXPECT_EQ(manager->GetRing()->GetCapacity(), 4194304u);
        EXPECT_EQ(manager->GetIssued(), 1);
        device.ProcessAsyncUploads(100, 4);
    }
    // Idle then: the frame that finished it grew the ring to fit the large request and started
    // its read. Another frame here could already upload it and free the ring.
    ASSERT_NE(manager->GetRing(), nullptr);
    EXPECT_EQ(manager->GetRing()->GetCapacity(), 8388608u);
    EXPECT_EQ(manager->GetIssued(), 2);
    EXPECT_EQ(manager->GetPeakSize(), 6 * 1048576 + 4);
    device.SyncAsyncUpload(2, large, largeCounter, 4);
    ASSERT_EQ(device.uploads.size(), 2u);
    EXPECT_EQ(device.uploads[1].data.size(), size_t(6 * 1048576));
    // Finishing the request does not free the ring by itself; the next frame does, on finding
    // nothing left to do.
    device.ProcessAsyncUploads(100, 4);
    EXPECT_EQ(manager->GetRing(), nullptr);
    EXPECT_EQ(manager->GetRingSize(), 0);
}

TEST_F(AsyncUploadQueueTest, ZeroMillisecondSliceReadsButUploadsNothing)
{
    WriteFile(1024, 5);
    AsyncUploadRequest* request = MakeRequest(3, 4, 4);
    const uint32_t counter = SubmitAsyncUploadRequest(request);
    for (int frame = 0; frame < 50; ++frame)
    {
        // Fifty frames with a pause each give the read ample time to finish, so the missing upload
        // below comes from the empty time slice and not from a slow file.
        device.ProcessAsyncUploads(0, 4);
        usleep(1000);
    }
    EXPECT_EQ(manager->GetIssued(), 1);
    EXPECT_TRUE(device.uploads.empty());
    EXPECT_FALSE(IsAsyncUploadDone(request, counter));
    // The data was already waiting, so a single frame with time to spend uploads and completes it.
    device.ProcessAsyncUploads(100, 4);
    EXPECT_EQ(device.uploads.size(), 1u);
    EXPECT_TRUE(IsAsyncUploadDone(request, counter));
}

// A failed read must still complete its request, or whoever waits on the counter would wait for
// ever. Nothing reaches the device, and the message names both the texture and the path.
TEST_F(AsyncUploadQueueTest, FailedReadLogsAndStillCompletes)
{
    AsyncUploadRequest* request = MakeRequest(4, 4, 4);
    request->filePath = "/nonexistent/radir/texture.resS";
    request->name = "Missing";
    const uint32_t counter = SubmitAsyncUploadRequest(request);
    device.SyncAsyncUpload(4, request, counter, 4);
    EXPECT_TRUE(device.uploads.empty());
    EXPECT_NE(
        s_QueueConsole.find("async texture load: failed to load Missing from /nonexistent/radir/texture.resS\n"),
        std::string::npos)
        << s_QueueConsole;
}

TEST_F(AsyncUploadQueueTest, FailedUploadLogsAndCompletes)
{
    WriteFile(1024, 9);
    AsyncUploadRequest* request = MakeRequest(5, 4, 4);
    // Replaces the flags from MakeRequest altogether, so the sampler bits are gone too. The file
    // is readable; it is the upload step that turns the request down.
    request->flags = 1 | (3u << kAsyncUploadDimensionShift); // no 3D uploads through the queue
    const uint32_t counter = SubmitAsyncUploadRequest(request);
    device.SyncAsyncUpload(5, request, counter, 4);
    EXPECT_NE(s_QueueConsole.find("AsyncResourceUpload failed."), std::string::npos) << s_QueueConsole;
    EXPECT_TRUE(device.uploads.empty());
}

// The ring returns memory in allocation order: a read that fails while an earlier request still
// waits for its upload must not move the read position over that request's data.
TEST_F(AsyncUploadQueueTest, FailedReadBehindAWaitingUploadKeepsTheRingInOrder)
{
    WriteFile(1024, 2);
    AsyncUploadRequest* first = MakeRequest(6, 4, 4);
    const uint32_t firstCounter = SubmitAsyncUploadRequest(first);
    AsyncUploadRequest* failing = MakeRequest(7, 8, 8);
    failing->filePath = "/nonexistent/radir/other.resS";
    const uint32_t failingCounter = SubmitAsyncUploadRequest(failing);
    // Slices of 0 ms: the first request reaches the ready queue and waits there.
    for (int frame = 0; frame < 200 && !IsAsyncUploadDone(failing, failingCounter); ++frame)
    {
        device.ProcessAsyncUploads(0, 4);
        usleep(1000);
    }
    // Requests can complete out of order: the second is done while the first is not, so completion
    // has to be asked for each request and not inferred from a later counter.
    ASSERT_TRUE(IsAsyncUploadDone(failing, failingCounter));
    EXPECT_FALSE(IsAsyncUploadDone(first, firstCounter));
    // The first block still starts at 0. Had the failed block been released at once, the read
    // position would have moved over the 64 bytes still waiting for upload.
    EXPECT_EQ(manager->GetRing()->GetReadPosition(), 0u);
    device.ProcessAsyncUploads(100, 4);
    EXPECT_TRUE(IsAsyncUploadDone(first, firstCounter));
    EXPECT_EQ(device.uploads.size(), 1u);
}

TEST_F(AsyncUploadQueueTest, ZeroMegabyteSettingStillMakesARingForTheRequest)
{
    WriteFile(1024, 4);
    AsyncUploadRequest* request = MakeRequest(8, 4, 4);
    const uint32_t counter = SubmitAsyncUploadRequest(request);
    for (int frame = 0; frame < 2000 && !IsAsyncUploadDone(request, counter); ++frame)
    {
        // A setting of 0 would leave no ring at all if it were taken literally; the size of the
        // request has to win, or this loop would run out its 2000 frames.
        device.ProcessAsyncUploads(100, 0);
        usleep(1000);
    }
    EXPECT_TRUE(IsAsyncUploadDone(request, counter));
    EXPECT_EQ(device.uploads.size(), 1u);
}

namespace
{
// A request converted on the CPU: ARGB32 in the file, RGBA32 into the first output and RGB24
// into the second, which the secondary texture gets.
void RunConversionRequest(UploadCaptureDevice& device, const std::string& path)
{
    // Four texels with alpha first: 255, 10, 20, 30 becomes 10, 20, 30, 255 in the first output
    // and 10, 20, 30 in the second.
    const Bytes argb = {255, 10, 20, 30, 128, 40, 50, 60, 0, 70, 80, 90, 64, 100, 110, 120};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(argb.data()), 16);
    AsyncUploadRequest* request = AcquireAsyncUploadRequest();
    request->textureID = 21;
    request->secondaryTextureID = 22;
    request->format = kTexFormatARGB32;
    request->width = request->height = 2;
    request->imageSize = 16;
    request->flags = 1 | (2u << kAsyncUploadDimensionShift) | kAsyncUploadNeedsConversion
        | kAsyncUploadSecondaryTexture;
    // The data pointers are null because the queue places the outputs in its ring. The sizes are
    // those of a 2 x 2 image: 16 bytes at four a texel, 12 at three.
    request->conversionOutputs[0] = {nullptr, 16, 2, 2, 1, kTexFormatRGBA32};
    request->conversionOutputs[1] = {nullptr, 12, 2, 2, 1, kTexFormatRGB24};
    request->filePath = path.c_str();
    const uint32_t counter = SubmitAsyncUploadRequest(request);
    // A failed ASSERT below returns from this helper only, so the caller still reaches its
    // DestroyJobSystem.
    device.SyncAsyncUpload(21, request, counter, 4);
    // File data 16 + 4 (one pixel), outputs 16 + 4 and 12 + 3: 55, rounded to 56.
    ASSERT_EQ(device.uploads.size(), 2u);
    EXPECT_EQ(device.uploads[0].textureID, 21);
    EXPECT_EQ(device.uploads[0].data, (Bytes {10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0, 100, 110, 120, 64}));
    EXPECT_EQ(device.uploads[1].textureID, 22);
    EXPECT_EQ(device.uploads[1].format, kTexFormatRGB24);
    EXPECT_EQ(device.uploads[1].data, (Bytes {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
}
} // namespace

TEST_F(AsyncUploadQueueTest, ConversionRunsInlineWithoutWorkers)
{
    // States the precondition: without a job system there are no workers, and the conversion has
    // to run on the calling thread. A test that left a job system behind would fail here.
    ASSERT_EQ(GetJobQueueWorkerThreadCount(), 0);
    RunConversionRequest(device, path);
}

TEST_F(AsyncUploadQueueTest, ConversionRunsOnWorkers)
{
    CreateJobSystem();
    if (GetJobQueueWorkerThreadCount() == 0)
    {
        // GTEST_SKIP returns at once, so the job system is taken down first;
        // ConversionRunsInlineWithoutWorkers needs it absent.
        DestroyJobSystem();
        GTEST_SKIP() << "one processor: the job system has no workers";
    }
    RunConversionRequest(device, path);
    DestroyJobSystem();
}

namespace
{
// Hands the queue's 2D uploads to the GL back end's upload on a real context.
class GLUploadDevice : public UploadCaptureDevice
{
public:
    void UploadTexture2D(int32_t textureID, int dimension, const uint8_t* data, size_t size, int width, int height,
        int format, int mipCount, uint32_t uploadFlags, int colorSpace) override
    {
        // Captured before the GL call, so the test can still see the compressed bytes that came
        // from the file.
        UploadCaptureDevice::UploadTexture2D(
            textureID, dimension, data, size, width, height, format, mipCount, uploadFlags, colorSpace);
        uploaded = UploadTextureGLES(
            *gl, nullptr, texture, 2, format, data, size, 0, width, height, 1, mipCount, colorSpace == 1);
    }
    // Dereferenced by every upload, so it has to be set before the first request is processed.
    GLInterfaceGLES* gl = nullptr;
    GLuint texture = 0;
    size_t uploaded = 0;
};
} // namespace

// A DXT5 level read from an ImageMagick file through the queue reaches GL decompressed (this
// device lacks DXT) and reads back as the file's texels.
TEST_F(AsyncUploadQueueTest, FileDataReachesAGLTexture)
{
    if (!CreateMasterGraphicsContext(3))
        GTEST_SKIP() << "EGL cannot make a surfaceless GL ES context here: " << GetGraphicsContextFailureGLES();
    GLInterfaceGLES gl;
    ASSERT_TRUE(gl.Init(2));
    gl.ResetState(GLContextRecordGLES {});
    // Forces the decompression path whatever the driver supports, so the result is the same on
    // every machine.
    GetGraphicsCaps().supportsTextureFormat[kTexFormatDXT5] = false;
    GLUploadDevice glDevice;
    glDevice.gl = &gl;
    glDevice.texture = gl.GenTexture();

    const std::string dds = std::string(RADIR_GLES_FIXTURES) + "/Gradient16-DXT5.dds";
    AsyncUploadRequest* request = AcquireAsyncUploadRequest();
    request->textureID = 31;
    request->format = kTexFormatDXT5;
    request->width = request->height = 16;
    // DXT5 stores each 4 x 4 block in 16 bytes: 16 x 16 texels are 16 blocks, 256 bytes.
    request->imageSize = 256;
    request->flags = 1 | (2u << kAsyncUploadDimensionShift);
    // Skips the DDS header: a 4-byte magic and a 124-byte structure come before the first block.
    request->fileOffset = 128;
    request->filePath = dds.c_str();
    const uint32_t counter = SubmitAsyncUploadRequest(request);
    glDevice.SyncAsyncUpload(31, request, counter, 4);
    // 1024 bytes, four times what was read, shows that GL was given decompressed texels and not
    // the blocks.
    EXPECT_EQ(glDevice.uploaded, size_t(16 * 16 * 4));
    ASSERT_EQ(glDevice.uploads.size(), 1u);

    Bytes expected(16 * 16 * 4);
    ASSERT_TRUE(DecompressTextureImageToRGBA32(
        kTexFormatDXT5, 16, 16, glDevice.uploads[0].data.data(), 256, 16, 16, expected.data()));
    GLuint framebuffer = 0;
    gl.gl.glGenFramebuffers(1, &framebuffer);
    gl.gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // OpenGL ES has no call to read a texture back, so it is attached to a framebuffer and read
    // from there.
    gl.gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glDevice.texture, 0);
    Bytes pixels(16 * 16 * 4);
    gl.gl.glReadPixels(0, 0, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gl.gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.gl.glDeleteFramebuffers(1, &framebuffer);
    EXPECT_EQ(pixels, expected);
    // Guards against a pass where both sides are merely zero, as with a file that held no image.
    EXPECT_NE(pixels, Bytes(pixels.size(), 0));
    gl.DeleteTexture(glDevice.texture);
    // The capabilities are global, so the override above is undone for the tests that follow.
    GetGraphicsCaps() = GraphicsCaps {};
}

TEST(AsyncUploadRing, WrapsAtTheEndMarkAndReleasesInOrder)
{
    AsyncUploadRing ring(64);
    uint8_t* a = ring.Allocate(24);
    uint8_t* b = ring.Allocate(24);
    ASSERT_EQ(a, ring.GetData());
    ASSERT_EQ(b, ring.GetData() + 24);
    // 16 bytes left at the end, and nothing before the read position: no room for 20.
    EXPECT_EQ(ring.Allocate(20), nullptr);
    ring.Release(24);
    // Now 24 bytes are free at the start: the block wraps and the end mark is 48.
    uint8_t* c = ring.Allocate(20);
    EXPECT_EQ(c, ring.GetData());
    EXPECT_TRUE(ring.IsWrapped());
    EXPECT_EQ(ring.GetEndMark(), 48u);
    // Wrapped: read (24) - write (20) - 1 bytes are free, fewer than 4.
    EXPECT_EQ(ring.Allocate(4), nullptr);
    // Exactly the 3 free bytes, which moves the write position to 23. One byte before the read
    // position is left unused, so that equal positions can only mean an empty ring.
    EXPECT_NE(ring.Allocate(3), nullptr);
    ring.Release(24); // b: the read position stops at the end mark
    EXPECT_EQ(ring.GetReadPosition(), 48u);
    ring.Release(20); // c: the read position returns to 0 first
    EXPECT_FALSE(ring.IsWrapped());
    EXPECT_EQ(ring.GetReadPosition(), 20u);
    // Read position 20 + 3 = 23 meets the write position: empty again. Release takes sizes and no
    // pointers, so blocks must be given back in the order, and with the sizes, they were
    // allocated.
    ring.Release(3);
    EXPECT_EQ(ring.GetReadPosition(), ring.GetWritePosition());
}

TEST(AsyncUploadRing, AnEmptyRingWrapsWhenTheBlockDoesNotFitBehindIt)
{
    AsyncUploadRing ring(128);
    ring.Allocate(30);
    ring.Release(30);
    // Empty at 30: the whole ring counts as free, so a 110-byte block wraps to 0.
    EXPECT_EQ(ring.Allocate(110), ring.GetData());
    EXPECT_TRUE(ring.IsWrapped());
    EXPECT_EQ(ring.GetEndMark(), 30u);
    // The read position (30) is behind the write position (110): nothing more fits.
    EXPECT_EQ(ring.Allocate(10), nullptr);
    // The read position stands on the end mark (30), so it returns to 0 before it advances by 110.
    ring.Release(110);
    EXPECT_FALSE(ring.IsWrapped());
    EXPECT_EQ(ring.GetReadPosition(), 110u);
    EXPECT_EQ(ring.GetWritePosition(), 110u);
}

// The mip count, dimension, mip flag and sampler share one word, so each must come back unharmed
// by the others. The mip bias travels in its own field.
TEST(AsyncUploadSampler, BitsRoundTrip)
{
    AsyncUploadRequest request;
    request.flags = PackAsyncUploadSampler(2, 1, 16) | kAsyncUploadHasMipMaps | 5 | (2u << kAsyncUploadDimensionShift);
    request.mipBias = -0.5f;
    const GfxSamplerSettings settings = UnpackAsyncUploadSampler(request);
    EXPECT_EQ(settings.filterMode, 2);
    EXPECT_EQ(settings.wrapMode, 1);
    EXPECT_EQ(settings.anisoLevel, 16);
    EXPECT_TRUE(settings.hasMipMap);
    EXPECT_EQ(settings.mipBias, -0.5f);
    EXPECT_EQ(request.GetMipCount(), 5);
    EXPECT_EQ(request.GetDimension(), 2);
}

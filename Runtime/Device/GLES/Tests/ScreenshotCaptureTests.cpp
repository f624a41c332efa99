/*
 * Queues a screenshot, presents a frame and decodes the PNG that lands on disk, next to a test of
 * the clear made by a frame's first draw. The fixture replaces process-wide state (screenshot
 * folder and services, current device, the loop's screen size callbacks, the present hook) and
 * restores or clears it afterwards. Control runs from QueueScreenshot through PresentFrame to the
 * hook, while a writer finishes the file separately. A test therefore waits for the writer before
 * it looks at the file or the log.
 */
#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Surfaces/TextureBlitterGLES.h"
#include "Runtime/Device/GLES/Tests/SurfaceTestSupport.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/ScreenshotDeviceServices.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
float BackBufferWidthForShots()
{
    return float(GetMasterBackBufferWidthGLES());
}
float BackBufferHeightForShots()
{
    return float(GetMasterBackBufferHeightGLES());
}

// Captures through the device's read-back and writes PNG files into a fresh folder, the way the
// player does at each present.
class ScreenshotCaptureTest : public SurfaceTestGLES
{
protected:
    void SetUp() override
    {
        SurfaceTestGLES::SetUp();
        // A skip in the base SetUp returns from that function alone, and device is still null
        // then, so the rest must not run.
        if (IsSkipped())
            return;
        // The process id keeps test processes that run at the same time out of each other's
        // folder. Tests within one process share the name, which works because TearDown removes
        // the folder.
        m_Folder = std::filesystem::temp_directory_path() / ("radir-shots-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        SetScreenshotFolder(m_Folder.string());
        InstallScreenshotDeviceServices();
        SetGfxDevice(device);
        CreateFileSystem();
        m_SavedLoop = GetPlayerLoopServices();
        // Starts from the installed services, so everything but the two size callbacks stays as it
        // was.
        PlayerLoopServices loop = m_SavedLoop;
        loop.screenWidth = &BackBufferWidthForShots;
        loop.screenHeight = &BackBufferHeightForShots;
        SetPlayerLoopServices(loop);
        m_SavedHook = GetGraphicsPresentHook();
        SetGraphicsPresentHook(&CaptureScreenshotIfRequested);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The writer may still be busy with a file, so it has to finish before the file system
            // is destroyed and the folder removed.
            WaitForScreenshotWriter();
            SetGraphicsPresentHook(m_SavedHook);
            SetPlayerLoopServices(m_SavedLoop);
            SetScreenshotServices(ScreenshotServices {});
            SetGfxDevice(nullptr);
            DestroyFileSystem();
            SetScreenshotFolder("");
            std::filesystem::remove_all(m_Folder);
        }
        SurfaceTestGLES::TearDown();
    }

    // The file's bytes decoded; rows in file order (top first).
    Image DecodeShot(const std::string& name, std::vector<uint8_t>& bytes)
    {
        std::ifstream file(m_Folder / name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        PngDecoder decoder;
        decoder.SetMemorySource(bytes.data(), bytes.size());
        Image image(decoder.GetWidth(), decoder.GetHeight(), kTexFormatRGBA32);
        decoder.Decode(image.GetImageData(), image.GetRowBytes(), false, kTexFormatRGBA32);
        EXPECT_FALSE(decoder.HasFailed()) << name;
        return image;
    }

    std::filesystem::path m_Folder;
    PlayerLoopServices m_SavedLoop;
    GraphicsPresentHook m_SavedHook = nullptr;
};

std::vector<uint8_t> PixelAt(const Image& image, int x, int row)
{
    // Four bytes a pixel, so this fits RGBA32 images such as DecodeShot returns: x = 3 starts at
    // byte 12 of the row.
    const uint8_t* p = image.GetRowPtr(row) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}
} // namespace

TEST_F(ScreenshotCaptureTest, AFrameCapturedAtThePresentIsWrittenUprightAsPNG)
{
    // A 1 x 2 texture: blue below, red above, drawn over the whole back buffer.
    const uint8_t texels[8] = {0, 0, 255, 255, 255, 0, 0, 128};
    // The red texel has alpha 128, so a file that kept it would not match the 255 expected below.
    const int32_t texture = MakeTexture(1, 2, texels);
    device->BeginFrame();
    // Where clearAtLoad is set, the first call in a frame clears the back buffer. Made before the
    // blit, it cannot wipe the picture.
    device->BeforeDrawCall();
    TextureBlitterGLES& blitter = manager->Blitter();
    ASSERT_TRUE(blitter.Create(context, true));
    blitter.BlitTexture(context, texture);
    device->EndFrame();

    // The extension asks for JPEG, yet the signature check below expects PNG: the name does not
    // choose the format.
    QueueScreenshot("frame.jpg", 0);
    device->PresentFrame();
    EXPECT_FALSE(IsScreenshotRequested());
    WaitForScreenshotWriter();

    std::vector<uint8_t> bytes;
    const Image shot = DecodeShot("frame.jpg", bytes);
    // Stops a short or empty file here, before the comparison takes an iterator four bytes in.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t> {0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(shot.GetWidth(), GetMasterBackBufferWidthGLES());
    EXPECT_EQ(shot.GetHeight(), GetMasterBackBufferHeightGLES());
    // The file's first row is the top of the screen; alpha was dropped.
    EXPECT_EQ(PixelAt(shot, 3, 0), (std::vector<uint8_t> {255, 0, 0, 255}));
    // GL returns rows bottom first, so blue in the last row shows that the capture turned them
    // over.
    EXPECT_EQ(PixelAt(shot, 3, shot.GetHeight() - 1), (std::vector<uint8_t> {0, 0, 255, 255}));
    device->DeleteTexture(texture);
}

TEST_F(ScreenshotCaptureTest, TheFirstDrawOfAFrameClearsTheBackBufferOnce)
{
    caps.gl.clearAtLoad = true;
    // White differs from the black the clear should leave, so the next read proves that
    // BeforeDrawCall cleared.
    ClearBound(1, 1, 1, 1);
    device->BeginFrame();
    device->BeforeDrawCall();
    EXPECT_EQ(ReadPixel(5, 5), (std::array<uint8_t, 4> {0, 0, 0, 255}));
    // White again within the same frame: it must survive the second BeforeDrawCall, or later draws
    // would erase earlier ones.
    ClearBound(1, 1, 1, 1);
    device->BeforeDrawCall();
    EXPECT_EQ(ReadPixel(5, 5), (std::array<uint8_t, 4> {255, 255, 255, 255}));
    device->EndFrame();
}

TEST_F(ScreenshotCaptureTest, AnUnwritableFolderLogsAndNothingCrashes)
{
    // The parent folder "missing" was never created, so opening a file below it fails.
    SetScreenshotFolder((m_Folder / "missing" / "deeper").string());
    ConsoleCapture console;
    QueueScreenshot("lost.png", 0);
    device->PresentFrame();
    // The failure may be logged while the writer works, so the text is searched once it is done.
    WaitForScreenshotWriter();
    EXPECT_NE(console.Text().find("Failed to store screen shot"), std::string::npos);
}

// A super-sized screenshot rendered by the cameras on Mesa, written as PNG and read back.
#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/Cameras/Tests/CamerasTestSupport.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/Device/GLES/Tests/GLESTestDeviceSwap.h"
#include "Runtime/Device/ScreenshotDeviceServices.h"
#include "Runtime/Image/Decoders/PngDecoder.h"
#include "Runtime/Image/Image.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Texturing/RenderBufferManager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace
{
float SuperSizeScreenWidth()
{
    return 320.0f;
}
float SuperSizeScreenHeight()
{
    return 480.0f;
}

// The camera clears in a colour that tells its tile: red when the column's jitter is not
// negative (column 1 of 2), green likewise for the row.
void ClearInTileColor(Camera& camera)
{
    const float* projection = camera.GetProjectionMatrix().GetPtr();
    camera.SetBackgroundColor(
        ColorRGBAf(projection[8] >= -1e-7f ? 1.0f : 0.0f, projection[9] >= -1e-7f ? 1.0f : 0.0f, 0.0f, 1.0f));
}

class CameraSuperSizeGLESTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // A 320 x 480 back buffer: the master context is made anew at that size.
        // Pooled textures belong to the device that made them: none crosses the swap.
        GetRenderBufferManager().DestroyAll();
        DestroyMasterGraphicsContext();
        SetMasterBackBufferSizeGLES(320, 480);
        if (!m_Swap.Install() || m_Swap.Get() == nullptr)
            GTEST_SKIP() << "EGL cannot make a GL ES context here: " << GetGraphicsContextFailureGLES();
        m_Screen.width = 320;
        m_Screen.height = 480;
        m_Folder = std::filesystem::temp_directory_path() / ("radir-supersize-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Folder);
        SetScreenshotFolder(m_Folder.string());
        if (GetFileSystem() == nullptr)
        {
            CreateFileSystem();
            m_CreatedFileSystem = true;
        }
        m_SavedServices = GetScreenshotServices();
        InstallScreenshotDeviceServices();
        m_SavedLoop = GetPlayerLoopServices();
        PlayerLoopServices loop = m_SavedLoop;
        loop.screenWidth = &SuperSizeScreenWidth;
        loop.screenHeight = &SuperSizeScreenHeight;
        SetPlayerLoopServices(loop);
        GetGlobalCallbacks().cameraRender.Register(&ClearInTileColor);
    }
    void TearDown() override
    {
        if (m_Swap.Get() != nullptr)
        {
            WaitForScreenshotWriter();
            GetGlobalCallbacks().cameraRender.Unregister(&ClearInTileColor);
            SetPlayerLoopServices(m_SavedLoop);
            SetScreenshotServices(m_SavedServices);
            SetScreenshotFolder("");
            std::filesystem::remove_all(m_Folder);
            if (m_CreatedFileSystem)
                DestroyFileSystem();
            if (RenderManager* manager = GetRenderManagerPtr())
                manager->SetCurrentCamera(nullptr);
        }
        for (Radir::GameObject* gameObject : m_GameObjects)
            DestroyObjectWithChecks(gameObject, true);
        m_GameObjects.clear();
        GetRenderBufferManager().DestroyAll();
        m_Swap.Remove();
        DestroyMasterGraphicsContext();
        SetMasterBackBufferSizeGLES(640, 360);
        CameraTest::TearDown();
    }

    GLESTestDeviceSwap m_Swap;
    std::filesystem::path m_Folder;
    ScreenshotServices m_SavedServices;
    PlayerLoopServices m_SavedLoop;
    bool m_CreatedFileSystem = false;
};
} // namespace

// Factor 2 on a 320 x 480 screen: a 640 x 960 PNG whose pixel (c 2 + j, r 2 + i) comes from tile
// (j, i); the camera renders as before afterwards.
TEST_F(CameraSuperSizeGLESTest, FactorTwoInterleavesFourTilesIntoAPNGTwiceTheSize)
{
    Camera& camera = MakeCamera("Shot");
    camera.SetClearFlags(Camera::kClearSolidColor);
    GetRenderManager().AddRemoveCamerasDelayed();
    QueueScreenshot("super.png", 2);
    CaptureScreenshotIfRequested();
    WaitForScreenshotWriter();

    const std::string path = (m_Folder / "super.png").string();
    EXPECT_EQ(std::system(("pngcheck -q '" + path + "' > /dev/null").c_str()), 0) << "pngcheck accepts the file";
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PngDecoder decoder;
    decoder.SetMemorySource(bytes.data(), bytes.size());
    ASSERT_EQ(decoder.GetWidth(), 640);
    ASSERT_EQ(decoder.GetHeight(), 960);
    Image image(640, 960, kTexFormatRGBA32);
    decoder.Decode(image.GetImageData(), image.GetRowBytes(), false, kTexFormatRGBA32);
    ASSERT_FALSE(decoder.HasFailed());
    // The file's first row is the top; the image's bottom row (r = 0) is its last.
    auto pixel = [&](int x, int y)
    {
        const uint8_t* p = image.GetRowPtr(959 - y) + x * 4;
        return std::vector<uint8_t> {p[0], p[1]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<uint8_t> {0, 0})) << "tile j = 0, i = 0";
    EXPECT_EQ(pixel(1, 0), (std::vector<uint8_t> {255, 0})) << "tile j = 1, i = 0";
    EXPECT_EQ(pixel(0, 1), (std::vector<uint8_t> {0, 255})) << "tile j = 0, i = 1";
    EXPECT_EQ(pixel(301, 477), (std::vector<uint8_t> {255, 255})) << "tile j = 1, i = 1";
    EXPECT_TRUE(camera.IsImplicitProjectionMatrix()) << "the camera is on its own projection again";
}

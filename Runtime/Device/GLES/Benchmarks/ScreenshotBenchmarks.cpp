#include "Platform/GLContext/GLContext.h"
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"
#include "Runtime/Device/GLES/Surfaces/DeviceContextGLES.h"
#include "Runtime/Device/GLES/Surfaces/FramebufferManagerGLES.h"
#include "Runtime/Device/GLES/Surfaces/RenderSurfaceGLES.h"
#include "Runtime/Device/GLES/Surfaces/TextureBlitterGLES.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/ScreenshotDeviceServices.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Player/PlayerLoopServices.h"
#include "Runtime/Player/Screenshots.h"
#include "Runtime/Serialization/Files/FileSystem.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int kShotWidth = 1280;
constexpr int kShotHeight = 720;

// The screen the capture reads: the 1280 x 720 picture, or the phone-sized frame below.
int s_ScreenWidth = kShotWidth;
int s_ScreenHeight = kShotHeight;

float ShotWidthForBenchmark()
{
    return float(s_ScreenWidth);
}
float ShotHeightForBenchmark()
{
    return float(s_ScreenHeight);
}

RenderSurfaceBase* s_PictureTarget = nullptr;

// A GL device whose current target is a 1280 x 720 render texture holding a picture with both
// smooth and noisy areas, as a game frame has; null when EGL cannot make a context.
GfxDeviceGLES* ShotBenchmarkDevice()
{
    static GfxDeviceGLES* const s_Device = []() -> GfxDeviceGLES*
    {
        if (!CreateMasterGraphicsContext(3))
            return nullptr;
        CreateFileSystem();
        RegisterGfxDeviceGLES();
        SetHostRenderingApi(kHostRenderingApiOpenGLES3);
        GfxDeviceGLES* device = static_cast<GfxDeviceGLES*>(CreateRealGfxDevice(kGfxRendererOpenGLES3x, false));
        if (device == nullptr)
            return nullptr;
        SetGfxDevice(device);
        std::vector<uint8_t> picture(size_t(kShotWidth) * kShotHeight * 4);
        uint32_t noise = 12345;
        for (int y = 0; y < kShotHeight; ++y)
            for (int x = 0; x < kShotWidth; ++x)
            {
                noise = noise * 1664525u + 1013904223u;
                uint8_t* p = &picture[(size_t(y) * kShotWidth + size_t(x)) * 4];
                const bool noisy = x > kShotWidth / 2;
                p[0] = uint8_t(noisy ? noise >> 24 : x / 5);
                p[1] = uint8_t(noisy ? noise >> 16 : y / 3);
                p[2] = uint8_t(x ^ y);
                p[3] = 255;
            }
        const int32_t texture = device->CreateTextureID();
        device->UploadTexture2D(
            texture, 2, picture.data(), picture.size(), kShotWidth, kShotHeight, kTexFormatRGBA32, 1, 0, 0);
        GfxSamplerSettings nearest;
        nearest.filterMode = 0;
        device->SetTextureParams(texture, 2, nearest);
        RenderSurfaceBase* target = s_PictureTarget
            = device->CreateRenderColorSurface(device->CreateTextureID(), kShotWidth, kShotHeight, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        setup.color[0] = target;
        device->SetRenderTargets(setup);
        device->BeforeDrawCall();
        const DeviceContextGLES context = device->GetSurfaceContext();
        TextureBlitterGLES& blitter = device->GetFramebufferManager().Blitter();
        blitter.Create(context, true);
        blitter.BlitTexture(context, texture);

        InstallScreenshotDeviceServices();
        PlayerLoopServices loop = GetPlayerLoopServices();
        loop.screenWidth = &ShotWidthForBenchmark;
        loop.screenHeight = &ShotHeightForBenchmark;
        SetPlayerLoopServices(loop);
        return device;
    }();
    return s_Device;
}

std::string ShotBenchmarkFolder()
{
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "radir-screenshot-benchmark";
    // A run leaves none of its frames behind.
    [[maybe_unused]] static const int cleanup = std::atexit([] { std::filesystem::remove_all(folder); });
    std::filesystem::create_directories(folder);
    return folder.string();
}

// The engine's road: read-back into the capture image, then RGB conversion, PNG encoding and the
// file write on the writer thread, waited for.
void BM_ScreenshotCaptureAndPNG(benchmark::State& state)
{
    if (ShotBenchmarkDevice() == nullptr)
        return state.SkipWithError("no GL context");
    SetScreenshotFolder(ShotBenchmarkFolder());
    for (auto _ : state)
    {
        QueueScreenshot("engine.png", 0);
        CaptureScreenshotIfRequested();
        WaitForScreenshotWriter();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScreenshotCaptureAndPNG)->Unit(benchmark::kMillisecond);

// The same frame with nothing of the engine: glReadPixels, alpha dropped, libpng at the same
// compression level, rows written bottom-up, fwrite.
void BM_RawReadPixelsAndLibpng(benchmark::State& state)
{
    GfxDeviceGLES* device = ShotBenchmarkDevice();
    if (device == nullptr)
        return state.SkipWithError("no GL context");
    GLInterfaceGLES& gl = device->GetGLInterface();
    gl.gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, gl.BoundFramebuffer(0));
    const std::string path = ShotBenchmarkFolder() + "/raw.png";
    std::vector<uint8_t> rgba(size_t(kShotWidth) * kShotHeight * 4);
    std::vector<uint8_t> rgb(size_t(kShotWidth) * kShotHeight * 3);
    for (auto _ : state)
    {
        gl.gl.glReadPixels(0, 0, kShotWidth, kShotHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (size_t i = 0; i < size_t(kShotWidth) * kShotHeight; ++i)
            for (int c = 0; c < 3; ++c)
                rgb[i * 3 + c] = rgba[i * 4 + c];
        FILE* file = std::fopen(path.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        if (setjmp(png_jmpbuf(png)) == 0)
        {
            png_init_io(png, file);
            png_set_compression_level(png, 1);
            png_set_IHDR(png, info, kShotWidth, kShotHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, info);
            for (int row = kShotHeight - 1; row >= 0; --row)
                png_write_row(png, &rgb[size_t(row) * kShotWidth * 3]);
            png_write_end(png, info);
        }
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawReadPixelsAndLibpng)->Unit(benchmark::kMillisecond);

// --screenshot-every 1 at the phone's 750 x 1334: each frame draws a game-like picture over the
// whole target, then (with screenshots) queues and captures it as the player does at the present. A
// run of 30 frames ends when every file is written, so nothing is dropped or left for later.
// The same 30 frames without screenshots run in each iteration too; the counters give both per
// frame, the cost added per frame and the ratio. The arguments are the number of writer threads
// (0: the player's own choice) and the screen's samples: the player's quality settings draw the screen 4x multisampled, which
// the host resolves at every present, screenshot or not, and the capture reads the resolved frame.
constexpr int kPhoneWidth = 750;
constexpr int kPhoneHeight = 1334;
constexpr int kFramesPerRun = 30;

// A game-like phone frame: a sky gradient, ground bands and a scatter of solid sprites.
int32_t PhoneFrameTexture(GfxDeviceGLES& device)
{
    std::vector<uint8_t> picture(size_t(kPhoneWidth) * kPhoneHeight * 4);
    for (int y = 0; y < kPhoneHeight; ++y)
        for (int x = 0; x < kPhoneWidth; ++x)
        {
            uint8_t* p = &picture[(size_t(y) * kPhoneWidth + size_t(x)) * 4];
            const bool ground = y < kPhoneHeight / 5;
            const bool sprite = ((x / 60) + (y / 90)) % 7 == 0 && x % 60 < 40 && y % 90 < 50;
            p[0] = uint8_t(sprite ? 200 : ground ? 90 + (y / 8) % 2 * 20 : 60 + y / 12);
            p[1] = uint8_t(sprite ? 40 + x % 60 : ground ? 140 : 120 + y / 16);
            p[2] = uint8_t(sprite ? 30 : ground ? 60 : 200 + y / 30);
            p[3] = 255;
        }
    const int32_t texture = device.CreateTextureID();
    device.UploadTexture2D(
        texture, 2, picture.data(), picture.size(), kPhoneWidth, kPhoneHeight, kTexFormatRGBA32, 1, 0, 0);
    GfxSamplerSettings nearest;
    nearest.filterMode = 0;
    device.SetTextureParams(texture, 2, nearest);
    return texture;
}

void BM_ScreenshotEveryFrameAtPhoneSize(benchmark::State& state)
{
    GfxDeviceGLES* device = ShotBenchmarkDevice();
    if (device == nullptr)
        return state.SkipWithError("no GL context");
    static const int32_t s_PhoneFrame = PhoneFrameTexture(*device);
    static RenderSurfaceBase* const s_Phone
        = device->CreateRenderColorSurface(device->CreateTextureID(), kPhoneWidth, kPhoneHeight, 1, 1, 2, 0, 0);
    static RenderSurfaceBase* const s_PhoneMultisampled
        = device->CreateRenderColorSurface(0, kPhoneWidth, kPhoneHeight, 4, 1, 2, 0, 0);
    const bool multisampled = state.range(1) > 1;
    RenderTargetSetup drawn;
    drawn.color[0] = multisampled ? s_PhoneMultisampled : s_Phone;
    RenderTargetSetup presented;
    presented.color[0] = s_Phone;
    device->SetRenderTargets(drawn);
    s_ScreenWidth = kPhoneWidth;
    s_ScreenHeight = kPhoneHeight;
    SetScreenshotFolder(ShotBenchmarkFolder());
    SetScreenshotWriterCount(int(state.range(0)));
    const DeviceContextGLES context = device->GetSurfaceContext();
    TextureBlitterGLES& blitter = device->GetFramebufferManager().Blitter();
    GLInterfaceGLES& gl = device->GetGLInterface();
    const auto runFrames = [&](bool screenshots)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFramesPerRun; ++frame)
        {
            device->BeforeDrawCall();
            blitter.BlitTexture(context, s_PhoneFrame);
            if (multisampled)
                device->ResolveColorSurface(s_PhoneMultisampled, s_Phone);
            if (screenshots)
            {
                char name[32];
                std::snprintf(name, sizeof(name), "frame-%06d.png", frame);
                QueueScreenshot(name, 0);
                device->SetRenderTargets(presented);
                CaptureScreenshotIfRequested();
                device->SetRenderTargets(drawn);
            }
            gl.gl.glFlush();
        }
        if (screenshots)
            WaitForScreenshotWriter();
        gl.gl.glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double with = 0.0;
    double without = 0.0;
    for (auto _ : state)
    {
        without += runFrames(false);
        const double seconds = runFrames(true);
        with += seconds;
        state.SetIterationTime(seconds / kFramesPerRun);
    }
    const double frames = double(state.iterations()) * kFramesPerRun;
    state.counters["ms_per_frame_without"] = without / frames * 1e3;
    state.counters["added_ms_per_frame"] = (with - without) / frames * 1e3;
    state.counters["ratio"] = without > 0.0 ? with / without : 0.0;
    state.counters["goal_added_ms"] = 3.0;
    SetScreenshotWriterCount(0);
    s_ScreenWidth = kShotWidth;
    s_ScreenHeight = kShotHeight;
    RenderTargetSetup picture;
    picture.color[0] = s_PictureTarget;
    device->SetRenderTargets(picture);
}
BENCHMARK(BM_ScreenshotEveryFrameAtPhoneSize)
    ->ArgNames({"writers", "samples"})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({4, 4})
    ->Args({0, 4})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

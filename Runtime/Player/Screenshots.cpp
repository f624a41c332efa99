#include "Runtime/Player/Screenshots.h"

#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/System/ProcessorCount.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Image/Decoders/PngFrameEncoder.h"
#include "Runtime/Player/PlayerLoopHooks.h"
#include "Runtime/Player/PlayerLoopServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
constexpr int kMaxSuperSize = 16;

// RGBA32 pixels, bottom row first.
struct ScreenshotPixels
{
    int width = 0;
    int height = 0;
    dynamic_array<uint8_t> rgba = dynamic_array<uint8_t>(kMemNewDelete);

    bool Allocate(int w, int h)
    {
        if (w <= 0 || h <= 0)
            return false;
        width = w;
        height = h;
        rgba.resize_uninitialized(size_t(w) * size_t(h) * 4);
        return true;
    }
};

// Owned by the writer thread from its start until it is joined.
struct ScreenshotRecord
{
    bool (*write)(const uint8_t* pixels, int width, int height, PngFrameEncoder& encoder, const char* path) = nullptr;
    std::string path;
    ScreenshotPixels pixels;
    PngFrameEncoder encoder; // the writer's, kept between frames
};

// Encoding a frame takes several frames' time, so a frame taken every frame goes to a pool of
// writers in turn; a writer's record keeps its pixel memory between frames. Each record is
// encoded on its own, so files and their bytes do not depend on the pool's size. Half the
// processors, up to eight: at a lower share (below) more writers cost the frame little.
constexpr int kMaxScreenshotWriters = 8;

struct ScreenshotWriter
{
    Thread* thread = nullptr;
    std::unique_ptr<ScreenshotRecord> record; // the writer's while its thread runs
};

// Main thread only, except a writer's record while its thread runs.
ScreenshotServices s_ScreenshotServices;
std::optional<std::string> s_PendingPath;
int s_PendingSuperSize = 0;
std::string s_ScreenshotFolder;
ScreenshotWriter s_ScreenshotWriters[kMaxScreenshotWriters];
int s_ScreenshotWriterCount = 0; // 0: chosen from the processor count at the first capture
int s_NextScreenshotWriter = 0;

int ScreenshotWriterCount()
{
    if (s_ScreenshotWriterCount == 0)
        s_ScreenshotWriterCount = std::clamp(GetProcessorCount() / 2, 1, kMaxScreenshotWriters);
    return s_ScreenshotWriterCount;
}

// The next writer in turn, its previous screenshot written, with a record to fill.
ScreenshotWriter& TakeScreenshotWriter()
{
    ScreenshotWriter& writer = s_ScreenshotWriters[s_NextScreenshotWriter];
    s_NextScreenshotWriter = (s_NextScreenshotWriter + 1) % ScreenshotWriterCount();
    if (writer.thread == nullptr)
    {
        writer.thread = new Thread();
        writer.thread->SetName("Screenshot Writer");
    }
    writer.thread->WaitForExit(true);
    if (writer.record == nullptr)
        writer.record = std::make_unique<ScreenshotRecord>();
    return writer;
}

// Encoding takes several times a frame's processor time. At a lower share the writers take what
// the main and rasteriser threads leave instead of slowing the frames down; a backlog still stops
// the capture at its writer's wait, so nothing is dropped.
void YieldToTheFrameLoop()
{
    constexpr int kWriterNiceness = 10;
    setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kWriterNiceness);
}

void* WriteScreenshot(void* data)
{
    YieldToTheFrameLoop();
    ScreenshotRecord& record = *static_cast<ScreenshotRecord*>(data);
    const ScreenshotPixels& pixels = record.pixels;
    if (record.write == nullptr
        || !record.write(pixels.rgba.data(), pixels.width, pixels.height, record.encoder, record.path.c_str()))
        RADIR_LOG_ERROR("Failed to store screen shot");
    return nullptr;
}

bool ReadRectangle(int x, int y, int width, int height, ScreenshotPixels& pixels)
{
    return pixels.Allocate(width, height) && s_ScreenshotServices.readbackRGBA32 != nullptr
        && s_ScreenshotServices.readbackRGBA32(x, y, width, height, pixels.rgba.data(), width * 4);
}

// Renders the frame n x n times, each with the cameras moved by a sub-pixel, and interleaves
// the tiles: tile (j, i) supplies the big image's pixels (c n + j, r n + i).
bool RenderTiles(int x, int y, int width, int height, int n, ScreenshotPixels& big)
{
    const ScreenshotServices& services = s_ScreenshotServices;
    const PlayerLoopServices& loop = GetPlayerLoopServices();
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    if (!big.Allocate(width * n, height * n))
        return false;
    const bool sRGB = loop.getSRGBWrite != nullptr && loop.getSRGBWrite();
    if (services.beginSuperSize != nullptr)
        services.beginSuperSize(n);
    bool complete = true;
    ScreenshotPixels tile;
    for (int i = 0; i < n && complete; ++i)
    {
        for (int j = 0; j < n && complete; ++j)
        {
            if (services.jitterCameras != nullptr)
                services.jitterCameras(j, i, n);
            for (PlayerLoopHook hook : {hooks.CanvasTransformChanges, hooks.CanvasWillRender, hooks.CanvasAfterJobs})
                if (hook != nullptr)
                    hook();
            if (loop.renderDisplayCameras != nullptr)
                loop.renderDisplayCameras(0);
            if (loop.setSRGBWrite != nullptr)
                loop.setSRGBWrite(false);
            if (hooks.GUIRenderDisplay != nullptr)
                hooks.GUIRenderDisplay(0);
            if (loop.setSRGBWrite != nullptr)
                loop.setSRGBWrite(sRGB);
            if (hooks.CanvasRenderDisplay != nullptr)
                hooks.CanvasRenderDisplay(0);
            complete = ReadRectangle(x, y, width, height, tile);
            for (int r = 0; complete && r < height; ++r)
                for (int c = 0; c < width; ++c)
                    std::memcpy(&big.rgba[((size_t(r) * n + i) * size_t(big.width) + size_t(c) * n + j) * 4],
                        &tile.rgba[(size_t(r) * size_t(width) + size_t(c)) * 4], 4);
        }
    }
    if (services.endSuperSize != nullptr)
        services.endSuperSize();
    if (loop.setSRGBWrite != nullptr)
        loop.setSRGBWrite(sRGB);
    return complete;
}
} // namespace

const ScreenshotServices& GetScreenshotServices()
{
    return s_ScreenshotServices;
}

void SetScreenshotServices(const ScreenshotServices& services)
{
    s_ScreenshotServices = services;
}

void SetScreenshotFolder(const std::string& folder)
{
    s_ScreenshotFolder = folder;
}

void QueueScreenshot(const char* fileName, int superSize)
{
    const std::string folder = s_ScreenshotFolder.empty() ? GetDocumentsPath() : s_ScreenshotFolder;
    s_PendingPath = folder + "/" + (fileName != nullptr ? fileName : "");
    s_PendingSuperSize = std::clamp(superSize, 0, kMaxSuperSize);
}

bool IsScreenshotRequested()
{
    return s_PendingPath.has_value();
}

std::string GetPendingScreenshotPath()
{
    return s_PendingPath.value_or(std::string());
}

int GetPendingScreenshotSuperSize()
{
    return s_PendingSuperSize;
}

void CaptureScreenshotIfRequested()
{
    if (!s_PendingPath.has_value())
        return;
    const PlayerLoopServices& loop = GetPlayerLoopServices();
    const float screenWidth = loop.screenWidth != nullptr ? loop.screenWidth() : 0.0f;
    const float screenHeight = loop.screenHeight != nullptr ? loop.screenHeight() : 0.0f;
    const int width = int(std::lround(screenWidth));
    const int height = int(std::lround(screenHeight));
    const int n = s_PendingSuperSize;

    ScreenshotWriter& writer = TakeScreenshotWriter();
    ScreenshotRecord& record = *writer.record;
    const bool captured = n < 2 ? ReadRectangle(0, 0, width, height, record.pixels)
                                : RenderTiles(0, 0, width, height, n, record.pixels);
    if (captured)
    {
        record.path = *s_PendingPath;
        record.write = s_ScreenshotServices.writeRGBA32AsPNG;
        if (!writer.thread->Run(&WriteScreenshot, &record))
            RADIR_LOG_ERROR("Failed to store screen shot");
    }
    else
        RADIR_LOG_ERROR("Failed to capture screen shot");
    s_PendingPath.reset();
}

void WaitForScreenshotWriter()
{
    for (ScreenshotWriter& writer : s_ScreenshotWriters)
    {
        if (writer.thread != nullptr)
            writer.thread->WaitForExit(true);
        writer.record.reset();
    }
}

void SetScreenshotWriterCount(int count)
{
    WaitForScreenshotWriter();
    s_ScreenshotWriterCount = std::clamp(count, 0, kMaxScreenshotWriters);
    s_NextScreenshotWriter = 0;
}

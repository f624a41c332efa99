#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/AsyncUploadManager.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Platform/System/MonotonicClock.h"

#include <benchmark/benchmark.h>
#include <filesystem>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kStreamSide = 512;
constexpr int kStreamBytes = kStreamSide * kStreamSide * 4;
constexpr int kStreamTextures = 64;
constexpr int kTimeSliceMs = 2;

// A device whose 2D upload costs what copying the level does, like a driver's staging copy.
class CopyingUploadDevice : public RecordingGfxDevice
{
public:
    CopyingUploadDevice()
        : RecordingGfxDevice(kGfxRendererOpenGLES3x)
        , m_Staging(kStreamBytes)
    {
    }
    void UploadTexture2D(int32_t, int, const uint8_t* data, size_t size, int, int, int, int, uint32_t, int) override
    {
        std::memcpy(m_Staging.data(), data, std::min(size, m_Staging.size()));
        benchmark::ClobberMemory();
    }
    void SetTextureParams(int32_t, int, const GfxSamplerSettings&) override { }

private:
    std::vector<uint8_t> m_Staging;
};

// Streams 64 textures of 512x512 RGBA32 (1 MiB each) from a file, one frame per iteration of the
// inner loop, and reports the longest main-thread frame beside the slice plus one upload.
void BM_AsyncUploadFrameTime(benchmark::State& state)
{
    RunStartupCallbacks();
    CreateFileSystem();
    CreateAsyncReadManager();
    const std::string path
        = (std::filesystem::temp_directory_path() / "radir-upload-bench-").string() + std::to_string(getpid()) + ".bin";
    {
        std::vector<char> bytes(size_t(kStreamBytes) * kStreamTextures, 7);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    CopyingUploadDevice device;
    // One upload alone, the unit the slice may overrun by.
    std::vector<uint8_t> level(kStreamBytes, 3);
    double uploadSeconds = 1e9;
    for (int i = 0; i < 8; ++i)
    {
        const double start = GetMonotonicSeconds();
        device.UploadTexture2D(1, 2, level.data(), level.size(), kStreamSide, kStreamSide, kTexFormatRGBA32, 1, 0, 0);
        uploadSeconds = std::min(uploadSeconds, GetMonotonicSeconds() - start);
    }

    double longestFrame = 0;
    double totalFrames = 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        std::vector<std::pair<AsyncUploadRequest*, uint32_t>> requests;
        for (int i = 0; i < kStreamTextures; ++i)
        {
            AsyncUploadRequest* request = AcquireAsyncUploadRequest();
            request->textureID = 100 + i;
            request->format = kTexFormatRGBA32;
            request->width = request->height = kStreamSide;
            request->imageSize = kStreamBytes;
            request->flags = 1 | (2u << kAsyncUploadDimensionShift);
            request->fileOffset = i * kStreamBytes;
            request->filePath = path.c_str();
            requests.emplace_back(request, SubmitAsyncUploadRequest(request));
        }
        while (!IsAsyncUploadDone(requests.back().first, requests.back().second))
        {
            const double start = GetMonotonicSeconds();
            device.ProcessAsyncUploads(kTimeSliceMs, 16);
            const double frame = GetMonotonicSeconds() - start;
            longestFrame = std::max(longestFrame, frame);
            totalFrames += frame;
            ++frames;
        }
    }
    device.ProcessAsyncUploads(kTimeSliceMs, 16);
    state.counters["frame_ms_max"] = longestFrame * 1000.0;
    state.counters["frame_ms_mean"] = frames > 0 ? totalFrames * 1000.0 / double(frames) : 0.0;
    state.counters["slice_plus_upload_ms"] = kTimeSliceMs + uploadSeconds * 1000.0;
    std::remove(path.c_str());
    ReleaseAsyncReadManager();
    DestroyFileSystem();
    RunShutdownCallbacks();
}
BENCHMARK(BM_AsyncUploadFrameTime)->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace

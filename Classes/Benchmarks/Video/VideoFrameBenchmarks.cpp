#include "Classes/DisplayConnection.h"
#include "Classes/DisplayManager.h"
#include "Classes/Video/VideoPlayer.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/GLContext/GLContext.h"
#include "Platform/Media/FrameFile.h"
#include "Platform/Media/PixelBuffer.h"
#include "Platform/Media/Player.h"
#include "Platform/Media/SampleBuffer.h"
#include "Runtime/Platform/iOS/HostCallbacks.h"
#include "Runtime/Platform/iOS/RenderingApi.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A 1280 x 720 movie played to a texture: a texture request at an unchanged player time, and
// one per new frame (the frame read from its file and made a texture through the cache),
// against a bare glTexImage2D of the same frame on the same context, and against that upload
// after reading the frame from the file by hand (the stand-in's share of the cost).
namespace
{
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 8;
constexpr int kFrameStep = 20; // 1/30 s at timescale 600

struct MovieFile
{
    std::filesystem::path path;
    MovieFile()
    {
        path = std::filesystem::temp_directory_path() / ("radir-video-bench-" + std::to_string(::getpid()) + ".rvf");
        std::vector<int64_t> times;
        std::vector<std::vector<uint8_t>> pixels;
        for (int i = 0; i < kFrames; ++i)
        {
            times.push_back(int64_t(kFrameStep) * i);
            pixels.emplace_back(size_t(kWidth) * kHeight * 4, uint8_t(40 * i));
        }
        FrameFile::Write(path.string(),
            FrameFileHeader {kWidth, kHeight, kFrames, 600, 0, int64_t(kFrameStep) * kFrames}, times, pixels);
    }
    ~MovieFile() { std::filesystem::remove(path); }
};

bool SetUpContext()
{
    static const bool s_Ready = []
    {
        if (!CreateMasterGraphicsContext(3))
            return false;
        HostCallbacks callbacks;
        callbacks.selectedRenderingApi = [] { return int(apiOpenGLES3); };
        SetHostCallbacks(callbacks);
        DisplayManager::Instance().MainDisplay()->InitRendering();
        return GetMainDisplayContextGLES() != nullptr;
    }();
    return s_Ready;
}

// A player made ready and playing to a texture from the start of the movie.
bool StartPlayer(VideoPlayer& player, const MovieFile& movie)
{
    if (!player.ReadyToPlay())
    {
        player.LoadVideo("file://" + movie.path.string());
        for (int i = 0; i < 3; ++i)
        {
            WaitForBackgroundQueue();
            RunMainQueue();
        }
    }
    if (!player.PlayToTexture())
        return false;
    player.GetPlayer()->SeekToTime(MediaTimeZero());
    player.GetPlayer()->Advance(0.01);
    return player.CurFrameTexture() != 0;
}

void BM_CurFrameTextureTimeUnchanged(benchmark::State& state)
{
    MovieFile movie;
    VideoPlayer player;
    if (!SetUpContext() || !StartPlayer(player, movie))
    {
        state.SkipWithError("no GL ES context or no playable movie");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(player.CurFrameTexture());
}
BENCHMARK(BM_CurFrameTextureTimeUnchanged);

void BM_CurFrameTextureNewFrame(benchmark::State& state)
{
    MovieFile movie;
    VideoPlayer player;
    if (!SetUpContext() || !StartPlayer(player, movie))
    {
        state.SkipWithError("no GL ES context or no playable movie");
        return;
    }
    int shown = 1;
    for (auto _ : state)
    {
        if (shown == kFrames - 1)
        {
            state.PauseTiming();
            StartPlayer(player, movie);
            shown = 1;
            state.ResumeTiming();
        }
        player.GetPlayer()->Advance(1.0 / 30.0);
        benchmark::DoNotOptimize(player.CurFrameTexture());
        ++shown;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_CurFrameTextureNewFrame);

void BM_PeerTexImage2DOfTheFrame(benchmark::State& state)
{
    if (!SetUpContext())
    {
        state.SkipWithError("no GL ES context");
        return;
    }
    const auto genTextures = reinterpret_cast<PFNGLGENTEXTURESPROC>(GetGLLibraryProcAddress("glGenTextures"));
    const auto bindTexture = reinterpret_cast<PFNGLBINDTEXTUREPROC>(GetGLLibraryProcAddress("glBindTexture"));
    const auto texImage2D = reinterpret_cast<PFNGLTEXIMAGE2DPROC>(GetGLLibraryProcAddress("glTexImage2D"));
    const auto deleteTextures = reinterpret_cast<PFNGLDELETETEXTURESPROC>(GetGLLibraryProcAddress("glDeleteTextures"));
    const std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4, 80);
    GLuint texture = 0;
    genTextures(1, &texture);
    bindTexture(GL_TEXTURE_2D, texture);
    for (auto _ : state)
        texImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, kWidth, kHeight, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, frame.data());
    bindTexture(GL_TEXTURE_2D, 0);
    deleteTextures(1, &texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_PeerTexImage2DOfTheFrame);

void BM_PeerReadFrameAndTexImage2D(benchmark::State& state)
{
    MovieFile movie;
    std::unique_ptr<FrameFile> file = FrameFile::Open(movie.path.string());
    if (!SetUpContext() || file == nullptr)
    {
        state.SkipWithError("no GL ES context or no frame file");
        return;
    }
    const auto genTextures = reinterpret_cast<PFNGLGENTEXTURESPROC>(GetGLLibraryProcAddress("glGenTextures"));
    const auto bindTexture = reinterpret_cast<PFNGLBINDTEXTUREPROC>(GetGLLibraryProcAddress("glBindTexture"));
    const auto texImage2D = reinterpret_cast<PFNGLTEXIMAGE2DPROC>(GetGLLibraryProcAddress("glTexImage2D"));
    const auto deleteTextures = reinterpret_cast<PFNGLDELETETEXTURESPROC>(GetGLLibraryProcAddress("glDeleteTextures"));
    GLuint texture = 0;
    genTextures(1, &texture);
    bindTexture(GL_TEXTURE_2D, texture);
    uint32_t index = 0;
    for (auto _ : state)
    {
        SampleBuffer* frame = file->ReadFrame(index);
        index = (index + 1) % kFrames;
        texImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, kWidth, kHeight, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
            frame->ImageBuffer()->Data());
        frame->Release();
    }
    bindTexture(GL_TEXTURE_2D, 0);
    deleteTextures(1, &texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_PeerReadFrameAndTexImage2D);
} // namespace

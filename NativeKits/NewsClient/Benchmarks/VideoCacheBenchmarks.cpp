// The largest video the cache takes, from a server on 127.0.0.1 into the video cache (streamed
// to its file), beside a bare libcurl download of the same address streamed to a file.
#include "NativeKits/NewsClient/Benchmarks/TemporaryPlayerFolder.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/Http/Tests/LocalHttpServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// The bound is read from the class under test, so a change there changes the load of both
// benchmarks alike.
constexpr size_t kVideoBytes = FNVideoCreative::kMaxVideoBytes;

// The server holding the video, and the caches in a folder of the run's own.
class VideoBenchSetting
{
public:
    VideoBenchSetting()
    {
        // m_Folder is already built when this body runs, so the cache starts over with the run's
        // own folder in place.
        FNVideoCreative::ResetVideoCacheDirectoryForTesting();
        std::string video(kVideoBytes, '\0');
        // Multiplication binds tighter than the shift, and the cast keeps the low byte: i = 2
        // gives 262 >> 7 = 2, i = 100 gives 13100 >> 7 = 102.
        for (size_t i = 0; i < video.size(); ++i)
            video[i] = char(i * 131u >> 7);
        const LocalHttpReply reply = LocalHttpReply::Make(200, "OK", video, "Content-Type: video/mp4\r\n");
        // The handler holds its own copy of the reply, because the local one ends with this
        // constructor; every request gets the same answer, whatever its path.
        m_Server = std::make_unique<LocalHttpServer>([reply](const LocalHttpRequest&) { return reply; });
    }
    ~VideoBenchSetting()
    {
        // The server goes first, while the folder still exists; m_Folder removes the files after
        // this body.
        m_Server.reset();
        FNVideoCreative::ResetVideoCacheDirectoryForTesting();
    }

    std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_Server->Port()) + "/v/clip.mp4"; }
    const std::string& Root() const { return m_Folder.Root(); }

private:
    // Declared before the server, so it is built first and destroyed last.
    TemporaryPlayerFolder m_Folder;
    std::unique_ptr<LocalHttpServer> m_Server;
};

void BM_VideoIntoTheCache(benchmark::State& state)
{
    const VideoBenchSetting setting;
    for (auto _ : state)
    {
        // Emptied on each pass, so that a clip kept by the pass before cannot stand in for a
        // download. The timer is not paused, so this removal counts in the result.
        std::filesystem::remove_all(FNVideoCreative::videoCacheDirectory());
        FNVideoCreative::ResetVideoCacheDirectoryForTesting();
        const auto creative = FNVideoCreative::creativeWithDictionary(
            {{"id", 1}, {"type", "video_creative"}, {"video_url", setting.Address()}});
        // The queue has to finish its work before isReady() can tell whether the video arrived.
        WaitForBackgroundQueue();
        if (!creative->isReady())
            state.SkipWithError("the video was not cached");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kVideoBytes));
    state.counters["held_MB"] = double(kVideoBytes) / (1024.0 * 1024.0);
}
// Real time is reported because much of the work happens off the benchmark's thread, where its CPU
// time would not show it.
BENCHMARK(BM_VideoIntoTheCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// libcurl expects the number of bytes taken, while fwrite returns whole items, hence the
// multiplication. A short write returns less than was offered, which makes libcurl end the
// transfer with an error.
size_t WriteToFile(char* data, size_t size, size_t count, void* file)
{
    return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

void BM_BareLibcurlToFile(benchmark::State& state)
{
    const VideoBenchSetting setting;
    const std::string path = setting.Root() + "/clip.mp4";
    for (auto _ : state)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        CURL* curl = curl_easy_init();
        // libcurl copies string options, so the temporary address may end with this statement.
        curl_easy_setopt(curl, CURLOPT_URL, setting.Address().c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
        const CURLcode result = curl_easy_perform(curl);
        // The handle still refers to the file, so it is released before the file is closed.
        curl_easy_cleanup(curl);
        std::fclose(file);
        if (result != CURLE_OK)
            state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kVideoBytes));
    state.counters["held_MB"] = 0.0;
}
BENCHMARK(BM_BareLibcurlToFile)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

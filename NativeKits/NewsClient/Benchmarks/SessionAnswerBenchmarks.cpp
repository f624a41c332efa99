// A session answer of 500 campaigns with 4 creatives each (text, image, video, native): read by
// the client, counted and selected from, beside nlohmann-json parsing the same text alone. Every
// address in the answer is on a server of the benchmark's own on 127.0.0.1: the video creatives
// fetch their videos as they are read.
#include "NativeKits/NewsClient/Benchmarks/TemporaryPlayerFolder.h"
#include "NativeKits/NewsClient/FNCreative.h"
#include "NativeKits/NewsClient/FNVideoCreative.h"
#include "NativeKits/NewsClient/FernNewsClient.h"
#include "Platform/AppKit/BackgroundQueue.h"
#include "Platform/AppKit/ImageDownloader.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/UI/StoreProductSheet.h"
#include "Platform/Http/Tests/LocalHttpServer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// With four creatives each, this makes 2,000 creatives per answer; it is also the least number of
// requests the server must have seen at the end.
constexpr int kCampaigns = 500;

// Answers every address with a few bytes of video.
std::unique_ptr<LocalHttpServer> StartMediaServer()
{
    const LocalHttpReply reply = LocalHttpReply::Make(200, "OK", std::string(256, 'v'), "Content-Type: video/mp4\r\n");
    // The handler holds its own copy of the reply, since the local one is gone once this function
    // returns.
    return std::make_unique<LocalHttpServer>([reply](const LocalHttpRequest&) { return reply; });
}

// Builds the same structure for any origin, so both benchmarks parse equivalent text and only the
// addresses differ.
std::string SessionAnswerText(const std::string& origin)
{
    nlohmann::json campaigns = nlohmann::json::array();
    for (int c = 0; c < kCampaigns; ++c)
    {
        // Keeps creative ids unique across campaigns: for c = 2 the base is 8, giving creatives 9
        // to 12 in campaign 3.
        const int base = c * 4;
        // Every third campaign has no wait between views (167 of the 500) and every fifth has a
        // persistent text alert (100 of them), so selection meets a mixture.
        campaigns.push_back({{"id", c + 1}, {"seconds_between_views", c % 3 == 0 ? 0 : 3600},
            {"creatives",
                {{{"id", base + 1}, {"type", "textalert_creative"}, {"persistent", c % 5 == 0},
                     {"title", "A new world"}, {"body", "Run through the forest and find the lost lanterns."},
                     {"positive_text", "Play"}, {"negative_text", "Later"},
                     {"positive_action", origin + "/games/" + std::to_string(c)}},
                    {{"id", base + 2}, {"type", "image_creative"}, {"branded", true},
                        {"image_url", origin + "/images/" + std::to_string(c) + ".png"},
                        {"positive_action", origin + "/games/" + std::to_string(c)}},
                    {{"id", base + 3}, {"type", "video_creative"},
                        {"video_url", origin + "/videos/" + std::to_string(c) + ".mp4"}},
                    {{"id", base + 4}, {"type", "native_creative"},
                        {"data",
                            {{"title", "Lanterns"}, {"icon", origin + "/icons/1.png"},
                                {"rating", 4.5}}}}}}});
    }
    // Nested lists of name and value pairs become JSON objects here; the empty response list is
    // built with array() so that it is written as [].
    return nlohmann::json({{"campaigns", campaigns}, {"id", "user-1"}, {"support_id", nullptr},
                              {"support_responses", nlohmann::json::array()}})
        .dump();
}

void BM_SessionAnswerReadCountedAndSelected(benchmark::State& state)
{
    // The folder and server are declared first and so destroyed last, after the resets at the end
    // of the function.
    const TemporaryPlayerFolder folder;
    const std::unique_ptr<LocalHttpServer> server = StartMediaServer();
    // The port is known only once the server is up, so the text is built after it and outside the
    // timed loop.
    const std::string text = SessionAnswerText("http://127.0.0.1:" + std::to_string(server->Port()));
    // Client and video cache directory are reset before the instance is taken, so state from an
    // earlier run does not enter the measurement.
    FernNewsClient::ResetSharedInstanceForTesting();
    FNVideoCreative::ResetVideoCacheDirectoryForTesting();
    FernNewsClient& client = FernNewsClient::instance();
    for (auto _ : state)
    {
        // Parsing is part of the timed work, so the difference from BM_NlohmannParseOnly is what
        // the client adds.
        const nlohmann::json answer = nlohmann::json::parse(text);
        client.parseCampaigns(answer);
        // The results are otherwise unused; DoNotOptimize keeps the compiler from discarding them.
        benchmark::DoNotOptimize(client.availableCampaignCount());
        benchmark::DoNotOptimize(client.getCreative(kFNUnknownCreative, false));
        benchmark::DoNotOptimize(client.getNativeCreative());
        // The image downloads complete and the recorders forget them, as a device would.
        RunMainQueue();
        ImageDownloader::Shared().ResetForTesting();
        StoreProductSheet::ResetForTesting();
        // The videos' fetches are the background queue's work, not the reading's.
        state.PauseTiming();
        // Waiting here also keeps this iteration's fetches from running on into the timed part of
        // the next.
        WaitForBackgroundQueue();
        state.ResumeTiming();
    }
    FernNewsClient::ResetSharedInstanceForTesting();
    FNVideoCreative::ResetVideoCacheDirectoryForTesting();
    // Each campaign has one video address, so at least 500 requests are expected over the whole
    // run. The check catches a run in which the creatives were read without fetching.
    if (server->Requests().size() < size_t(kCampaigns))
        state.SkipWithError("the videos were not fetched from the benchmark's server");
    // Reported as bytes per second, the result can be set beside the parse-only figure.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SessionAnswerReadCountedAndSelected)->Unit(benchmark::kMillisecond);

void BM_NlohmannParseOnly(benchmark::State& state)
{
    // This text is only parsed, so nothing connects to the address. A one-digit port can make it
    // slightly shorter than the other benchmark's text, which the byte rate allows for.
    const std::string text = SessionAnswerText("http://127.0.0.1:1");
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NlohmannParseOnly)->Unit(benchmark::kMillisecond);
} // namespace

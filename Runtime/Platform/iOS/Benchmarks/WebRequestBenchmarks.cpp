// Web requests against a server on 127.0.0.1: a 64 MB download through the engine's request
// (transport, hooks, download buffer) beside a bare libcurl transfer of the same URL into memory,
// and batches of 1,000 small requests, reported per request.
#include "Platform/Http/Tests/LocalHttpServer.h"
#include "Runtime/Platform/iOS/WebRequest/WWWBindings.h"
#include "Runtime/Serialization/WWW/WWW.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>

namespace
{
// Both download benchmarks check the received size against this value, 67,108,864 bytes, and
// multiply it by the iteration count for throughput.
constexpr size_t kLargeDownloadBytes = 64u * 1024u * 1024u;
constexpr int kSmallRequestBatch = 1000;

// Built on the first call and shared by the benchmarks in this file. The body string is declared
// before the server, so it is constructed first and destroyed last, and the handler can refer to
// it for the server's whole life.
LocalHttpServer& BenchmarkServer()
{
    static const std::string large(kLargeDownloadBytes, 'd');
    static LocalHttpServer server([](const LocalHttpRequest& request) {
        if (request.target == "/large")
            return LocalHttpReply::Make(200, "OK", large);
        // Every target other than "/large" gets this reply, "/small" included.
        return LocalHttpReply::Make(200, "OK", "small reply");
    });
    return server;
}

size_t AppendToString(char* data, size_t size, size_t count, void* target)
{
    // libcurl takes any return value other than the number of bytes it passed as a write error and
    // aborts the transfer, so the full product is returned.
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void BM_WWWDownload64MB(benchmark::State& state)
{
    InstallPlatformWWW();
    const std::string url = BenchmarkServer().Url("/large");
    for (auto _ : state)
    {
        WWW* request = WWW::Create(url.c_str(), nullptr, -1, WWWHeaders());
        request->BlockUntilDone();
        // A failed or truncated transfer would otherwise be reported as a fast one.
        if (request->GetSize() != kLargeDownloadBytes)
            state.SkipWithError("short download");
        request->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLargeDownloadBytes));
}
// Wall-clock time is what counts here, because waiting on the socket uses almost no CPU time.
BENCHMARK(BM_WWWDownload64MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareCurlDownload64MB(benchmark::State& state)
{
    const std::string url = BenchmarkServer().Url("/large");
    for (auto _ : state)
    {
        // String and curl handle are new in each iteration, so string growth and connection set-up
        // are part of the measured time and no connection is carried over.
        std::string body;
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToString);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        if (body.size() != kLargeDownloadBytes)
            state.SkipWithError("short download");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLargeDownloadBytes));
}
BENCHMARK(BM_BareCurlDownload64MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WWWSmallRequests(benchmark::State& state)
{
    InstallPlatformWWW();
    const std::string url = BenchmarkServer().Url("/small");
    for (auto _ : state)
    {
        for (int i = 0; i < kSmallRequestBatch; ++i)
        {
            WWW* request = WWW::Create(url.c_str(), nullptr, -1, WWWHeaders());
            request->BlockUntilDone();
            request->Release();
        }
    }
    // The rate is requests per second, and inverting it gives seconds per request: 10 iterations
    // make 10,000 requests, which in 2 seconds is 5,000 per second, shown as 0.0002.
    state.counters["per_request"] = benchmark::Counter(double(state.iterations()) * kSmallRequestBatch,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WWWSmallRequests)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

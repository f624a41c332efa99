// One megabyte of leaderboard-like answers parsed into the game's JSON nodes beside the same text
// parsed by nlohmann-json (a validating parser into its own value tree), printed beside its dump(),
// and the nodes' binary form written and read back.
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Game/Services/Json/JsonBinaryReader.h"
#include "Game/Services/Json/JsonBinaryWriter.h"
#include "Game/Services/Json/JsonNode.h"
#include "Game/Tests/LevelBuilder.h"
#include "Platform/ScriptingRuntime/GCHandle.h"
#include "Runtime/CoreServices/Benchmarks/BenchmarkClocks.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace
{
// Builds one leaderboard-like JSON text of just over 1,000,000 bytes and times the game's nodes
// and nlohmann-json on it. TheInput makes the UTF-8 text, the managed string, the node tree and
// the binary bytes once, on first use, after starting the engine that the managed objects need.
// The benchmarks read that shared input without changing it, so its setup stays outside their
// timed loops.
std::string MakeText()
{
    std::string text = "[";
    // The size is tested before an object is added, so the text passes the limit by at most one
    // object and the closing bracket.
    for (int i = 0; text.size() < 1000000; ++i)
    {
        if (i > 0)
            text += ", ";
        // The escaped quotes in each name make the parsers undo escapes as well as copy text. For
        // i = 61 the object has world_5, score 2257, formattedScore "1.61" and ratio 0.61.
        text += "{\"error\": 0, \"leaderboardID\": \"world_" + std::to_string(i % 7) + "_level_" + std::to_string(i)
            + "\", \"globalScores\": [{\"playerID\": \"G:" + std::to_string(100000 + i)
            + "\", \"playerDisplayName\": \"Player \\\"" + std::to_string(i)
            + "\\\"\", \"score\": " + std::to_string(i * 37) + ", \"formattedScore\": \"" + std::to_string(i % 60) + "."
            + std::to_string(i % 1000) + "\", \"isLocalPlayer\": " + std::to_string(i % 2) + ", \"rank\": "
            + std::to_string(i + 1) + "}], \"friendScores\": [], \"ratio\": 0." + std::to_string(i % 97) + "}";
    }
    return text + "]";
}

// The same document in four forms. Pinned handles made in TheInput hold the objects behind text
// and tree for the rest of the run.
struct Input
{
    std::string utf8;
    managed::String* text;
    Game::JsonNode* tree;
    std::string binary;
};

const Input& TheInput()
{
    // A function-local static is filled once, however often the library calls a benchmark again to
    // settle its iteration count.
    static const Input input = []
    {
        GameTests::LevelBuilder::RegisterLevelModules();
        SetBenchmarkProgramImage(&RegisterGame, kGameImageName, RadirEngine::UI::kWidgetsImageName);
        StartEngineForBenchmarks();
        Input made;
        made.utf8 = MakeText();
        made.text = managed::String::NewFromUTF8(made.utf8);
        // Pinned before Parse starts allocating. The handle is not stored, so it is never released
        // here.
        managed::GCHandle::NewPinned(made.text);
        made.tree = Game::JsonNode::Parse(made.text);
        managed::GCHandle::NewPinned(made.tree);
        Game::JsonBinaryWriter writer;
        made.tree->WriteBinary(writer);
        made.binary = writer.Bytes();
        return made;
    }();
    return input;
}

void BM_JsonNodeParse(benchmark::State& state)
{
    const Input& input = TheInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(Game::JsonNode::Parse(input.text));
    // Counts UTF-8 bytes although the nodes read UTF-16, so that the rate can be set beside
    // BM_NlohmannParse's.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.utf8.size()));
}
BENCHMARK(BM_JsonNodeParse)->Unit(benchmark::kMillisecond);

// Peer: nlohmann-json from the UTF-8 bytes (the nodes read the runtime's UTF-16 text).
void BM_NlohmannParse(benchmark::State& state)
{
    const Input& input = TheInput();
    for (auto _ : state)
    {
        // Destroyed at the end of each iteration, so freeing the tree is part of the measured
        // time.
        nlohmann::json parsed = nlohmann::json::parse(input.utf8);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.utf8.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

// The nodes printed as compact text beside nlohmann-json's dump() of the same document, both
// timed in each iteration; the ratio is the nodes' time over the peer's.
void BM_JsonNodePrintAgainstNlohmannDump(benchmark::State& state)
{
    const Input& input = TheInput();
    const nlohmann::json parsed = nlohmann::json::parse(input.utf8);
    double nodes = 0.0;
    double peer = 0.0;
    size_t printed = 0;
    for (auto _ : state)
    {
        // Three clock readings bound two adjacent spans: readings of 10, 14 and 22 ms give the
        // nodes 4 ms, the peer 8 ms and a ratio of 0.5. The dumped string is freed after the last
        // reading, so that cost falls in neither span.
        const double start = BenchmarkClocks::ThreadCpuSeconds();
        managed::String* text = input.tree->ToString();
        benchmark::DoNotOptimize(text);
        const double middle = BenchmarkClocks::ThreadCpuSeconds();
        const std::string dumped = parsed.dump();
        benchmark::DoNotOptimize(dumped.data());
        const double end = BenchmarkClocks::ThreadCpuSeconds();
        nodes += middle - start;
        peer += end - middle;
        printed = dumped.size();
        // Only the nodes' span becomes the reported time; this works together with UseManualTime
        // at the registration. The peer's time shows up in the counters alone.
        state.SetIterationTime(middle - start);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(printed));
    state.counters["nodes_ms"] = nodes / double(state.iterations()) * 1e3;
    state.counters["nlohmann_ms"] = peer / double(state.iterations()) * 1e3;
    state.counters["ratio"] = peer > 0.0 ? nodes / peer : 0.0;
    state.counters["goal_ratio"] = 1.0;
}
BENCHMARK(BM_JsonNodePrintAgainstNlohmannDump)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_JsonNodeWriteBinary(benchmark::State& state)
{
    const Input& input = TheInput();
    for (auto _ : state)
    {
        Game::JsonBinaryWriter writer;
        input.tree->WriteBinary(writer);
        benchmark::DoNotOptimize(writer.Bytes().data());
    }
    // The rate is over the binary form's own size, so it does not compare directly with the rates
    // over the text.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.binary.size()));
}
BENCHMARK(BM_JsonNodeWriteBinary)->Unit(benchmark::kMillisecond);

void BM_JsonNodeReadBinary(benchmark::State& state)
{
    const Input& input = TheInput();
    for (auto _ : state)
    {
        // A new reader for each iteration starts again at the first byte; it reads from the shared
        // input's buffer, which outlives it.
        Game::JsonBinaryReader reader(reinterpret_cast<const uint8_t*>(input.binary.data()), input.binary.size());
        benchmark::DoNotOptimize(Game::JsonNode::ReadBinary(reader));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.binary.size()));
}
BENCHMARK(BM_JsonNodeReadBinary)->Unit(benchmark::kMillisecond);

// Peer of the binary form: nlohmann-json's own binary encoding (CBOR) of the same tree.
void BM_NlohmannCborRoundTrip(benchmark::State& state)
{
    const Input& input = TheInput();
    const nlohmann::json parsed = nlohmann::json::parse(input.utf8);
    for (auto _ : state)
    {
        // Encoding and decoding are timed together, so this figure belongs beside the sum of the
        // nodes' write and read benchmarks.
        const std::vector<uint8_t> bytes = nlohmann::json::to_cbor(parsed);
        nlohmann::json back = nlohmann::json::from_cbor(bytes);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_NlohmannCborRoundTrip)->Unit(benchmark::kMillisecond);
} // namespace

// The save file: SaveProgress of two worlds of 21 records (encoding, the backup of the last save,
// the durable write with its syncs) beside a plain write, sync and rename of the same bytes; and
// decoding the file beside encoding it.
#include "Game/Flow/Progress/BinarySave.h"
#include "Game/Flow/Progress/ProgressData.h"
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/BinaryFormatter.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
void StartProgressEngine()
{
    SetBenchmarkProgramImage(&RegisterGame, kGameImageName, RadirEngine::UI::kWidgetsImageName);
    StartEngineForBenchmarks();
}

// Two worlds of 21 records, every third completed with goals, the rest part-way.
Game::ProgressData* FullProgress()
{
    auto* data = managed::New<Game::ProgressData>();
    for (int32_t world = 0; world < 2; ++world)
    {
        for (int32_t level = 0; level < 21; ++level)
        {
            const bool done = level % 3 == 0;
            data->CurrentSet()->GetWorld(world)->SetRecord(level,
                Game::LevelRecord::New(done, done, level % 2 == 0, false, done ? 1.0f : 0.05f * float(level),
                    done ? 30.0f + float(level) : 0.0f));
        }
    }
    return data;
}

// A folder of the benchmark's own under the temporary folder, removed when it ends.
struct BenchFolder
{
    BenchFolder()
    {
        path = (std::filesystem::temp_directory_path() / "radir-progress-bench-XXXXXX").string();
        if (mkdtemp(path.data()) == nullptr)
            path.clear();
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

void BM_SaveProgress(benchmark::State& state)
{
    StartProgressEngine();
    BenchFolder folder;
    Game::ProgressData* data = FullProgress();
    managed::String* path = managed::String::NewFromUTF8(folder.path + "/progress.dat");
    for (auto _ : state)
        Game::BinarySave::Save(path, data);
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond);

// The same bytes written to a temporary file, synced, renamed over the file and the folder synced.
void BM_PlainDurableWrite(benchmark::State& state)
{
    StartProgressEngine();
    BenchFolder folder;
    const std::vector<uint8_t> bytes = managed::BinaryFormatter::Serialize(FullProgress());
    const std::string path = folder.path + "/progress.dat";
    const std::string temporary = path + ".tmp";
    for (auto _ : state)
    {
        const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0 || write(file, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || fsync(file) != 0)
            state.SkipWithError("write failed");
        close(file);
        std::rename(temporary.c_str(), path.c_str());
        const int directory = open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fsync(directory);
        close(directory);
    }
}
BENCHMARK(BM_PlainDurableWrite)->Unit(benchmark::kMillisecond);

void BM_EncodeProgress(benchmark::State& state)
{
    StartProgressEngine();
    Game::ProgressData* data = FullProgress();
    for (auto _ : state)
        benchmark::DoNotOptimize(managed::BinaryFormatter::Serialize(data));
}
BENCHMARK(BM_EncodeProgress)->Unit(benchmark::kMicrosecond);

void BM_DecodeProgress(benchmark::State& state)
{
    StartProgressEngine();
    const std::vector<uint8_t> bytes = managed::BinaryFormatter::Serialize(FullProgress());
    for (auto _ : state)
        benchmark::DoNotOptimize(
            managed::BinaryFormatter::Deserialize(bytes.data(), bytes.size(), managed::ClassOf<Game::ProgressData>()));
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_DecodeProgress)->Unit(benchmark::kMicrosecond);
} // namespace

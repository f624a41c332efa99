// The results' two leaderboard texts of 10 + 10 entries (markup stripped, names cut at code
// points, the coloured line patterns) beside plain concatenation of the same strings.
#include "Game/Flow/Results/LeaderboardText.h"
#include "Game/GameNames.h"
#include "Game/GameRegistration.h"
#include "Game/Tests/LevelBuilder.h"
#include "Platform/ScriptingRuntime/GCHandle.h"
#include "ScriptApi/Benchmarks/ScriptApiBenchmarkEngine.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
constexpr int32_t kEntries = 10;

struct Lists
{
    managed::ArrayOf<Game::LeaderboardEntry*>* lists[2];
};

// Names as other players choose them: some with markup, some longer than the cut, one with a
// character outside the basic plane.
Lists MakeLists()
{
    GameTests::LevelBuilder::RegisterLevelModules();
    SetBenchmarkProgramImage(&RegisterGame, kGameImageName, RadirEngine::UI::kWidgetsImageName);
    StartEngineForBenchmarks();
    static const char* const kNames[] = {"Ann", "<b>Bold Bob</b>", "A very long player name indeed here",
        "Cleo \xF0\x9F\x98\x80", "<color=red>Red</color>", "Dee", "Eve", "Fay the Fast", "Gus", "Hal"};
    Lists made {};
    for (int list = 0; list < 2; ++list)
    {
        made.lists[list] = managed::ArrayOf<Game::LeaderboardEntry*>::New(kEntries);
        managed::GCHandle::NewPinned(made.lists[list]);
        for (int32_t i = 0; i < kEntries; ++i)
            made.lists[list]->Data()[i] = Game::LeaderboardEntry::New(i + 1, managed::String::NewFromUTF8(kNames[i]),
                managed::String::NewFromUTF8("1:0" + std::to_string(i) + ".250"), i == 6 - list);
    }
    return made;
}

void BM_LeaderboardTexts(benchmark::State& state)
{
    static const Lists lists = MakeLists();
    std::u16string names;
    std::u16string scores;
    for (auto _ : state)
    {
        for (auto* list : lists.lists)
        {
            Game::LeaderboardText::Build(list, names, scores);
            benchmark::DoNotOptimize(names.data());
            benchmark::DoNotOptimize(scores.data());
        }
    }
}
BENCHMARK(BM_LeaderboardTexts);

// Peer: the same strings joined as they come, with no stripping, cutting or colours.
void BM_PlainConcatenation(benchmark::State& state)
{
    static const Lists lists = MakeLists();
    std::u16string names;
    std::u16string scores;
    for (auto _ : state)
    {
        for (auto* list : lists.lists)
        {
            names.clear();
            scores.clear();
            for (int32_t i = 0; i < kEntries; ++i)
            {
                const Game::LeaderboardEntry* entry = list->Data()[i];
                names += entry->displayName->View();
                names += u'\n';
                scores += entry->formattedScore->View();
                scores += u'\n';
            }
            benchmark::DoNotOptimize(names.data());
            benchmark::DoNotOptimize(scores.data());
        }
    }
}
BENCHMARK(BM_PlainConcatenation);
} // namespace

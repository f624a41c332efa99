// libFuzzer entry over the game's save reader (the progress file, its cloud copy, the
// achievement file and the game-service manager's cache of pending scores and achievements); built by radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/Corpus
// (files the game wrote). Truncated, garbage, deep and huge-count streams must give null or a usable
// graph, never a crash; what decodes must write back into a stream that decodes to the same bytes.
#include "Game/Flow/Progress/AchievementData.h"
#include "Game/Flow/Progress/BinarySave.h"
#include "Game/Flow/Progress/ProgressData.h"
#include "Game/Fuzz/FuzzRuntime.h"
#include "Game/Services/Kit/GameCenterCache.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/BinaryFormatter.h"
#include "Platform/ScriptingRuntime/Registry.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> Encode(managed::Object* value)
{
    return managed::BinaryFormatter::Serialize(value);
}

template<class T> void CheckRoundTrip(const uint8_t* data, size_t size)
{
    managed::Object* decoded = managed::BinaryFormatter::Deserialize(data, size, managed::ClassOf<T>());
    if (decoded == nullptr)
        return;
    const std::vector<uint8_t> written = Encode(decoded);
    managed::Object* again
        = managed::BinaryFormatter::Deserialize(written.data(), written.size(), managed::ClassOf<T>());
    if (again == nullptr || Encode(again) != written)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = GameFuzz::StartRuntime("radir-progress-fuzz-XXXXXX", "Progress Fuzz Domain");
    if (!started)
        std::abort();
    CheckRoundTrip<Game::ProgressData>(data, size);
    CheckRoundTrip<Game::AchievementData>(data, size);
    CheckRoundTrip<Game::Kit::GameCenterCache>(data, size);
    // What the manager does with a cache it loaded: sends its pending scores, lists its achievements.
    if (auto* cache = static_cast<Game::Kit::GameCenterCache*>(
            managed::BinaryFormatter::Deserialize(data, size, managed::ClassOf<Game::Kit::GameCenterCache>())))
    {
        if (cache->pendingScores != nullptr)
            cache->pendingScores->ForEach(
                [](managed::String* id, int32_t)
                {
                    if (id != nullptr)
                        (void)id->ToUTF8();
                });
        for (uint32_t i = 0; cache->achievements != nullptr && i < cache->achievements->GetLength(); ++i)
            if (Game::Kit::AchievementProgress* item = cache->achievements->Data()[i])
                (void)(item->identifier != nullptr ? item->identifier->ToUTF8() : std::string());
    }
    // What the store would take: counts over a usable graph stay within what was decoded.
    auto* progress = static_cast<Game::ProgressData*>(
        managed::BinaryFormatter::Deserialize(data, size, managed::ClassOf<Game::ProgressData>()));
    if (progress != nullptr && progress->IsUsable() && progress->sets != nullptr
        && uint32_t(progress->currentSet) < progress->sets->GetLength())
    {
        Game::ProgressSet* set = progress->sets->Data()[progress->currentSet];
        if (set != nullptr && (set->CompletedCount() < 0 || set->GoalCount() < 0))
            std::abort();
    }
    return 0;
}

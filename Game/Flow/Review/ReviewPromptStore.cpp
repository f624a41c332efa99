/*
 * Keeps two values in the player preferences, a settled flag and the time of the last question,
 * and decides from them whether to ask again. Each access goes through EnsureKeys first, since the
 * key strings are created on first use.
 */
#include "Game/Flow/Review/ReviewPromptStore.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Core/Time.h"

namespace Game
{
void ReviewPromptStore::EnsureKeys()
{
    // Both keys are created together, so checking one covers both.
    if (settledKey != nullptr)
        return;
    settledKey = managed::String::NewFromUTF8("ReviewPromptSettled");
    lastAskedKey = managed::String::NewFromUTF8("ReviewPromptLastAsked");
}

bool ReviewPromptStore::IsSettled()
{
    EnsureKeys();
    return RadirEngine::PlayerPrefs::GetInt(settledKey, 0) == 1;
}

void ReviewPromptStore::SetSettled(int32_t value)
{
    EnsureKeys();
    RadirEngine::PlayerPrefs::SetInt(settledKey, value);
}

float ReviewPromptStore::LastAsked()
{
    EnsureKeys();
    // A missing entry reads as 0, which is 1970, so a player who was never asked is due at once.
    return RadirEngine::PlayerPrefs::GetFloat(lastAskedKey, 0.0f);
}

void ReviewPromptStore::SetLastAsked(float seconds)
{
    EnsureKeys();
    RadirEngine::PlayerPrefs::SetFloat(lastAskedKey, seconds);
}

bool ReviewPromptStore::ShouldAsk()
{
    // Float times of this size are 128 seconds apart, and 86400 is 675 of those steps, so the
    // first difference that passes is 86528. A clock set back gives a negative difference and no
    // question.
    return !IsSettled() && static_cast<float>(NowSeconds()) - LastAsked() > kRepeatSeconds;
}

void ReviewPromptStore::MarkAsked()
{
    SetLastAsked(static_cast<float>(NowSeconds()));
}

double ReviewPromptStore::NowSeconds()
{
    constexpr int64_t kTicksPerSecond = 10000000;
    constexpr int64_t kEpochTicks = 621355968000000000; // 1970-01-01 00:00:00
    // The subtraction stays in integers to be exact; 15000000 ticks past the epoch become 1.5
    // seconds.
    const int64_t ticks = RadirEngine::EngineClock::get_Now().get_Ticks() - kEpochTicks;
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

RADIR_MANAGED_CLASS(ReviewPromptStore, managed::Object, kGameNamespace, "ReviewPromptStore")
{
    RADIR_STATIC_FIELD(settledKey).Private();
    RADIR_STATIC_FIELD(lastAskedKey).Private();
    RADIR_METHOD(IsSettled);
    RADIR_METHOD(SetSettled);
    RADIR_METHOD(LastAsked);
    RADIR_METHOD(SetLastAsked);
    RADIR_METHOD(ShouldAsk);
    RADIR_METHOD(MarkAsked);
    RADIR_METHOD(MarkSettled);
    RADIR_METHOD(NowSeconds);
}
} // namespace Game

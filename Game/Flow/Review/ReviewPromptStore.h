#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>

namespace Game
{
// Whether the store-review question may be asked now: at most once a day, never again once the
// player rated or declined for good. Kept in the player preferences; the time stamp is a float of
// seconds since 1970, so the one-day rule is coarse to about two minutes.
struct ReviewPromptStore : managed::Object
{
    static constexpr float kRepeatSeconds = 86400.0f;

    static inline managed::String* settledKey = nullptr;
    static inline managed::String* lastAskedKey = nullptr;

    static bool IsSettled();
    static void SetSettled(int32_t value);
    static float LastAsked();
    static void SetLastAsked(float seconds);
    static bool ShouldAsk();
    static void MarkAsked();
    static void MarkSettled() { SetSettled(1); }
    // The local date and time less 1970-01-01 00:00:00, in seconds.
    static double NowSeconds();

private:
    static void EnsureKeys();
};
RADIR_MANAGED_TYPE(ReviewPromptStore);
} // namespace Game

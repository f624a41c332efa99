#pragma once

#include "Game/Play/Helpers/TimedResult.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"
#include "Platform/ScriptingRuntime/String.h"

namespace Game::Kit
{
// The answer of the leaderboard result cache: error flag, leaderboard id and the result (global
// rows first, friend rows second), null when there is none.
struct LeaderboardResultCallback : managed::MulticastDelegate
{
    void Invoke(bool error, managed::String* leaderboardId, TimedResult* result)
    {
        managed::InvokeDelegateWith(this, error, leaderboardId, result);
    }
};
RADIR_MANAGED_TYPE(LeaderboardResultCallback);
} // namespace Game::Kit

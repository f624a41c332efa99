#pragma once

#include "Game/Services/Kit/LeaderboardItem.h"
#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Delegate.h"

namespace Game::Kit
{
// The answer of one leaderboard request: error flag, leaderboard id, global and friend rows.
// Scripts only: native code never holds one.
struct LeaderboardScoresCallback : managed::MulticastDelegate
{
    using Items = managed::ArrayOf<LeaderboardItem*>;

    void Invoke(bool error, managed::String* leaderboardId, Items* global, Items* friends)
    {
        managed::InvokeDelegateWith(this, error, leaderboardId, global, friends);
    }
};
RADIR_MANAGED_TYPE(LeaderboardScoresCallback);
} // namespace Game::Kit

/*
 * Ties a cache answer to the load that asked for it. Bind keeps the ticket in a managed object and
 * returns a delegate to OnResult, which hands the ticket, error flag and result to
 * CachedLeaderboardSource.
 */
#include "Game/Services/Kit/LeaderboardSourceAnswer.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Services/Kit/CachedLeaderboardSource.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"

namespace Game::Kit
{
LeaderboardResultCallback* LeaderboardSourceAnswer::Bind(int32_t ticket)
{
    auto* answer = managed::New<LeaderboardSourceAnswer>();
    answer->ticket = ticket;
    return HandlerOf<LeaderboardResultCallback>(answer, "OnResult", 3);
}

void LeaderboardSourceAnswer::OnResult(bool error, managed::String*, TimedResult* result)
{
    // The answered leaderboard id is not used; the ticket alone identifies the load.
    CachedLeaderboardSource::Answer(ticket, error, result);
}

RADIR_MANAGED_CLASS(LeaderboardSourceAnswer, managed::Object, kGameNamespace, "LeaderboardSourceAnswer")
{
    RADIR_FIELD(ticket).Private();
    RADIR_METHOD(OnResult);
}
} // namespace Game::Kit

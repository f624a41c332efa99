/*
 * Registers the delegate for raw leaderboard answers with the script runtime as a sealed class
 * with a virtual Invoke.
 */
#include "Game/Services/Kit/LeaderboardScoresCallback.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game::Kit
{
RADIR_MANAGED_CLASS(LeaderboardScoresCallback, managed::MulticastDelegate, kGameNamespace, "LeaderboardScoresCallback")
{
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}
} // namespace Game::Kit

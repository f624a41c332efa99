/*
 * Registers the leaderboard result delegate with the script runtime as a sealed class with a
 * virtual Invoke.
 */
#include "Game/Services/Kit/LeaderboardResultCallback.h"

#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game::Kit
{
RADIR_MANAGED_CLASS(LeaderboardResultCallback, managed::MulticastDelegate, kGameNamespace, "LeaderboardResultCallback")
{
    builder.Sealed();
    RADIR_METHOD(Invoke).Virtual();
}
} // namespace Game::Kit

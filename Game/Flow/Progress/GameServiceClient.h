#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Events/EventAction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Game
{
// An achievement as the game service last reported it.
struct AchievementProgress
{
    std::string identifier;
    float percent;
};

// What the game asks of the game service: the narrow face of the game-service glue, which fills it
// by installing its own client. Until then the default answers not signed in and drops reports.
class GameServiceClient
{
public:
    virtual ~GameServiceClient() = default;
    virtual bool IsSignedIn() const { return false; }
    // A score of milliseconds for the current player; nobody waits for an answer.
    virtual void ReportScore(const std::string& leaderboardId, int32_t milliseconds)
    {
        (void)leaderboardId;
        (void)milliseconds;
    }
    // The list last loaded from the service; none before the first load.
    virtual std::optional<std::vector<AchievementProgress>> LoadedAchievements() const { return std::nullopt; }
    // Never called for an empty identifier.
    virtual void ReportAchievement(const std::string& identifier, float percent)
    {
        (void)identifier;
        (void)percent;
    }
    virtual void LoadAchievements() { }
    virtual void ResetAchievements() { }
};

// The client the game uses: the installed one, else the default. Main thread only.
GameServiceClient& GetGameServiceClient();
// Installs a client (null puts the default back); the caller keeps it alive while installed.
void SetGameServiceClient(GameServiceClient* client);

// The sign-in events of the game service, raised by its glue after the signed-in flag changed.
struct GameServiceEvents : managed::Object
{
    using Handler = RadirEngine::Events::EventAction<>;
    static inline Handler* SignedIn = nullptr;
    static inline Handler* SignedOut = nullptr;

    static bool IsSignedIn() { return GetGameServiceClient().IsSignedIn(); }
    static void add_SignedIn(Handler* handler);
    static void remove_SignedIn(Handler* handler);
    static void add_SignedOut(Handler* handler);
    static void remove_SignedOut(Handler* handler);
    static void RaiseSignedIn();
    static void RaiseSignedOut();
};
RADIR_MANAGED_TYPE(GameServiceEvents);
} // namespace Game

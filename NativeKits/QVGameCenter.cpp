#include "NativeKits/QVGameCenter.h"

#include "NativeKits/NativeKitHost.h"
#include "Platform/AppKit/MainQueue.h"
#include "Platform/GameService/GameService.h"

#include <atomic>
#include <memory>

namespace
{
// Any value below 2^20 does; it is a setting only so that no build hides a key in its code.
constexpr uint32_t kDefaultScoreContextMask = 0x5A3C9;
// Relaxed access is enough for this value because no other data is published through it.
std::atomic<uint32_t> s_ScoreContextMask {kDefaultScoreContextMask};

// Service views: the platform's default page and the leaderboards page.
constexpr int kServiceViewDefault = -1;
constexpr int kServiceViewLeaderboards = 0;

// The range's 1-based location is passed on unchanged as the query's first rank, so {1, 3} asks
// for ranks 1, 2 and 3.
GameLeaderboardQuery AllTimeQuery(const std::string& leaderboardID, int32_t playerScope, KitRankRange range)
{
    GameLeaderboardQuery query;
    query.leaderboardID = leaderboardID;
    query.playerScope = playerScope;
    query.timeScope = kKitTimeScopeAllTime;
    query.from = range.location;
    query.count = range.length;
    return query;
}

// Absent scores and an empty list both become an empty array, so the scripts have to tell a
// failure from an empty table by the message's "error" key.
PlatformValue::Ref ScoreList(const std::optional<std::vector<GameScore>>& scores, const std::string& localPlayerID)
{
    std::vector<PlatformValue::Ref> records;
    if (scores)
        for (const GameScore& score : *scores)
            records.push_back(dictionaryRepresentation(score, localPlayerID));
    return PlatformValue::Array(std::move(records));
}
} // namespace

PlatformValue::Ref dictionaryRepresentation(const GameScore& score, const std::string& localPlayerID)
{
    // Without the check for an empty ID, an entry that has no player ID would count as the local
    // player's whenever nobody is known to be signed in.
    const bool isLocalPlayer = !localPlayerID.empty() && score.playerID == localPlayerID;
    return PlatformValue::Dictionary({
        {PlatformValue::String("playerDisplayName"), PlatformValue::String(score.playerAlias)},
        {PlatformValue::String("playerID"), PlatformValue::String(score.playerID)},
        {PlatformValue::String("formattedScore"), PlatformValue::String(score.formattedValue)},
        {PlatformValue::String("score"), PlatformValue::Int64(score.value)},
        {PlatformValue::String("isLocalPlayer"), PlatformValue::Int(isLocalPlayer ? 1 : 0)},
        {PlatformValue::String("rank"), PlatformValue::Int(score.rank)},
    });
}

QVGameCenter& QVGameCenter::sharedInstance()
{
    static QVGameCenter* instance = new QVGameCenter(); // never destroyed: answers may still come
    return *instance;
}

QVGameCenter::QVGameCenter()
{
    authenticateLocalPlayer();
}

std::optional<GamePlayer> QVGameCenter::authenticatedPlayer() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_AuthenticatedPlayer;
}

void QVGameCenter::SetScoreContextMask(uint32_t mask)
{
    s_ScoreContextMask.store(mask, std::memory_order_relaxed);
}

uint32_t QVGameCenter::GetScoreContextMask()
{
    return s_ScoreContextMask.load(std::memory_order_relaxed);
}

// The service's answer may come on its worker, so it is handed to the main queue before any state
// changes. The same callback can run more than once for one request: first to offer the sign-in
// view, then with the outcome.
void QVGameCenter::authenticateLocalPlayer()
{
    GameService* service = KitGameService();
    if (service == nullptr)
    {
        QViOSRadirKit::sendMessage(nullptr, kKitGameCenterManager, "LocalPlayerNotAuthenticatedHandler");
        return;
    }
    service->Authenticate([this](bool viewOffered, GameServiceError error)
        { DispatchToMainQueue([this, viewOffered, error] { HandleSignIn(viewOffered, error); }); });
}

void QVGameCenter::HandleSignIn(bool viewOffered, const GameServiceError& error)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The old player is dropped before the answer is looked at, so a failed or still open
        // sign-in leaves nobody signed in. The lock covers just this change and is not held while
        // messages go out.
        m_AuthenticatedPlayer.reset();
    }
    if (error)
    {
        // The sign-in view may be up from an earlier answer. Dismissing does nothing when it is
        // not, so this path serves both cases.
        DismissServiceScreen();
        KitSetPaused(false);
        QViOSRadirKit::sendMessage(nullptr, kKitGameCenterManager, "LocalPlayerNotAuthenticatedHandler");
        return;
    }
    if (viewOffered)
    {
        // The service shows its sign-in view and answers again once it is closed.
        KitSetPaused(true);
        // No message goes out at this point and the player stays paused. The later answer takes
        // one of the other paths, which resumes the player and tells the scripts the outcome.
        PresentServiceScreen();
        return;
    }
    DismissServiceScreen();
    KitSetPaused(false);
    GameService* service = KitGameService();
    // An answer without an error is not taken as proof of a sign-in; the service is asked before
    // its player is stored.
    if (service != nullptr && service->IsAuthenticated())
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_AuthenticatedPlayer = service->GetLocalPlayer();
        }
        // The player is stored before this message, so a script that reacts to it can already find
        // the player through authenticatedPlayer.
        QViOSRadirKit::sendMessage(nullptr, kKitGameCenterManager, "LocalPlayerAuthenticatedHandler");
    }
    else
    {
        QViOSRadirKit::sendMessage(nullptr, kKitGameCenterManager, "LocalPlayerNotAuthenticatedHandler");
    }
}

void QVGameCenter::reportScore(int32_t score, const std::string& leaderboardID)
{
    // Both the missing service and the service's own answer go through this one lambda, so the
    // scripts get the same three keys either way. It holds copies because the caller's strings may
    // be gone by the time the service answers.
    auto answer = [leaderboardID, score](bool failed)
    {
        const PlatformValue::Ref object = PlatformValue::Dictionary({
            {PlatformValue::String("leaderboardID"), PlatformValue::String(leaderboardID)},
            {PlatformValue::String("score"), PlatformValue::Int(score)},
            {PlatformValue::String("error"), PlatformValue::Int(failed ? 1 : 0)},
        });
        const std::optional<std::string> text = QViOSRadirKit::JSONStringFromJSONObject(*object);
        QViOSRadirKit::sendMessage(text ? text->c_str() : nullptr, kKitGameCenterManager, "ReportScoreHandler");
    };
    GameService* service = KitGameService();
    if (service == nullptr)
    {
        answer(true);
        return;
    }
    GameScore record;
    record.leaderboardID = leaderboardID;
    record.value = score;
    // The score is sign-extended to 64 bits before the exclusive or. With the default mask, 100
    // (0x64) gives 0x5A3AD; a negative score keeps its upper 32 bits set, since the mask reaches
    // only the lower 32. Applying the same mask again gives back the score, so whoever reads the
    // context needs the mask that was set when the score was reported.
    record.context = uint64_t(int64_t(score)) ^ GetScoreContextMask();
    service->ReportScore(record, [answer](GameServiceError error) { answer(error.has_value()); });
}

void QVGameCenter::reportAchievementIdentifier(const std::string& identifier, float percentComplete)
{
    GameService* service = KitGameService();
    if (service == nullptr)
        return;
    GameAchievement achievement;
    achievement.identifier = identifier;
    achievement.percentComplete = percentComplete;
    achievement.showsCompletionBanner = true;
    // The outcome is dropped: unlike a score report, this one sends the scripts no message.
    service->ReportAchievement(achievement, [](GameServiceError) {});
}

void QVGameCenter::PresentServiceView(int viewState, const std::string& leaderboardID)
{
    GameService* service = KitGameService();
    // Leaving before the pause matters: without a service no view would close, and nothing here
    // would resume the player.
    if (service == nullptr)
        return;
    KitSetPaused(true);
    PresentServiceScreen();
    // The closing callback is moved to the main queue because the screen's host pointer is used
    // only there.
    service->ShowView(viewState, leaderboardID, kKitTimeScopeAllTime,
        [this] { DispatchToMainQueue([this] { gameCenterViewControllerDidFinish(); }); });
}

void QVGameCenter::presentGameCenterViewController()
{
    PresentServiceView(kServiceViewDefault, std::string());
}

void QVGameCenter::presentLeaderboardViewController(const std::string& leaderboardID)
{
    PresentServiceView(kServiceViewLeaderboards, leaderboardID);
}

void QVGameCenter::gameCenterViewControllerDidFinish()
{
    DismissServiceScreen();
    KitSetPaused(false);
}

void QVGameCenter::PresentServiceScreen()
{
    DismissServiceScreen();
    m_ServiceScreenHost = KitRootViewController();
    if (m_ServiceScreenHost != nullptr)
        m_ServiceScreenHost->SetPresentedViewController(&m_ServiceScreen);
}

void QVGameCenter::DismissServiceScreen()
{
    // The host's presented controller is cleared only if it is still this screen, so something
    // else presented there since stays up. With no host this does nothing, which makes repeated
    // calls harmless.
    if (m_ServiceScreenHost != nullptr && m_ServiceScreenHost->PresentedViewController() == &m_ServiceScreen)
        m_ServiceScreenHost->SetPresentedViewController(nullptr);
    m_ServiceScreenHost = nullptr;
}

void QVGameCenter::loadAchievements()
{
    GameService* service = KitGameService();
    if (service == nullptr)
        return;
    service->LoadAchievements(
        [](std::vector<GameAchievement> achievements, GameServiceError error)
        {
            // A failed load sends no message, while a load that finds no achievements sends an
            // empty array.
            if (error)
                return;
            std::vector<PlatformValue::Ref> list;
            for (const GameAchievement& achievement : achievements)
                list.push_back(PlatformValue::Dictionary({
                    {PlatformValue::String("identifier"), PlatformValue::String(achievement.identifier)},
                    {PlatformValue::String("percentComplete"), PlatformValue::Double(achievement.percentComplete)},
                }));
            const std::optional<std::string> text
                = QViOSRadirKit::JSONStringFromJSONObject(*PlatformValue::Array(std::move(list)));
            QViOSRadirKit::sendMessage(
                text ? text->c_str() : nullptr, kKitGameCenterManager, "LoadAchievementsHandler");
        });
}

void QVGameCenter::resetAchievements()
{
    if (GameService* service = KitGameService())
        service->ResetAchievements([](GameServiceError) {});
}

void QVGameCenter::retrieveScoresInLeaderboard(
    const std::string& leaderboardID, int32_t playerScope, KitRankRange range, ScoresHandler handler)
{
    // Without a service the handler runs before this call returns; otherwise it runs later, from
    // the service's completion. Callers must cope with both.
    GameService* service = KitGameService();
    if (service == nullptr)
    {
        handler(std::nullopt, MakeKitError(kKitErrorCouldNotCreateLeaderboard));
        return;
    }
    service->LoadScores(AllTimeQuery(leaderboardID, playerScope, range),
        [handler](GameLeaderboardResult result, GameServiceError error)
        {
            // A failed load hands back no scores array.
            if (error)
                handler(std::nullopt, MakeKitError(kKitErrorCouldNotLoadLeaderboard));
            else
                handler(std::move(result.scores), std::nullopt);
        });
}

void QVGameCenter::RetrieveTopThree(const std::string& leaderboardID, int32_t playerScope, ScoresHandler handler)
{
    retrieveScoresInLeaderboard(leaderboardID, playerScope, KitRankRange {1, 3}, std::move(handler));
}

void QVGameCenter::retrieveTop3FriendScoresInLeaderboard(const std::string& leaderboardID, ScoresHandler handler)
{
    RetrieveTopThree(leaderboardID, kKitPlayerScopeFriends, std::move(handler));
}

void QVGameCenter::retrieveTop3GlobalScoresInLeaderboard(const std::string& leaderboardID, ScoresHandler handler)
{
    RetrieveTopThree(leaderboardID, kKitPlayerScopeGlobal, std::move(handler));
}

void QVGameCenter::retrieveCurrentPlayerScoreInLeaderboard(
    const std::string& leaderboardID, int32_t playerScope, ScoreHandler handler)
{
    GameService* service = KitGameService();
    if (service == nullptr)
    {
        handler(std::nullopt, MakeKitError(kKitErrorNoLocalPlayer));
        return;
    }
    // The range is as short as it can be because the listed scores are ignored; only the local
    // player's own entry in the result is used. That entry may be absent without an error, which
    // means the player has no score here.
    service->LoadScores(AllTimeQuery(leaderboardID, playerScope, KitRankRange {1, 1}),
        [handler](GameLeaderboardResult result, GameServiceError error)
        {
            if (error)
                handler(std::nullopt, MakeKitError(kKitErrorCouldNotLoadLeaderboard));
            else
                handler(result.localPlayerScore, std::nullopt);
        });
}

// Ranks 1-4 when the player is among them or unranked; otherwise the leader, then the player's
// entry and the two above it:
//     rank 9 -> 1, 7, 8, 9
void QVGameCenter::retrieve3ScoresAroundCurrentPlayerInLeaderboard(
    const std::string& leaderboardID, int32_t playerScope, ScoresHandler handler)
{
    retrieveCurrentPlayerScoreInLeaderboard(leaderboardID, playerScope,
        [this, leaderboardID, playerScope, handler](std::optional<GameScore> own, std::optional<KitError> error)
        {
            if (error)
            {
                handler(std::nullopt, error);
                return;
            }
            // An unranked player counts as rank 0 and so takes the top-four path. Rank 4 belongs
            // there too, as the leader plus ranks 2 to 4 is one unbroken range that a single query
            // can fetch.
            const int32_t rank = own ? own->rank : 0;
            if (rank <= 4)
            {
                retrieveScoresInLeaderboard(leaderboardID, playerScope, KitRankRange {1, 4}, handler);
                return;
            }
            retrieveScoresInLeaderboard(leaderboardID, playerScope, KitRankRange {1, 1},
                [this, leaderboardID, playerScope, rank, handler](
                    std::optional<std::vector<GameScore>> leader, std::optional<KitError> leaderError)
                {
                    if (leaderError)
                    {
                        handler(std::nullopt, leaderError);
                        return;
                    }
                    // This check has to come before front() is called below, which is undefined on
                    // an empty list.
                    if (!leader || leader->empty())
                    {
                        handler(std::nullopt, MakeKitError(kKitErrorCouldNotLoadLeaderboard));
                        return;
                    }
                    // The rank is at least 5 here, so the range starts at 3 or later and cannot
                    // repeat the leader: rank 5 gives {3, 3} and the final list 1, 3, 4, 5. The
                    // rank comes from the first query and is not read again, even if the table has
                    // moved since.
                    retrieveScoresInLeaderboard(leaderboardID, playerScope, KitRankRange {rank - 2, 3},
                        [first = leader->front(), handler](
                            std::optional<std::vector<GameScore>> near, std::optional<KitError> nearError)
                        {
                            if (nearError)
                            {
                                handler(std::nullopt, nearError);
                                return;
                            }
                            std::vector<GameScore> scores {first};
                            // If no neighbours come back and there is no error, the list holds the
                            // leader alone.
                            if (near)
                                scores.insert(scores.end(), near->begin(), near->end());
                            handler(std::move(scores), std::nullopt);
                        });
                });
        });
}

// Friends first: when their query fails, the global one is never made.
void QVGameCenter::RunFriendsThenGlobal(const std::string& leaderboardID, PairStep step, ScorePairHandler handler)
{
    (this->*step)(leaderboardID, kKitPlayerScopeFriends,
        [this, leaderboardID, step, handler](
            std::optional<std::vector<GameScore>> friendScores, std::optional<KitError> friendError)
        {
            // An error from either query leaves both lists absent, so friend scores already
            // fetched are not delivered when the global query fails.
            if (friendError)
            {
                handler(std::nullopt, std::nullopt, friendError);
                return;
            }
            (this->*step)(leaderboardID, kKitPlayerScopeGlobal,
                [friendScores, handler](
                    std::optional<std::vector<GameScore>> globalScores, std::optional<KitError> globalError)
                {
                    // The handler takes the global scores first and the friend scores second, the
                    // reverse of the order in which they were fetched.
                    if (globalError)
                        handler(std::nullopt, std::nullopt, globalError);
                    else
                        handler(std::move(globalScores), friendScores, std::nullopt);
                });
        });
}

void QVGameCenter::retrieveTop3ScoresInLeaderboard(const std::string& leaderboardID, ScorePairHandler handler)
{
    RunFriendsThenGlobal(leaderboardID, &QVGameCenter::RetrieveTopThree, std::move(handler));
}

void QVGameCenter::retrieve3ScoresAroundCurrentPlayerInLeaderboard(
    const std::string& leaderboardID, ScorePairHandler handler)
{
    using AroundStep = void (QVGameCenter::*)(const std::string&, int32_t, ScoresHandler);
    // Three methods share this name, and the pointer's declared type is what picks the one taking
    // a player scope and a single-list handler.
    const AroundStep step = &QVGameCenter::retrieve3ScoresAroundCurrentPlayerInLeaderboard;
    RunFriendsThenGlobal(leaderboardID, step, std::move(handler));
}

void QVGameCenter::SendLeaderboardAnswer(const char* method, const std::string& leaderboardID,
    const std::optional<std::vector<GameScore>>& globalScores,
    const std::optional<std::vector<GameScore>>& friendScores, bool failed)
{
    // The local player is read from the service when the answer is sent, not from the stored
    // player, so this needs no lock. Without a service the ID is empty and no entry is marked as
    // the player's own.
    GameService* service = KitGameService();
    const std::string localPlayerID = service != nullptr ? service->GetLocalPlayer().playerID : std::string();
    const PlatformValue::Ref object = PlatformValue::Dictionary({
        {PlatformValue::String("leaderboardID"), PlatformValue::String(leaderboardID)},
        {PlatformValue::String("globalScores"), ScoreList(globalScores, localPlayerID)},
        {PlatformValue::String("friendScores"), ScoreList(friendScores, localPlayerID)},
        {PlatformValue::String("error"), PlatformValue::Int(failed ? 1 : 0)},
    });
    // If the record cannot be turned into text, the message is still sent, with a null argument,
    // so the scripts hear back in any case.
    const std::optional<std::string> text = QViOSRadirKit::JSONStringFromJSONObject(*object);
    QViOSRadirKit::sendMessage(text ? text->c_str() : nullptr, kKitGameCenterManager, method);
}

void QVGameCenter::retrieveTop3ScoresInLeaderboard(const std::string& leaderboardID)
{
    // The error itself is reduced to the "error" flag; after a failure the scripts receive two
    // empty arrays and a 1.
    retrieveTop3ScoresInLeaderboard(leaderboardID,
        ScorePairHandler(
            [this, leaderboardID](std::optional<std::vector<GameScore>> globalScores,
                std::optional<std::vector<GameScore>> friendScores, std::optional<KitError> error)
            {
                SendLeaderboardAnswer("RetrieveTop3ScoresInLeaderboardHandler", leaderboardID, globalScores,
                    friendScores, error.has_value());
            }));
}

void QVGameCenter::retrieve3ScoresAroundCurrentPlayerInLeaderboard(const std::string& leaderboardID)
{
    // The scripts get the same record as for the top three; the message name tells the two answers
    // apart.
    retrieve3ScoresAroundCurrentPlayerInLeaderboard(leaderboardID,
        ScorePairHandler(
            [this, leaderboardID](std::optional<std::vector<GameScore>> globalScores,
                std::optional<std::vector<GameScore>> friendScores, std::optional<KitError> error)
            {
                SendLeaderboardAnswer("Retrieve3ScoresAroundCurrentPlayerInLeaderboardHandler", leaderboardID,
                    globalScores, friendScores, error.has_value());
            }));
}

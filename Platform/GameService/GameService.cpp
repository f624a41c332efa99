/*
 * Runs game service requests one at a time on a worker thread, against state held in memory. A
 * request method copies its arguments into a closure and queues it with Post; WorkerMain later
 * runs the closure, which takes m_Mutex, asks FailureLocked whether to fail, reads or changes the
 * state, frees the mutex and then calls `done`. Reported achievements and scores are saved through
 * WriteStoreLocked, which rewrites the whole store, and are undone in memory if that fails.
 * Methods ending in Locked expect the caller to hold m_Mutex; it is not recursive, so they must
 * not call a method that locks it.
 */
#include "Platform/GameService/GameService.h"

#include "Platform/System/PrivateFiles.h"

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace
{
constexpr const char* kGameServiceStoreName = "store.txt";
// 16 * 1,048,576 = 16,777,216 bytes; a photo of exactly this size is still accepted.
constexpr size_t kGameServiceMaxPhotoBytes = 16u << 20;

// A store line's fields are tab-separated; texts may not hold tabs or line ends.
bool IsStorableText(const std::string& text)
{
    // Empty text passes, so a caller that needs some text, such as ReportScore, checks for that
    // itself. A tab let through would split a field and a line end would split a record, and
    // ReadStore would then refuse the whole store.
    return text.find_first_of("\t\r\n") == std::string::npos;
}

// True only if the whole text is a number: "12.5" passes, "12x" leaves `end` at the x and fails.
// Empty text needs its own test, because strtod then stops at the terminator just as it does after
// a good number. `value` is written even on failure, so callers must look at the result before
// they keep it.
bool ParseStoreNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}

// Same whole-text rule as ParseStoreNumber. The base is fixed at 10 so that a leading zero does
// not mean octal: "010" reads as 10.
bool ParseStoreInteger(const std::string& text, int64_t& value)
{
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end != nullptr && *end == '\0';
}
} // namespace

GameService::GameService(std::string folder)
    : m_Folder(std::move(folder))
{
    // ReadStore touches the members without the lock, so it has to run before the worker thread
    // exists. The fixtures are loaded here too, so the first request already finds them.
    ReadStore();
    ReadFixtures();
    m_Worker = std::thread(&GameService::WorkerMain, this);
}

// Requests already queued still run and answer, since WorkerMain leaves only once the queue is
// empty. The join keeps the `this` captured by their closures valid until then. A completion must
// not destroy the service: it runs on the worker, and a thread cannot join itself.
GameService::~GameService()
{
    {
        // Set under the mutex so that the worker cannot test its wait condition, miss the change
        // and go to sleep after the notification has passed.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_WorkReady.notify_all();
    m_Worker.join();
}

void GameService::SetLocalPlayer(const GamePlayer& player, bool underage)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_LocalPlayer = player;
    m_HasLocalPlayer = true;
    m_Underage = underage;
}

void GameService::AddPlayer(const GamePlayer& player)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Players.push_back(player);
}

void GameService::AddAchievementDescription(const GameAchievementDescription& description)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Descriptions.push_back(description);
}

void GameService::SetFailing(bool failing)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Failing = failing;
}

void GameService::SetSignInNeedsView(bool needsView)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_SignInNeedsView = needsView;
}

void GameService::SetLeaderboardTitle(const std::string& leaderboardID, const std::string& title)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_LeaderboardTitles[leaderboardID] = title;
}

void GameService::SetLeaderboardOrder(const std::string& leaderboardID, GameLeaderboardOrder order)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_LeaderboardOrders[leaderboardID] = order;
}

void GameService::SetDefaultLeaderboardOrder(GameLeaderboardOrder order)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DefaultLeaderboardOrder = order;
}

// A strict comparison: equal values rank before each other in neither direction. ReportScore
// relies on this to keep the earlier of two equal scores, and std::stable_sort in LoadScores needs
// it for a valid ordering. With lower-first, 80 ranks before 90; with higher-first, 90 ranks
// before 80.
bool GameService::RanksBeforeLocked(const std::string& leaderboardID, int64_t a, int64_t b) const
{
    auto order = m_LeaderboardOrders.find(leaderboardID);
    const GameLeaderboardOrder boardOrder
        = order != m_LeaderboardOrders.end() ? order->second : m_DefaultLeaderboardOrder;
    return boardOrder == GameLeaderboardOrder::kLowerFirst ? a < b : a > b;
}

std::string GameService::GetStoreError() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_StoreError;
}

bool GameService::IsAuthenticated() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated;
}

GamePlayer GameService::GetLocalPlayer() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Until sign-in succeeds the caller gets an empty player, even if a local player has been set.
    return m_Authenticated ? m_LocalPlayer : GamePlayer {};
}

bool GameService::IsUnderage() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Answers false before sign-in, whatever the fixture says.
    return m_Authenticated && m_Underage;
}

void GameService::SetRequestFailing(GameServiceRequest kind, bool failing)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The kind is used directly as an array index, so it must be a real request kind and not
    // kCount, which is the size of the array.
    m_RequestFailing[int(kind)] = failing;
}

// Looks at the local player first, then at the fixture players in the order they were added. An id
// nobody has is returned unchanged, so a score from an unknown player still shows something.
std::string GameService::AliasLocked(const std::string& playerID) const
{
    if (playerID == m_LocalPlayer.playerID)
        return m_LocalPlayer.alias;
    for (const GamePlayer& player : m_Players)
        if (player.playerID == playerID)
            return player.alias;
    return playerID;
}

int GameService::GetRequestCount(GameServiceRequest kind) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Counting happens when the worker runs the request, not when it is queued, so call
    // WaitUntilIdle first to get a settled number.
    return m_RequestCounts[int(kind)];
}

// Call exactly once per request: it counts the request as well as deciding whether it fails, and
// failed requests count too. The counters are mutable so that this can stay const.
GameServiceError GameService::FailureLocked(GameServiceRequest kind) const
{
    ++m_RequestCounts[int(kind)];
    if (m_Failing || m_RequestFailing[int(kind)])
        return std::string("The game service is not available.");
    return std::nullopt;
}

// Without a view, the outcome is settled at once and `done` runs one time. With a view, the player
// stays signed out and `done` is kept in m_PendingSignIn until DismissView completes the sign-in.
void GameService::Authenticate(std::function<void(bool viewOffered, GameServiceError)> done)
{
    Post(
        [this, done]
        {
            GameServiceError error;
            bool viewOffered = false;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = FailureLocked(GameServiceRequest::kSignIn);
                if (!error && !m_HasLocalPlayer)
                    error = std::string("No player is signed in to the game service.");
                // The view is offered only if sign-in would otherwise succeed and the player is
                // not signed in yet; a repeated sign-in is answered directly.
                viewOffered = !error && m_SignInNeedsView && !m_Authenticated;
                if (viewOffered)
                {
                    m_ShownView = ShownView {2, std::string(), 0};
                    m_PendingSignIn = done;
                }
                else
                {
                    // A failed attempt also signs out a player who was signed in before.
                    m_Authenticated = !error;
                }
            }
            // Called after the lock's scope has ended, as in the other requests, so that a
            // completion may call back into the service without deadlocking.
            done(viewOffered, error);
        });
}

void GameService::LoadFriends(std::function<void(std::vector<GamePlayer>, GameServiceError)> done)
{
    Post(
        [this, done]
        {
            std::vector<GamePlayer> friends;
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = FailureLocked(GameServiceRequest::kLoadFriends);
                if (!error)
                {
                    for (const GamePlayer& player : m_Players)
                        if (player.isFriend)
                            friends.push_back(player);
                }
            }
            done(std::move(friends), error);
        });
}

// Answers in the order of `ids`, not in fixture order, and an id asked for twice is answered
// twice. The local player is not in m_Players, so their id is found only if a player was also
// added under it.
void GameService::LoadPlayers(
    std::vector<std::string> ids, std::function<void(std::vector<GamePlayer>, GameServiceError)> done)
{
    Post(
        [this, ids = std::move(ids), done]
        {
            std::vector<GamePlayer> players;
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = FailureLocked(GameServiceRequest::kLoadPlayers);
                for (const std::string& id : ids)
                {
                    for (const GamePlayer& player : m_Players)
                        if (!error && player.playerID == id)
                            players.push_back(player);
                }
            }
            done(std::move(players), error);
        });
}

// Reports trouble through `error` and returns an empty string; on success `error` is left alone,
// so the caller must pass it in unset.
std::string GameService::ReadPhotoLocked(const std::string& path, GameServiceError& error) const
{
    if (path.empty())
    {
        error = std::string("The player has no photo.");
        return std::string();
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    if (file)
    {
        std::ostringstream stream;
        stream << file.rdbuf();
        bytes = stream.str();
    }
    // An empty file counts as unreadable. The size is checked after reading, so the limit bounds
    // what is handed to the caller, not what is read.
    if (!file || bytes.empty() || bytes.size() > kGameServiceMaxPhotoBytes)
    {
        error = "Cannot read the photo \"" + path + "\".";
        return std::string();
    }
    return bytes;
}

// Only the path is copied out of `player`, so the caller's object may be gone by the time the
// worker reads the file.
void GameService::LoadPhoto(const GamePlayer& player, std::function<void(std::string, GameServiceError)> done)
{
    Post(
        [this, path = player.photoPath, done]
        {
            GameServiceError error;
            std::string bytes;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = FailureLocked(GameServiceRequest::kLoadPhoto);
                if (!error)
                    bytes = ReadPhotoLocked(path, error);
            }
            done(std::move(bytes), error);
        });
}

void GameService::LoadAchievementDescriptions(
    std::function<void(std::vector<GameAchievementDescription>, GameServiceError)> done)
{
    Post(
        [this, done]
        {
            std::vector<GameAchievementDescription> descriptions;
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = FailureLocked(GameServiceRequest::kLoadAchievementDescriptions);
                if (!error)
                    descriptions = m_Descriptions;
            }
            done(std::move(descriptions), error);
        });
}

// Borrows LoadPhoto by wrapping the image path in a throwaway player. The request therefore
// counts, and can be made to fail, as kLoadPhoto.
void GameService::LoadDescriptionImage(
    const GameAchievementDescription& description, std::function<void(std::string, GameServiceError)> done)
{
    GamePlayer holder;
    holder.photoPath = description.imagePath;
    LoadPhoto(holder, std::move(done));
}

void GameService::LoadAchievements(std::function<void(std::vector<GameAchievement>, GameServiceError)> done)
{
    Post(
        [this, done]
        {
            std::vector<GameAchievement> achievements;
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = FailureLocked(GameServiceRequest::kLoadAchievements);
                // ReadStore leaves the lists empty after damage. Without this check the caller
                // would take a damaged store for a player with no achievements.
                if (!error && !m_StoreError.empty())
                    error = m_StoreError;
                if (!error)
                    achievements = m_Achievements;
            }
            done(std::move(achievements), error);
        });
}

// Replaces the stored achievement with the same identifier, or adds one, then saves. The caller's
// `completed` and `lastReportedDate` are ignored and set here.
void GameService::ReportAchievement(const GameAchievement& achievement, std::function<void(GameServiceError)> done)
{
    Post(
        [this, achievement, done]
        {
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = FailureLocked(GameServiceRequest::kReportAchievement);
                if (!error && !IsStorableText(achievement.identifier))
                    error = std::string("Invalid achievement identifier.");
                if (!error)
                {
                    auto found = std::find_if(m_Achievements.begin(), m_Achievements.end(),
                        [&](const GameAchievement& stored) { return stored.identifier == achievement.identifier; });
                    GameAchievement stored = achievement;
                    // Derived from the percentage: 100.0 is completed, 99.9 is not.
                    stored.completed = achievement.percentComplete >= 100.0;
                    stored.lastReportedDate = int64_t(std::time(nullptr));
                    // Kept so that a failed write can be undone and memory goes on matching the
                    // file. `found` stays valid, because copying the vector does not move its
                    // elements.
                    const std::vector<GameAchievement> before = m_Achievements;
                    if (found != m_Achievements.end())
                        *found = stored;
                    else
                        m_Achievements.push_back(stored);
                    error = WriteStoreLocked();
                    if (error)
                        m_Achievements = before;
                }
            }
            done(error);
        });
}

void GameService::ResetAchievements(std::function<void(GameServiceError)> done)
{
    Post(
        [this, done]
        {
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = FailureLocked(GameServiceRequest::kResetAchievements);
                if (!error)
                {
                    // Clearing first and restoring on failure lets WriteStoreLocked save the
                    // members as they stand. Scores and saved games are written back with the
                    // empty list.
                    const std::vector<GameAchievement> before = m_Achievements;
                    m_Achievements.clear();
                    error = WriteStoreLocked();
                    if (error)
                        m_Achievements = before;
                }
            }
            done(error);
        });
}

// Always files the score under the local player with the current time, whatever player and date
// the caller filled in. A score that is beaten is answered without an error and without touching
// the store.
void GameService::ReportScore(const GameScore& score, std::function<void(GameServiceError)> done)
{
    Post(
        [this, score, done]
        {
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = FailureLocked(GameServiceRequest::kReportScore);
                // An empty identifier is refused here, besides one that would break the store's
                // line format.
                if (!error && (!IsStorableText(score.leaderboardID) || score.leaderboardID.empty()))
                    error = std::string("Invalid leaderboard identifier.");
                auto samePlayer = [&](const GameScore& kept)
                { return kept.leaderboardID == score.leaderboardID && kept.playerID == m_LocalPlayer.playerID; };
                // A score that does not rank before the player's kept one changes nothing.
                const bool beaten = std::any_of(m_Scores.begin(), m_Scores.end(),
                    [&](const GameScore& kept)
                    { return samePlayer(kept) && !RanksBeforeLocked(score.leaderboardID, score.value, kept.value); });
                if (!error && !beaten)
                {
                    GameScore stored = score;
                    stored.playerID = m_LocalPlayer.playerID;
                    stored.date = int64_t(std::time(nullptr));
                    const std::vector<GameScore> before = m_Scores;
                    // Removes every kept score of this player on this board, as an older store may
                    // hold several. The new score has already been found to outrank all of them:
                    // with higher-first and 300 and 500 kept, 400 or 500 changes nothing, while
                    // 600 replaces both.
                    std::erase_if(m_Scores, samePlayer);
                    m_Scores.push_back(stored);
                    error = WriteStoreLocked();
                    if (error)
                        m_Scores = before;
                }
            }
            done(error);
        });
}

// Works in three steps: pick each player's best score in scope, sort and number them, then copy
// out the part asked for. Ranks are given before that filtering, so they are positions among all
// players in scope.
void GameService::LoadScores(
    const GameLeaderboardQuery& query, std::function<void(GameLeaderboardResult, GameServiceError)> done)
{
    Post(
        [this, query, done]
        {
            GameLeaderboardResult result;
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                // The friends scope is counted, and can be made to fail, separately from the
                // others.
                error = FailureLocked(
                    query.playerScope == 1 ? GameServiceRequest::kLoadFriendScores : GameServiceRequest::kLoadScores);
                if (!error && !m_StoreError.empty())
                    error = m_StoreError;
                if (!error)
                {
                    // Each player's best score on the board by its order, best first (a store may
                    // hold several of a player's scores from before the board kept one).
                    std::map<std::string, GameScore> best;
                    auto inScope = [&](const std::string& playerID)
                    {
                        // Any scope other than 1 takes in every player with a score; scope 1 lets
                        // the local player through besides the friends.
                        if (query.playerScope != 1 || playerID == m_LocalPlayer.playerID)
                            return true;
                        return std::any_of(m_Players.begin(), m_Players.end(),
                            [&](const GamePlayer& player) { return player.isFriend && player.playerID == playerID; });
                    };
                    for (const GameScore& score : m_Scores)
                    {
                        if (score.leaderboardID != query.leaderboardID || !inScope(score.playerID))
                            continue;
                        // emplace keeps an existing entry, so `added` is false from a player's
                        // second score on. That score then takes over only if it ranks strictly
                        // before the one held; of equal ones the first in the store stays.
                        auto [at, added] = best.emplace(score.playerID, score);
                        if (!added && RanksBeforeLocked(query.leaderboardID, score.value, at->second.value))
                            at->second = score;
                    }
                    std::vector<GameScore> ranked;
                    for (auto& [player, score] : best)
                        ranked.push_back(score);
                    // The map hands the scores over in order of player id, and a stable sort keeps
                    // that order among equal values, so ties always come out the same way. Tied
                    // players still get different ranks: 900, 700, 700 become 1, 2, 3.
                    std::stable_sort(ranked.begin(), ranked.end(),
                        [&](const GameScore& a, const GameScore& b)
                        { return RanksBeforeLocked(query.leaderboardID, a.value, b.value); });
                    for (size_t i = 0; i < ranked.size(); ++i)
                    {
                        ranked[i].rank = int32_t(i + 1);
                        ranked[i].formattedValue = std::to_string(ranked[i].value);
                        ranked[i].playerAlias = AliasLocked(ranked[i].playerID);
                        // Filled in before the filters below, so the caller learns the local
                        // player's rank even if it lies outside the requested part.
                        if (ranked[i].playerID == m_LocalPlayer.playerID)
                            result.localPlayerScore = ranked[i];
                        const bool wanted = query.playerIDs.empty()
                            || std::find(query.playerIDs.begin(), query.playerIDs.end(), ranked[i].playerID)
                                != query.playerIDs.end();
                        // `from` is a rank counted from 1: from 11 with count 10 takes ranks 11 to
                        // 20. The sum is made in 64 bits so that a large `from` plus a large
                        // `count` cannot overflow.
                        const bool inRange = int64_t(i + 1) >= query.from
                            && int64_t(i + 1) < int64_t(query.from) + int64_t(query.count);
                        // Naming players switches the range off: the named players are returned
                        // wherever they rank.
                        if (wanted && (inRange || !query.playerIDs.empty()))
                            result.scores.push_back(ranked[i]);
                    }
                    // Counts all ranked players, not just those returned, so a caller can tell how
                    // far it may page.
                    result.maxRange = uint32_t(ranked.size());
                    auto title = m_LeaderboardTitles.find(query.leaderboardID);
                    if (title != m_LeaderboardTitles.end())
                        result.title = title->second;
                }
            }
            done(std::move(result), error);
        });
}

// Takes effect at once on the caller's thread, not through the queue. It is not counted and the
// failure switches do not touch it.
void GameService::ShowView(
    int viewState, const std::string& leaderboardID, int32_t timeScope, std::function<void()> finished)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ShownView = ShownView {viewState, leaderboardID, timeScope};
    m_ViewFinished = std::move(finished);
}

GameService::ShownView GameService::GetShownView() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ShownView;
}

// Closing the sign-in view is what signs the player in. The callbacks are taken out under the lock
// but queued after it is released, since Post locks the same mutex. If both are set, `finished`
// runs before the sign-in answer.
void GameService::DismissView()
{
    std::function<void()> finished;
    std::function<void(bool, GameServiceError)> signIn;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_ShownView.viewState == 2)
            m_Authenticated = true;
        m_ShownView = ShownView {};
        finished = std::move(m_ViewFinished);
        // A moved-from std::function is left in an unspecified state, so it is cleared explicitly;
        // otherwise a second dismissal could run the callback again.
        m_ViewFinished = nullptr;
        signIn = std::move(m_PendingSignIn);
        m_PendingSignIn = nullptr;
    }
    if (finished)
        Post(std::move(finished));
    if (signIn)
        Post([signIn] { signIn(false, std::nullopt); });
}

// Must not be called from a completion: m_Busy stays true until that completion returns, so the
// wait would never end.
void GameService::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Idle.wait(lock, [this] { return m_Work.empty() && !m_Busy; });
}

void GameService::Post(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Work.push_back(std::move(work));
    }
    // One waiter is enough to wake, because only the worker waits on this condition.
    m_WorkReady.notify_one();
}

void GameService::WorkerMain()
{
    pthread_setname_np(pthread_self(), "GameService");
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        // The wait ends with an empty queue only when stopping, so the return below is the single
        // way out and leaves no work behind.
        m_WorkReady.wait(lock, [this] { return m_Stopping || !m_Work.empty(); });
        if (m_Work.empty())
            return;
        // The work is taken out and m_Busy set before the mutex is released. Between the two the
        // queue may look empty while a request still runs, and m_Busy is what keeps WaitUntilIdle
        // waiting.
        std::function<void()> work = std::move(m_Work.front());
        m_Work.pop_front();
        m_Busy = true;
        // The closures lock m_Mutex themselves, so running them with it held would deadlock.
        lock.unlock();
        work();
        lock.lock();
        m_Busy = false;
        if (m_Work.empty())
            m_Idle.notify_all();
    }
}

// Without a "players.txt" the loop never runs and the service starts with no fixtures. If there
// are several `local` records, the last one wins.
void GameService::ReadFixtures()
{
    std::ifstream file(m_Folder + "/players.txt");
    // An empty path stays empty so that ReadPhotoLocked can tell that there is no photo, and an
    // absolute one is kept. With the folder "/data", "a.png" becomes "/data/a.png".
    auto inFolder = [this](const std::string& path)
    { return path.empty() || path.front() == '/' ? path : m_Folder + "/" + path; };
    std::string line;
    while (std::getline(file, line))
    {
        std::vector<std::string> fields;
        std::stringstream stream(line);
        // Empty fields between tabs are kept, but nothing follows a tab at the end of the line:
        // "board", id and title with a closing tab give 3 fields, not 4.
        for (std::string field; std::getline(stream, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 5 && (fields[0] == "local" || fields[0] == "player"))
        {
            GamePlayer player {fields[1], fields[2], inFolder(fields[3]), fields[4] == "1"};
            if (fields[0] == "local")
            {
                // The fifth field means friend for a `player` but underage for a `local`, so the
                // flag set from it above is cleared.
                player.isFriend = false;
                SetLocalPlayer(player, fields[4] == "1");
            }
            else
            {
                AddPlayer(player);
            }
        }
        else if (fields.size() == 8 && fields[0] == "achievement")
        {
            GameAchievementDescription description {fields[1], fields[2], fields[3], fields[4], fields[5] == "1",
                int32_t(std::strtol(fields[6].c_str(), nullptr, 10)), inFolder(fields[7])};
            AddAchievementDescription(description);
        }
        else if ((fields.size() == 3 || fields.size() == 4) && fields[0] == "board")
        {
            const std::string order = fields.size() == 4 ? fields[3] : std::string();
            // A misspelt order drops the whole record, title included, so this has to come before
            // the setters.
            if (!order.empty() && order != "higher-first" && order != "lower-first")
                continue;
            SetLeaderboardTitle(fields[1], fields[2]);
            if (!order.empty())
                SetLeaderboardOrder(fields[1],
                    order == "lower-first" ? GameLeaderboardOrder::kLowerFirst : GameLeaderboardOrder::kHigherFirst);
        }
    }
}

// All or nothing: the first line that does not parse empties the three lists and sets
// m_StoreError, which makes WriteStoreLocked refuse to replace the file. A blank line counts as
// damage as well.
void GameService::ReadStore()
{
    std::ifstream file(m_Folder + "/" + kGameServiceStoreName);
    if (!file)
        return; // no store yet
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line))
    {
        ++lineNumber;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, '\t');)
            fields.push_back(field);
        bool good = false;
        if (fields.size() == 5 && fields[0] == "A")
        {
            GameAchievement achievement;
            achievement.identifier = fields[1];
            int64_t completed = 0;
            good = ParseStoreNumber(fields[2], achievement.percentComplete) && ParseStoreInteger(fields[3], completed)
                && ParseStoreInteger(fields[4], achievement.lastReportedDate);
            achievement.completed = completed != 0;
            if (good)
                m_Achievements.push_back(achievement);
        }
        else if ((fields.size() == 5 || fields.size() == 6) && fields[0] == "S")
        {
            GameScore score;
            score.leaderboardID = fields[1];
            score.playerID = fields[2];
            int64_t context = 0;
            // Records with 5 fields have no context and keep 0; those with 6 must have one that
            // parses.
            good = ParseStoreInteger(fields[3], score.value) && ParseStoreInteger(fields[4], score.date)
                && (fields.size() == 5 || ParseStoreInteger(fields[5], context));
            // WriteStoreLocked writes the unsigned context as a signed number, and this turns it
            // back: the largest 64-bit value is stored as -1 and returns unchanged.
            score.context = uint64_t(context);
            if (good)
                m_Scores.push_back(score);
        }
        else if (fields.size() == 5 && fields[0] == "G")
        {
            GameSavedGame game;
            game.name = fields[2];
            game.deviceName = fields[3];
            // An id must leave room for the next one.
            good = ParseStoreInteger(fields[1], game.id) && ParseStoreInteger(fields[4], game.modificationDate)
                && game.id > 0 && game.id < INT64_MAX;
            if (good)
            {
                m_SavedGames.push_back(game);
                // Kept above the highest id read, whatever the order of the lines: after ids 7 and
                // 3 the next is 8.
                m_NextSavedGameID = std::max(m_NextSavedGameID, game.id + 1);
            }
        }
        if (!good)
        {
            m_StoreError = "The game service store is damaged: line " + std::to_string(lineNumber) + " of \"" + m_Folder
                + "/" + kGameServiceStoreName + "\" cannot be read.";
            m_Achievements.clear();
            m_Scores.clear();
            m_SavedGames.clear();
            return;
        }
    }
}

// Writes achievements, scores and saved games together, since the new file replaces the old one
// entirely; a list left out here would be lost at the next report. The caller changes the members
// first and puts them back if an error is returned.
GameServiceError GameService::WriteStoreLocked()
{
    if (!m_StoreError.empty())
        return m_StoreError;
    const std::string path = m_Folder + "/" + kGameServiceStoreName;
    // Placed in the same folder so that the rename stays within one file system, where it can
    // replace the store in a single step.
    const std::string temporary = path + ".tmp";
    std::ostringstream text;
    for (const GameAchievement& achievement : m_Achievements)
    {
        char percent[40];
        // 17 significant digits are enough for any double to read back as exactly the same value;
        // 0.1 is written as 0.10000000000000001.
        std::snprintf(percent, sizeof(percent), "%.17g", achievement.percentComplete);
        text << "A\t" << achievement.identifier << '\t' << percent << '\t' << (achievement.completed ? 1 : 0) << '\t'
             << achievement.lastReportedDate << '\n';
    }
    for (const GameScore& score : m_Scores)
        text << "S\t" << score.leaderboardID << '\t' << score.playerID << '\t' << score.value << '\t' << score.date
             << '\t' << int64_t(score.context) << '\n';
    for (const GameSavedGame& game : m_SavedGames)
        text << "G\t" << game.id << '\t' << game.name << '\t' << game.deviceName << '\t' << game.modificationDate
             << '\n';
    const std::string contents = text.str();
    // Synced before the rename: after a power cut the store is the old one or the new one, never
    // an empty file under the store's name.
    FILE* file = OpenPrivateFileForWriting(temporary);
    const bool written = file != nullptr && std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // The file is closed even after a short write, because `written` is tested last; testing it
    // earlier would skip the close and leak the handle.
    if (file == nullptr || !SyncAndCloseFile(file) || !written)
    {
        std::remove(temporary.c_str());
        return "Cannot write the game service store \"" + temporary + "\".";
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return "Cannot replace the game service store \"" + path + "\".";
    }
    return std::nullopt;
}

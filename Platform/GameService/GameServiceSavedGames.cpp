/*
 * Keeps each saved game as a numbered file of bytes plus an entry in m_SavedGames, the list that
 * is written with the store. Saving, fetching, loading and resolving hand their work to Post, do
 * it under m_Mutex and call done once the mutex is released. New games all pass through
 * PutSavedGameLocked, which gives out the ids. The methods ending in Locked expect the caller to
 * hold m_Mutex already.
 */
#include "Platform/GameService/GameService.h"

#include "Platform/System/PrivateFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace
{
// Together with the name, this is how SaveGameData finds the game it replaces. Stored entries
// carry this text, so after a change to it the earlier ones would count as another device's.
constexpr const char* kThisDeviceName = "This device";

// The store holds one game per line with tabs between the fields, so a tab or line break in a name
// would split its entry.
bool IsSavedGameName(const std::string& name)
{
    return !name.empty() && name.find_first_of("\t\r\n") == std::string::npos;
}
} // namespace

// Works at once on the calling thread, without the sign-in and name checks of SaveGameData. The
// device name is the caller's, and a game of the same name stays beside the new one.
void GameService::AddSavedGame(const GameSavedGame& game, const std::string& data)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    GameServiceError error;
    PutSavedGameLocked(game, data, error);
}

std::string GameService::SavedGamePath(int64_t id) const
{
    return m_Folder + "/saved-" + std::to_string(id) + ".bin";
}

// The first failure found wins: one from FailureLocked for this kind of request, then a missing
// sign-in, then a store error. An empty result means the request may go on.
GameServiceError GameService::SavedGameFailureLocked(GameServiceRequest kind) const
{
    GameServiceError error = FailureLocked(kind);
    if (!error && !m_Authenticated)
        error = std::string("No player is signed in to the game service.");
    if (!error && !m_StoreError.empty())
        error = m_StoreError;
    return error;
}

// The bytes go to their own file before the list names them: a list entry never points at a
// missing file, while an unlisted file left by a failed write is only garbage.
void GameService::PutSavedGameLocked(GameSavedGame game, const std::string& data, GameServiceError& error)
{
    // Tested before the increment, which would overflow a signed integer at this value. The
    // largest id is therefore never given to a game.
    if (m_NextSavedGameID == INT64_MAX)
    {
        error = std::string("The game service has no saved game id left.");
        return;
    }
    // The id is used up even when a write below fails, so a later game never shares a file name
    // with a failed one.
    game.id = m_NextSavedGameID++;
    if (!WritePrivateFileDurably(SavedGamePath(game.id), data.data(), data.size()))
    {
        error = "Cannot write the saved game \"" + SavedGamePath(game.id) + "\".";
        return;
    }
    m_SavedGames.push_back(game);
    error = WriteStoreLocked();
    if (error)
    {
        // Undoes only this method's own push. Callers that erased entries beforehand have to
        // restore those themselves.
        m_SavedGames.pop_back();
        std::remove(SavedGamePath(game.id).c_str());
    }
}

void GameService::SaveGameData(
    const std::string& name, std::string data, std::function<void(GameSavedGame, GameServiceError)> done)
{
    Post(
        [this, name, data = std::move(data), done]
        {
            GameSavedGame saved;
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = SavedGameFailureLocked(GameServiceRequest::kSaveGame);
                if (!error && !IsSavedGameName(name))
                    error = std::string("Invalid saved game name.");
                if (!error)
                {
                    // A failed write brings back the entries erased below from this copy. Their
                    // files are still on disk then, as they are deleted only after the store has
                    // been written.
                    const std::vector<GameSavedGame> before = m_SavedGames;
                    std::vector<int64_t> replaced;
                    std::erase_if(m_SavedGames,
                        [&](const GameSavedGame& game)
                        {
                            const bool mine = game.name == name && game.deviceName == kThisDeviceName;
                            if (mine)
                                replaced.push_back(game.id);
                            return mine;
                        });
                    // The id 0 is a placeholder. PutSavedGameLocked numbers its own copy, so the
                    // real id is read back from the end of the list.
                    saved = GameSavedGame {0, name, kThisDeviceName, int64_t(std::time(nullptr))};
                    PutSavedGameLocked(saved, data, error);
                    if (error)
                    {
                        m_SavedGames = before;
                    }
                    else
                    {
                        saved = m_SavedGames.back();
                        for (int64_t id : replaced)
                            std::remove(SavedGamePath(id).c_str());
                    }
                }
            }
            // Called outside the lock, since std::mutex is not recursive: a callback that calls
            // AddSavedGame would otherwise block on itself.
            done(error ? GameSavedGame {} : saved, error);
        });
}

void GameService::FetchSavedGames(std::function<void(std::vector<GameSavedGame>, GameServiceError)> done)
{
    Post(
        [this, done]
        {
            std::vector<GameSavedGame> games;
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = SavedGameFailureLocked(GameServiceRequest::kFetchSavedGames);
                if (!error)
                    games = m_SavedGames;
            }
            done(std::move(games), error);
        });
}

// Only the id of the given record counts, and it is looked up when the work runs. If game 1 has
// been replaced by game 2 by then, loading 1 answers that it does not exist.
void GameService::LoadSavedGameData(const GameSavedGame& game, std::function<void(std::string, GameServiceError)> done)
{
    Post(
        [this, id = game.id, done]
        {
            std::string data;
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = SavedGameFailureLocked(GameServiceRequest::kLoadSavedGame);
                const bool known = std::any_of(m_SavedGames.begin(), m_SavedGames.end(),
                    [&](const GameSavedGame& saved) { return saved.id == id; });
                if (!error && !known)
                    error = std::string("The saved game does not exist.");
                if (!error)
                {
                    std::ifstream file(SavedGamePath(id), std::ios::binary);
                    std::ostringstream bytes;
                    bytes << file.rdbuf();
                    // This catches a file that did not open. For an empty file the insertion sets
                    // the fail bit on bytes, not on file, so a game of no bytes loads as an empty
                    // string.
                    if (!file)
                        error = "Cannot read the saved game \"" + SavedGamePath(id) + "\".";
                    else
                        data = bytes.str();
                }
            }
            done(std::move(data), error);
        });
}

// Replaces the listed games, matched by id, with one new game that holds data under the first
// one's name. The answer is every game of that name left: with 3 and 5 resolved into 8 while 7 was
// not listed, it holds 7 and 8.
void GameService::ResolveConflictingSavedGames(std::vector<GameSavedGame> conflicting, std::string data,
    std::function<void(std::vector<GameSavedGame>, GameServiceError)> done)
{
    Post(
        [this, conflicting = std::move(conflicting), data = std::move(data), done]
        {
            std::vector<GameSavedGame> games;
            GameServiceError error;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                error = SavedGameFailureLocked(GameServiceRequest::kResolveSavedGames);
                if (!error && conflicting.empty())
                    error = std::string("No saved games to resolve.");
                if (!error)
                {
                    const std::string name = conflicting.front().name;
                    const std::vector<GameSavedGame> before = m_SavedGames;
                    std::erase_if(m_SavedGames,
                        [&](const GameSavedGame& game)
                        {
                            return std::any_of(conflicting.begin(), conflicting.end(),
                                [&](const GameSavedGame& gone) { return gone.id == game.id; });
                        });
                    PutSavedGameLocked(
                        GameSavedGame {0, name, kThisDeviceName, int64_t(std::time(nullptr))}, data, error);
                    if (error)
                    {
                        m_SavedGames = before;
                    }
                    else
                    {
                        // The old files go only now that the stored list no longer names them.
                        for (const GameSavedGame& gone : conflicting)
                            std::remove(SavedGamePath(gone.id).c_str());
                        for (const GameSavedGame& game : m_SavedGames)
                            if (game.name == name)
                                games.push_back(game);
                    }
                }
            }
            done(std::move(games), error);
        });
}

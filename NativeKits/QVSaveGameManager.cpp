/*
 * Saves named games through the game service and loads them back, settling duplicates on the way.
 * A load fetches the list of saves, keeps those with the wanted name, reads the newest, and if
 * there were several resolves them all to that data before handing it over. The version for
 * scripts wraps this with a flag that lets one load run at a time and answers with a single
 * message.
 */
#include "NativeKits/QVSaveGameManager.h"

#include "NativeKits/NativeKitHost.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/GameService/GameService.h"

#include <vector>

namespace
{
constexpr const char* kLoadSavedGameHandler = "LoadSavedGameHandler";

void AnswerLoad(const char* text)
{
    QViOSRadirKit::sendMessage(text, kKitSaveGameManager, kLoadSavedGameHandler);
}

// The first of equal dates stays the choice.
const GameSavedGame& Newest(const std::vector<GameSavedGame>& games)
{
    // The list must not be empty, which the caller checks first. The result refers into that list,
    // so it is valid only as long as the list is.
    const GameSavedGame* newest = &games.front();
    for (const GameSavedGame& game : games)
        if (game.modificationDate > newest->modificationDate)
            newest = &game;
    return *newest;
}
} // namespace

QVSaveGameManager& QVSaveGameManager::sharedInstance()
{
    static QVSaveGameManager* instance = new QVSaveGameManager();
    return *instance;
}

void QVSaveGameManager::saveGame(const std::string& data, const std::string& name)
{
    GameService* service = KitGameService();
    if (service == nullptr)
        return;
    // The outcome only goes to the log; the scripts are not told.
    service->SaveGameData(name, data,
        [](GameSavedGame, GameServiceError error)
        {
            if (error)
                SystemLog("Game could not be saved: %s\n", error->c_str());
            else
                SystemLog("Game has been saved.\n");
        });
}

bool QVSaveGameManager::loadSavedGameWithName(const std::string& name, LoadHandler handler)
{
    GameService* service = KitGameService();
    // False means the handler will not be called, so the caller has to give its own answer.
    if (service == nullptr)
        return false;
    service->FetchSavedGames(
        [service, name, handler](std::vector<GameSavedGame> games, GameServiceError)
        {
            std::vector<GameSavedGame> matches;
            for (const GameSavedGame& game : games)
                if (game.name == name)
                    matches.push_back(game);
            if (matches.empty())
            {
                // No save of that name is not an error: the handler gets neither data nor an
                // error.
                handler(std::nullopt, std::nullopt);
                return;
            }
            const bool conflict = matches.size() > 1;
            service->LoadSavedGameData(Newest(matches),
                [service, matches, conflict, handler](std::string data, GameServiceError error)
                {
                    if (error)
                    {
                        handler(std::nullopt, MakeGameServiceError(*error));
                        return;
                    }
                    if (!conflict)
                    {
                        handler(std::move(data), std::nullopt);
                        return;
                    }
                    // The data is held back until the conflict is resolved, and a failed
                    // resolution reports the error instead of the data already read.
                    service->ResolveConflictingSavedGames(matches, data,
                        [data, handler](std::vector<GameSavedGame>, GameServiceError resolveError)
                        {
                            if (resolveError)
                                handler(std::nullopt, MakeGameServiceError(*resolveError));
                            else
                                handler(data, std::nullopt);
                        });
                });
        });
    return true;
}

void QVSaveGameManager::loadSavedGameWithName(const std::string& name)
{
    bool idle = false;
    // The flag is tested and set in one step, so of two calls at once only one starts a load. The
    // other is answered with empty text and leaves the flag to its owner.
    if (!m_LoadingData.compare_exchange_strong(idle, true, std::memory_order_acq_rel))
    {
        AnswerLoad("");
        return;
    }
    const bool started = loadSavedGameWithName(name,
        LoadHandler(
            [this](std::optional<std::string> data, std::optional<KitError> error)
            {
                // The flag is released before the answer goes out, so a script that asks for
                // another load in reply is not turned away.
                m_LoadingData.store(false, std::memory_order_release);
                // A missing save, an empty one and a failure all look the same to the scripts:
                // empty text.
                if (data && !error && !data->empty())
                    AnswerLoad(QViOSRadirKit::base64String(*data).c_str());
                else
                    AnswerLoad("");
            }));
    if (!started)
    {
        m_LoadingData.store(false, std::memory_order_release);
        AnswerLoad("");
    }
}

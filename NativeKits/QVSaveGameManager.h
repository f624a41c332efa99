#pragma once

#include "NativeKits/QViOSRadirKit.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

// Named blocks of game data in the game service's saved-game storage. Where several devices
// saved under one name, the newest wins and the others are resolved into it. The script-facing
// load answers "LoadSavedGameHandler" on "QViOSRadirKit.SaveGameManager" with base64 text.
class QVSaveGameManager
{
public:
    using LoadHandler = std::function<void(std::optional<std::string> data, std::optional<KitError> error)>;

    static QVSaveGameManager& sharedInstance();

    // True while a script-facing load runs.
    bool loadingData() const { return m_LoadingData.load(std::memory_order_acquire); }

    // Logs "Game has been saved." once the service kept it, the service's error otherwise.
    void saveGame(const std::string& data, const std::string& name);
    // False when there is no local player (the handler is then never called).
    bool loadSavedGameWithName(const std::string& name, LoadHandler handler);
    // One load at a time: a request while one runs is answered empty at once.
    void loadSavedGameWithName(const std::string& name);

private:
    std::atomic<bool> m_LoadingData {false};
};

#pragma once

#include <string>

// The player's own per-user folder, the stand-in for the application sandbox: the documents
// folder and the preferences file live inside it. By default
// $XDG_DATA_HOME/Radir or $HOME/.local/share/Radir; the host (or a test) may point it elsewhere.
// Thread-safe.
void SetPlayerDataFolder(const std::string& path);
std::string GetPlayerDataFolder();

// The application's folders inside the player data folder ("Documents", "Library",
// "Library/Caches"); empty when no player data folder is known. Not created here.
std::string GetDocumentsPath();
std::string GetLibraryPath();
std::string GetCachesPath();
